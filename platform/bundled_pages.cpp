/*
 * Answers addresses that start with "bundled:" from a folder on disk and passes every other
 * address to the wrapped network client. Get reads the file at once but only queues the result;
 * the callback runs in a later Deliver, as a network answer would. The address is first turned
 * into a relative path, and one that cannot be is answered as BadUrl without touching the disk.
 */
#include "platform/bundled_pages.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace pawlour {

namespace {

constexpr std::string_view kScheme = "bundled:";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it is kept as it stands, and so is '+': "a%20b+%4" gives "a
// b+%4".
std::string UrlDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The file under the folder that `address` names, or nothing when it would leave the folder.
std::optional<std::filesystem::path> FileOf(std::string_view address) {
    // Relies on Get having checked the scheme prefix.
    std::string_view rest = address.substr(kScheme.size());
    std::string path(rest.substr(0, rest.find('?')));
    if (const size_t q = rest.find('?'); q != std::string_view::npos) {
        const std::string_view query = rest.substr(q + 1);
        if (query.substr(0, 3) != "id=") return std::nullopt;
        // Decoded before the separator check, so that "%2F" is refused like a plain '/'.
        // "bundled:help?id=a%20b" names "help/a b.html"; the part before the '?' is not decoded.
        const std::string id = UrlDecode(query.substr(3));
        if (id.find('/') != std::string::npos || id.find('\\') != std::string::npos) return std::nullopt;
        path += "/" + id + ".html";
    }
    std::filesystem::path relative;
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") return std::nullopt;
        // Dropping the root keeps the result relative: appending an absolute path to the folder
        // would replace the folder.
        if (part.empty() || part == "/" || part == ".") continue;
        relative /= part;
    }
    if (relative.empty()) return std::nullopt;
    return relative;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class BundledPages : public HttpClient {
public:
    BundledPages(std::unique_ptr<HttpClient> network, std::string folder)
        : network_(std::move(network)), folder_(std::move(folder)) {}

    HttpTicket Get(const std::string& url, const HttpLimits& limits, Callback done) override {
        if (url.compare(0, kScheme.size(), kScheme) != 0) return network_->Get(url, limits, std::move(done));
        auto ticket = std::make_shared<int>(0);
        // The queue holds the ticket weakly, so the caller's copy alone keeps the request alive;
        // dropping it cancels the callback.
        answers_.push_back({ticket, std::move(done), Answer(url, limits)});
        return ticket;
    }

    void Deliver() override {
        network_->Deliver();
        std::vector<Queued> due;
        // Swapped out first, because a callback may call Get and grow answers_ during the loop;
        // such an answer waits for the next Deliver.
        due.swap(answers_);
        for (Queued& p : due)
            if (!p.ticket.expired()) p.done(p.result);
    }

    [[nodiscard]] int Pending() const override {
        // An answer whose ticket was dropped still counts until the next Deliver.
        return network_->Pending() + static_cast<int>(answers_.size());
    }

private:
    struct Queued {
        std::weak_ptr<void> ticket;
        Callback done;
        HttpResult result;
    };

    HttpResult Answer(const std::string& url, const HttpLimits& limits) const {
        HttpResult r;
        r.finalUrl = url;
        const std::optional<std::filesystem::path> file = FileOf(url);
        if (!file) {
            r.status = HttpResult::Status::BadUrl;
            r.error = "not a bundled page: " + url;
            return r;
        }
        std::optional<std::string> body = ReadWhole(std::filesystem::path(folder_) / *file);
        r.httpCode = body ? 200 : 404;
        if (!body) body = ReadWhole(std::filesystem::path(folder_) / "not-found.html");
        // The limit covers the not-found page too; a body of exactly maxBytes passes. On TooBig
        // the body stays empty, while httpCode keeps its 200 or 404.
        if (body && body->size() > limits.maxBytes) {
            r.status = HttpResult::Status::TooBig;
            r.error = url + ": more than " + std::to_string(limits.maxBytes) + " bytes";
            return r;
        }
        r.body = body.value_or("");
        r.status = r.httpCode == 200 ? HttpResult::Status::Ok : HttpResult::Status::HttpError;
        if (!r.Ok()) r.error = url + ": HTTP 404";
        return r;
    }

    std::unique_ptr<HttpClient> network_;
    std::string folder_;
    std::vector<Queued> answers_;
};

}  // namespace

std::unique_ptr<HttpClient> WithBundledPages(std::unique_ptr<HttpClient> network, std::string folder) {
    return std::make_unique<BundledPages>(std::move(network), std::move(folder));
}

}  // namespace pawlour
