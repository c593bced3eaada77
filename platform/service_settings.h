// The services file: every outside address, id and simulated-network behaviour the game
// uses, in one JSON file (data/services.json, or the file --services names).
//
// What it must do: hold what no scene and no code may hard-wire (hosts, ids, the store's
// origin), with defaults that keep a fresh machine offline: no remote configuration
// address, so the fetch completes at once with default values and adverts stay off. A
// file that is missing, not JSON, has a key this game does not know, or a value of the
// wrong kind, is refused with one line that names the file and the key.
//
// Keys (all optional; README.md, "Services file", says the same for players of the file):
//   remote_config_url        string  address of the remote switches; "" = none
//   store_origin             string  the store website, e.g. "https://play.google.com"
//   sheet_url                string  the published sheet of other apps
//   store_pages_origin       string  where the strip reads store pages; "" = store_origin
//   promotion_test_package   string  package id of the promotion test entry
//   package_id               string  this game's package name
//   admob_rewarded           string  primary network's rewarded-video ad unit
//   video_network_id         string  second network's game id
//   more_games_url           string  the more-games link
//   privacy_policy_url       string  the privacy-policy link
//   download_timeout_seconds number  whole-transfer time-out of a download, 0.1 to 60 s
//   download_max_bytes       integer size cap of a download
//   download_max_redirects   integer redirects a download follows
//   network_reachable        "auto" | true | false   "auto": an interface beyond loopback
//   platform                 "desktop" | "android"   what toasts and adverts behave as
//   simulated_primary        object  {"load_delay_seconds", "fail_message",
//                                     "video_seconds", "reward_amount", "reward_type"}
//   simulated_second         object  {"ready": bool, "result": "Finished"|"Skipped"|"Failed",
//                                     "video_seconds"}
#pragma once

#include <optional>
#include <string>

#include "platform/http.h"

namespace pawlour {

/// The time-outs a download may be given, in seconds.
inline constexpr double kMinDownloadTimeout = 0.1;
inline constexpr double kMaxDownloadTimeout = 60.0;

/// How the simulated primary advert network behaves.
struct SimulatedPrimaryNetwork {
    double loadDelaySeconds = 1.0;   ///< real seconds from a load request to "loaded"
    std::string failMessage;         ///< not empty: every load fails with this message
    double videoSeconds = 5.0;       ///< length of the video; the close button shows throughout
    double rewardAmount = 1.0;       ///< the reward of a video watched to the end
    std::string rewardType = "coins";
};

/// How the simulated second advert network behaves.
struct SimulatedSecondNetwork {
    bool ready = true;               ///< the placement "rewardedVideo" reports ready
    std::string result = "Finished";  ///< Finished, Skipped or Failed
    double videoSeconds = 5.0;       ///< length of its video; closed before its end it is Skipped
};

struct ServiceSettings {
    std::string remoteConfigUrl;
    std::string storeOrigin = "https://play.google.com";
    std::string sheetUrl;
    std::string storePagesOrigin;  ///< "": the store pages come from storeOrigin
    std::string promotionTestPackage;
    std::string packageId = "com.pawlour.petmakeover";
    std::string admobRewarded;
    std::string videoNetworkId;
    std::string moreGamesUrl;
    std::string privacyPolicyUrl;
    HttpLimits download;
    std::optional<bool> networkReachable;  ///< nothing: ask the machine
    std::string platform = "desktop";
    SimulatedPrimaryNetwork primary;
    SimulatedSecondNetwork second;

    [[nodiscard]] bool IsAndroid() const { return platform == "android"; }
    /// Where the promotion strip reads the store's details pages (the links still open
    /// storeOrigin's): the bundled sample pages name their own origin here.
    [[nodiscard]] const std::string& StorePagesOrigin() const {
        return storePagesOrigin.empty() ? storeOrigin : storePagesOrigin;
    }
};

/// Reads the services file at `path`. On failure returns nothing and one line in `error`
/// that starts with the path.
[[nodiscard]] std::optional<ServiceSettings> LoadServiceSettings(const std::string& path, std::string& error);
/// The same for the file's text; `path` names it in the error line.
[[nodiscard]] std::optional<ServiceSettings> ParseServiceSettings(const std::string& text, const std::string& path,
                                                                  std::string& error);

}  // namespace pawlour
