/*
 * Settles the advert ids and links at wake, taking each from the scene or else from the services
 * settings, and copies them into statics that other code reads without a pointer to this
 * component.
 */
#include "ads/ads_ids.h"

#include "platform/runtime.h"
#include "platform/services.h"

namespace pawlour {

PAWLOUR_REGISTER(AdsIds, c) {
    c.Field("admobRewarded", &AdsIds::admobRewarded);
    c.Field("videoNetworkId", &AdsIds::videoNetworkId);
    c.Field("moreGames", &AdsIds::moreGames);
    c.Field("privacypolicy", &AdsIds::privacypolicy);
    c.Field("BannerArea", &AdsIds::BannerArea);
}

void AdsIds::Awake() {
    OutsideServices& services = Runtime::Current().Services();
    // Comes before the copies below, or a field the scene left empty would be published empty.
    TakeMissingFromServices();
    Runtime::Current().KeepAcrossLoads(Object());
    admobReward = admobRewarded;
    services.SecondAds().Initialize(videoNetworkId);
    services.SecondAds().Initialize(videoNetworkId);  // twice in a row, with the same id
    more_games = moreGames;
    // The origin is joined as it stands, so one ending in a slash would put two before "store".
    rates_us = services.Settings().storeOrigin + "/store/apps/details?id=" + services.Settings().packageId;
    privacy_policy = privacypolicy;
    if (!EnableGameAds || !services.NetworkReachable()) BannerArea->SetActive(false);
}

void AdsIds::TakeMissingFromServices() {
    const ServiceSettings& s = Runtime::Current().Services().Settings();
    if (admobRewarded.empty()) admobRewarded = s.admobRewarded;
    if (videoNetworkId.empty()) videoNetworkId = s.videoNetworkId;
    if (moreGames.empty()) moreGames = s.moreGamesUrl;
    if (privacypolicy.empty()) privacypolicy = s.privacyPolicyUrl;
}

}  // namespace pawlour
