// The remote configuration service: the game's remote switches, fetched from one address.
//
// What it must do:
//   - fetch a JSON object of switches from the configured address, on the HTTP client's
//     workers, within the download limits of the services file;
//   - always complete: every fetch ends in exactly one fetch-completed notification, on the
//     main thread at a frame's start, whose origin says where the values came from:
//       Remote   fetched now (the answer was a JSON object within the size cap);
//       Cached   the fetch failed in some way (refused, time-out, HTTP error, not JSON, not
//                an object, too big, too many redirects) and an earlier good answer is kept;
//       Default  nothing fetched and nothing kept, or no address configured (then the
//                fetch completes at the next frame's start, without any download);
//   - keep the last good answer in a file of its own (beside the settings database, not in
//     the settings store, so that wiping the settings keeps it), written whole or not at all;
//   - answer boolean look-ups by key with a default from the values of the last completion.
//
// Usage:
//
//     auto& config = Runtime::Current().Services().RemoteConfiguration();
//     config.AddFetchCompleted([](const ConfigResponse& r) { ... config.GetBool("Key", false) ... });
//     config.FetchConfigs({}, {});
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/http.h"

namespace pawlour {

/// Where the values of a completed fetch come from.
enum class ConfigOrigin { Default, Cached, Remote };

/// The fetch-completed notification.
struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    std::string status;  ///< "Success" or what went wrong, for people
};

/// Attributes sent with a fetch, as query parameters (URL-encoded).
using ConfigAttributes = std::map<std::string, std::string>;

class RemoteConfig {
public:
    using Completed = std::function<void(const ConfigResponse&)>;

    /// A service fetching `url` ("" = none) through `http` within `limits`, keeping its last
    /// good answer in `cacheFile` ("" = keep nothing).
    RemoteConfig(HttpClient& http, std::string url, HttpLimits limits, std::string cacheFile);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// Adds a handler of the fetch-completed notification; handlers are never removed and
    /// run in the order they were added.
    void AddFetchCompleted(Completed handler);
    /// Starts a fetch. Returns at once; the notification follows at a later frame's start.
    void FetchConfigs(const ConfigAttributes& userAttributes, const ConfigAttributes& appAttributes);
    /// The boolean `key` of the last completion's values, or `defaultValue` when it is
    /// missing or not a boolean.
    [[nodiscard]] bool GetBool(const std::string& key, bool defaultValue) const;
    /// Runs notifications due without a download (the runtime calls it at a frame's start).
    void Deliver();

private:
    void Complete(ConfigOrigin origin, std::string status);
    void OnAnswer(const HttpResult& r);
    [[nodiscard]] bool ReadCache();
    void WriteCache(const std::string& text) const;

    HttpClient& http_;
    std::string url_;
    HttpLimits limits_;
    std::string cacheFile_;
    std::vector<Completed> handlers_;
    nlohmann::json values_ = nlohmann::json::object();  ///< values of the last completion
    std::vector<HttpTicket> tickets_;                   ///< downloads under way
    int dueWithoutDownload_ = 0;                        ///< Default completions owed
};

/// The remote-configuration cache file beside the settings database `settingsFile`
/// ("" for a store in memory: then nothing is kept).
[[nodiscard]] std::string RemoteConfigCachePath(const std::string& settingsFile);

}  // namespace pawlour
