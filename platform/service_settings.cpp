/*
 * Turns a JSON settings file into a ServiceSettings value, or into one error line that starts with
 * the path. LoadServiceSettings reads the text under a size cap and hands it to
 * ParseServiceSettings, which sends every top-level key to a nested-object reader or to a table of
 * small readers. Readers write straight into the settings being filled and return false on a bad
 * value. The first fault ends the parse and the partly filled settings are dropped, so a caller
 * gets a complete result or none.
 */
#include "platform/service_settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/file_read.h"

namespace pawlour {
namespace {

using nlohmann::json;

// One reader per key: takes the value, or says what kind it should have been.
using Reader = std::function<bool(const json&, ServiceSettings&)>;

// Captures the member pointer by value, so one function serves every plain string key. An empty
// string is accepted.
Reader Text(std::string ServiceSettings::*member) {
    return [member](const json& v, ServiceSettings& s) {
        if (!v.is_string()) return false;
        s.*member = v.get<std::string>();
        return true;
    };
}

// Returns false with `bad` left empty when the value is not an object at all; the caller then
// words the error itself.
bool ReadPrimary(const json& v, ServiceSettings& s, std::string& bad) {
    if (!v.is_object()) return false;
    auto& p = s.primary;
    for (auto& [key, value] : v.items()) {
        // The type test must come before get, which throws on a wrong type. A failed range test
        // falls through to the last branch: "video_seconds": 0 ends as
        // "simulated_primary.video_seconds: bad value".
        if (key == "load_delay_seconds" && value.is_number() && value.get<double>() >= 0) {
            p.loadDelaySeconds = value.get<double>();
        } else if (key == "fail_message" && value.is_string()) {
            p.failMessage = value.get<std::string>();
        } else if (key == "video_seconds" && value.is_number() && value.get<double>() > 0) {
            p.videoSeconds = value.get<double>();
        } else if (key == "reward_amount" && value.is_number()) {
            p.rewardAmount = value.get<double>();
        } else if (key == "reward_type" && value.is_string()) {
            p.rewardType = value.get<std::string>();
        } else {
            // Must list the same keys as the branches above, or a bad value for a missing one is
            // reported as an unknown key.
            static const char* known[] = {"load_delay_seconds", "fail_message", "video_seconds", "reward_amount",
                                          "reward_type"};
            const bool isKnown = std::find(std::begin(known), std::end(known), key) != std::end(known);
            bad = "simulated_primary." + key + (isKnown ? ": bad value" : ": unknown key");
            return false;
        }
    }
    return true;
}

bool ReadSecond(const json& v, ServiceSettings& s, std::string& bad) {
    if (!v.is_object()) return false;
    for (auto& [key, value] : v.items()) {
        if (key == "ready" && value.is_boolean()) {
            s.second.ready = value.get<bool>();
        } else if (key == "result" && value.is_string() &&
                   (value == "Finished" || value == "Skipped" || value == "Failed")) {
            s.second.result = value.get<std::string>();
        } else if (key == "video_seconds" && value.is_number() && value.get<double>() > 0) {
            s.second.videoSeconds = value.get<double>();
        } else {
            // Repeats the key names tested above; keep the two in step.
            const bool isKnown = key == "ready" || key == "result" || key == "video_seconds";
            bad = "simulated_second." + key + (isKnown ? ": bad value" : ": unknown key");
            return false;
        }
    }
    return true;
}

const std::map<std::string, Reader>& Readers() {
    // Built once, on the first call.
    static const std::map<std::string, Reader> readers = {
        {"remote_config_url", Text(&ServiceSettings::remoteConfigUrl)},
        {"store_origin", Text(&ServiceSettings::storeOrigin)},
        {"sheet_url", Text(&ServiceSettings::sheetUrl)},
        {"store_pages_origin", Text(&ServiceSettings::storePagesOrigin)},
        {"promotion_test_package", Text(&ServiceSettings::promotionTestPackage)},
        {"package_id", Text(&ServiceSettings::packageId)},
        {"admob_rewarded", Text(&ServiceSettings::admobRewarded)},
        {"video_network_id", Text(&ServiceSettings::videoNetworkId)},
        {"more_games_url", Text(&ServiceSettings::moreGamesUrl)},
        {"privacy_policy_url", Text(&ServiceSettings::privacyPolicyUrl)},
        {"download_timeout_seconds",
         [](const json& v, ServiceSettings& s) {
             // Below a tenth of a second libcurl reads the time-out as none at all, and far
             // above a minute the splash would seem to hang on a server that never answers.
             if (!v.is_number() || !(v.get<double>() >= kMinDownloadTimeout && v.get<double>() <= kMaxDownloadTimeout))
                 return false;
             s.download.timeoutSeconds = v.get<double>();
             return true;
         }},
        {"download_max_bytes",
         [](const json& v, ServiceSettings& s) {
             // Only a non-negative JSON integer counts as unsigned, so -1 and 1e6 are both
             // refused.
             if (!v.is_number_unsigned() || v.get<std::uint64_t>() == 0) return false;
             s.download.maxBytes = v.get<std::size_t>();
             return true;
         }},
        {"download_max_redirects",
         [](const json& v, ServiceSettings& s) {
             // Zero is allowed here, unlike the byte limit.
             if (!v.is_number_unsigned()) return false;
             s.download.maxRedirects = v.get<long>();
             return true;
         }},
        {"network_reachable",
         [](const json& v, ServiceSettings& s) {
             // A boolean fixes the answer, while "auto" empties the optional. Comparing a
             // non-string with "auto" is simply false.
             if (v.is_boolean()) s.networkReachable = v.get<bool>();
             else if (v == "auto") s.networkReachable.reset();
             else return false;
             return true;
         }},
        {"platform",
         [](const json& v, ServiceSettings& s) {
             if (v != "desktop" && v != "android") return false;
             s.platform = v.get<std::string>();
             return true;
         }},
    };
    return readers;
}

}  // namespace

std::optional<ServiceSettings> ParseServiceSettings(const std::string& text, const std::string& path,
                                                    std::string& error) {
    // With exceptions turned off, malformed or empty text gives a discarded value to test for.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not a JSON document";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = path + ": the services file must be a JSON object";
        return std::nullopt;
    }
    // Keys absent from the file keep their defaults, so {} is a valid file.
    ServiceSettings s;
    // The json type keeps its keys sorted, so with several faults the one reported is first by key
    // name, not by place in the file.
    for (auto& [key, value] : doc.items()) {
        std::string bad;
        bool ok;
        // The nested objects stay out of the table because their readers also fill `bad`.
        if (key == "simulated_primary") ok = ReadPrimary(value, s, bad);
        else if (key == "simulated_second") ok = ReadSecond(value, s, bad);
        else if (auto r = Readers().find(key); r != Readers().end()) ok = r->second(value, s);
        else {
            error = path + ": unknown key \"" + OneLine(key) + "\"";
            return std::nullopt;
        }
        if (!ok) {
            // An unnested key has matched a known name by now, so it is printed as it stands;
            // `bad` may carry a key taken from the file.
            error = path + ": " + (bad.empty() ? "key \"" + key + "\": bad value" : OneLine(bad));
            return std::nullopt;
        }
    }
    return s;
}

std::optional<ServiceSettings> LoadServiceSettings(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overload reports file system errors without throwing.
    if (!std::filesystem::exists(path, ec)) {
        error = path + ": no such services file";
        return std::nullopt;
    }
    std::string why;
    const auto text = ReadFileCapped(path, kServicesFileCap, why);  // the size is checked first
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    return ParseServiceSettings(*text, path, error);
}

}  // namespace pawlour
