#include "platform/services.h"

#include "platform/bundled_pages.h"
#include "platform/image.h"

namespace pawlour {

OutsideServices::OutsideServices(ServiceSettings settings) : settings_(std::move(settings)) {}

// The remote configuration holds the HTTP client; it goes first.
OutsideServices::~OutsideServices() {
    config_.reset();
    http_.reset();
}

HttpClient& OutsideServices::Http() {
    if (!http_) http_ = WithBundledPages(HttpClient::MakeCurl(), bundledPages_);
    return *http_;
}

void OutsideServices::UseHttp(std::unique_ptr<HttpClient> http) {
    config_.reset();
    http_ = std::move(http);
}

RemoteConfig& OutsideServices::RemoteConfiguration() {
    if (!config_)
        config_ = std::make_unique<RemoteConfig>(Http(), settings_.remoteConfigUrl, settings_.download, configCache_);
    return *config_;
}

bool OutsideServices::Waiting() const { return (http_ && http_->Pending() > 0) || ImageDecodesUnderWay() > 0; }

void OutsideServices::FrameStart() {
    if (http_) http_->Deliver();
    if (config_) config_->Deliver();
}

}  // namespace pawlour
