// The outside services of one game: downloads, remote configuration, advert networks,
// toasts and network reachability, set up from the services file.
//
// The runtime owns one OutsideServices (Runtime::Services()) and calls FrameStart() at the
// start of every frame: that is the one moment at which anything from outside (a finished
// download, a remote-configuration answer, an advert network's notification) reaches the
// game, on the main thread, so game code never sees another thread.
//
// Each service is an interface with a real implementation made on first use and a setter
// (Use...) for tests and other platforms. Until the executable gives others, the settings
// are the defaults of ServiceSettings: no remote address, so a test or a fresh machine never
// reaches the internet.
#pragma once

#include <memory>
#include "platform/build_tree.h"
#include <string>

#include "platform/adverts.h"
#include "platform/android_bridge.h"
#include "platform/http.h"
#include "platform/remote_config.h"
#include "platform/service_settings.h"

namespace pawlour {

class Runtime;
class SimulatedRewardedVideo;
class SimulatedVideoNetwork;

class OutsideServices {
public:
    explicit OutsideServices(ServiceSettings settings = {});
    ~OutsideServices();
    OutsideServices(const OutsideServices&) = delete;
    OutsideServices& operator=(const OutsideServices&) = delete;

    /// What the services file says.
    [[nodiscard]] const ServiceSettings& Settings() const { return settings_; }
    /// Where the remote configuration keeps its last good answer ("" = nowhere). Takes
    /// effect for a remote configuration made after the call.
    void SetConfigCacheFile(std::string path) { configCache_ = std::move(path); }
    /// The folder whose pages answer "bundled:" addresses (the data folder's promotion/).
    /// Takes effect for an HTTP client made after the call.
    void SetBundledPagesFolder(std::string folder) { bundledPages_ = std::move(folder); }

    /// The HTTP client (libcurl, with the bundled pages, unless UseHttp gave another).
    [[nodiscard]] HttpClient& Http();
    void UseHttp(std::unique_ptr<HttpClient> http);
    /// The remote configuration service of remote_config_url.
    [[nodiscard]] RemoteConfig& RemoteConfiguration();

    /// The primary advert network's rewarded-video object (simulated on desktop).
    [[nodiscard]] RewardBasedVideoAd& PrimaryAds();
    /// The second advert network (simulated on desktop).
    [[nodiscard]] VideoNetwork& SecondAds();
    /// The simulated networks, for tests and the presenter; nullptr when real ones are used.
    [[nodiscard]] SimulatedRewardedVideo* SimulatedPrimary();
    [[nodiscard]] SimulatedVideoNetwork* SimulatedSecond();

    /// The Android Java bridge; nullptr on desktop (no toasts are shown there).
    [[nodiscard]] AndroidBridge* Android() { return android_.get(); }
    void UseAndroidBridge(std::unique_ptr<AndroidBridge> bridge) { android_ = std::move(bridge); }

    /// Whether the network can be reached: as the services file says, or, on "auto", whether
    /// the machine has an interface that is up with an address beyond loopback.
    [[nodiscard]] bool NetworkReachable() const;

    /// Delivers what has come in from outside since the last frame, on the main thread.
    void FrameStart(Runtime& rt);
    /// True while something from outside is awaited (a download under way). A headless game
    /// keeps to real time then, so that a time-out means as many frames as it does seconds.
    [[nodiscard]] bool Waiting() const;

private:
    ServiceSettings settings_;
    std::string configCache_;
    std::string bundledPages_ = std::string(PAWLOUR_DATA_DIR) + "/promotion";
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<RemoteConfig> config_;
    std::unique_ptr<SimulatedRewardedVideo> primary_;
    std::unique_ptr<SimulatedVideoNetwork> second_;
    std::unique_ptr<AndroidBridge> android_;
};

/// True when some interface of this machine is up and running with an IPv4 or IPv6 address
/// that is not a loopback one.
[[nodiscard]] bool MachineHasNetwork();

}  // namespace pawlour
