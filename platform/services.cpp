/*
 * Makes each outside service when it is first asked for, from the settings given at construction,
 * and keeps it for later calls. RemoteConfiguration() is built on Http(), so asking for it makes
 * the client too. FrameStart() lets the services already made hand over what has arrived, and
 * makes none itself. Reachability stands apart: the settings decide it, or else the machine's
 * interface list.
 */
#include "platform/services.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/bundled_pages.h"
#include "platform/html.h"
#include "platform/image.h"
#include "platform/photo_shelf.h"
#include "platform/simulated_adverts.h"

namespace pawlour {

OutsideServices::OutsideServices(ServiceSettings settings) : settings_(std::move(settings)) {}

// The remote configuration holds the HTTP client; it goes first.
OutsideServices::~OutsideServices() {
    primary_.reset();
    second_.reset();
    config_.reset();
    http_.reset();
}

HttpClient& OutsideServices::Http() {
    if (!http_) http_ = WithBundledPages(HttpClient::MakeCurl(), bundledPages_);
    return *http_;
}

void OutsideServices::UseHttp(std::unique_ptr<HttpClient> http) {
    // The configuration still refers to the old client, so it must go before that client does. The
    // next RemoteConfiguration() call makes one on the new client; references taken earlier no
    // longer hold.
    config_.reset();
    http_ = std::move(http);
}

RemoteConfig& OutsideServices::RemoteConfiguration() {
    if (!config_)
        config_ = std::make_unique<RemoteConfig>(Http(), settings_.remoteConfigUrl, settings_.download, configCache_);
    return *config_;
}

bool OutsideServices::Waiting() const {
    return (http_ && http_->Pending() > 0) || ImageDecodesUnderWay() > 0 || HtmlParsesUnderWay() > 0 ||
           PhotoReadsUnderWay() > 0;
}

RewardBasedVideoAd& OutsideServices::PrimaryAds() { return *SimulatedPrimary(); }
VideoNetwork& OutsideServices::SecondAds() { return *SimulatedSecond(); }

SimulatedRewardedVideo* OutsideServices::SimulatedPrimary() {
    if (!primary_) primary_ = std::make_unique<SimulatedRewardedVideo>(settings_.primary);
    return primary_.get();
}

SimulatedVideoNetwork* OutsideServices::SimulatedSecond() {
    if (!second_) second_ = std::make_unique<SimulatedVideoNetwork>(settings_.second);
    return second_.get();
}

bool OutsideServices::NetworkReachable() const {
    // A stored false is an answer too; only an unset value asks the machine.
    return settings_.networkReachable ? *settings_.networkReachable : MachineHasNetwork();
}

void OutsideServices::FrameStart(Runtime& rt) {
    if (http_) http_->Deliver();
    if (config_) config_->Deliver();
    if (primary_) primary_->FrameStart(rt);
    if (second_) second_->FrameStart(rt);
}

bool MachineHasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        // An interface has one entry per address: a link-layer entry leaves this false and the
        // loop goes on, then its AF_INET entry ends it.
        found = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace pawlour
