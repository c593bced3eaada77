/*
 * Fetches a JSON object of switches over HTTP and answers boolean look-ups from it. FetchConfigs
 * either starts a download, whose result reaches OnAnswer, or counts a completion that Deliver
 * pays out later. Both paths replace values_ first and then call Complete, so handlers already
 * read the new values. A failed download falls back to the cache file, then to an empty object.
 */
#include "platform/remote_config.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_read.h"
#include "platform/log.h"

namespace pawlour {
namespace {

std::string UrlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because std::isalnum is undefined for negative values and the shift below must
    // give an index from 0 to 15. '/' is 0x2F, so it becomes "%2F"; a UTF-8 character is escaped
    // byte by byte.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WithAttributes(std::string url, const ConfigAttributes& user, const ConfigAttributes& app) {
    // An address that already has a query is extended: "u?x=1" with a = "b c" gives
    // "u?x=1&a=b%20c". User attributes come before app ones, and a key in both is sent twice.
    char sep = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto* attrs : {&user, &app})
        for (auto& [k, v] : *attrs) {
            url += sep + UrlEncode(k) + "=" + UrlEncode(v);
            sep = '&';
        }
    return url;
}

}  // namespace

std::string RemoteConfigCachePath(const std::string& settingsFile) {
    // An empty result turns off both ReadCache and WriteCache.
    if (settingsFile.empty()) return {};
    return (std::filesystem::path(settingsFile).parent_path() / "remote-config.json").string();
}

RemoteConfig::RemoteConfig(HttpClient& http, std::string url, HttpLimits limits, std::string cacheFile)
    : http_(http), url_(std::move(url)), limits_(limits), cacheFile_(std::move(cacheFile)) {}

RemoteConfig::~RemoteConfig() = default;

void RemoteConfig::AddFetchCompleted(Completed handler) { handlers_.push_back(std::move(handler)); }

void RemoteConfig::FetchConfigs(const ConfigAttributes& userAttributes, const ConfigAttributes& appAttributes) {
    if (url_.empty()) {
        ++dueWithoutDownload_;  // completes at the next frame's start, as a download would
        return;
    }
    tickets_.push_back(http_.Get(WithAttributes(url_, userAttributes, appAttributes), limits_,
                                 [this](const HttpResult& r) { OnAnswer(r); }));
}

void RemoteConfig::Deliver() {
    for (; dueWithoutDownload_ > 0; --dueWithoutDownload_) {
        values_ = nlohmann::json::object();
        Complete(ConfigOrigin::Default, "no remote configuration address");
    }
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

void RemoteConfig::Complete(ConfigOrigin origin, std::string status) {
    const ConfigResponse response{origin, std::move(status)};
    // Index loop: a handler may add another.
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i](response);
}

// A good answer is a JSON object; anything else falls back to the kept answer or defaults.
void RemoteConfig::OnAnswer(const HttpResult& r) {
    std::string failure = r.error;
    if (r.Ok()) {
        // With exceptions off, malformed text yields a discarded value instead of throwing.
        auto doc = nlohmann::json::parse(r.body, nullptr, false);
        if (!doc.is_discarded() && doc.is_object()) {
            values_ = std::move(doc);
            // Stores the raw body, since doc has been moved from.
            WriteCache(r.body);
            Complete(ConfigOrigin::Remote, "Success");
            return;
        }
        failure = doc.is_discarded() ? "the answer is not JSON" : "the answer is not a JSON object";
    }
    // Not one of the game's own lines: the family never hears of the network, a developer does.
    Log::Diagnostic("remote configuration: " + failure);
    if (ReadCache()) {
        Complete(ConfigOrigin::Cached, failure);
    } else {
        // Drops values left from an earlier completion, so GetBool returns the caller's defaults.
        values_ = nlohmann::json::object();
        Complete(ConfigOrigin::Default, failure);
    }
}

bool RemoteConfig::ReadCache() {
    if (cacheFile_.empty()) return false;
    std::string why;
    const auto text = ReadFileCapped(cacheFile_, limits_.maxBytes, why);  // an answer's cap, checked first
    if (!text) return false;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    // Assigned only after every check, so a false return leaves values_ untouched.
    values_ = std::move(doc);
    return true;
}

// Written to a temporary name and renamed, so a crash leaves the old answer or the new one.
void RemoteConfig::WriteCache(const std::string& text) const {
    if (cacheFile_.empty()) return;
    std::error_code ec;
    // The error is not checked here: without the directory, opening the temporary file fails and
    // the flush test reports it.
    std::filesystem::create_directories(std::filesystem::path(cacheFile_).parent_path(), ec);
    const std::string temp = cacheFile_ + ".tmp";
    {
        // The inner scope closes the file before the rename. A failed open or write leaves the
        // stream in a failed state, so one test after flush covers both and the previous cache
        // stays in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            Log::Diagnostic("remote configuration: cannot keep the answer in " + cacheFile_);
            return;
        }
    }
    std::filesystem::rename(temp, cacheFile_, ec);
    if (ec) Log::Diagnostic("remote configuration: cannot keep the answer in " + cacheFile_);
}

}  // namespace pawlour
