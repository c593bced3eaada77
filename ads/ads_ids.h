// The advert configuration: the advert identifiers and outside links, published through
// static fields, the start of the second advert network, and the remote advert switch
// `EnableGameAds`. Its object survives scene loads.
//
// The identifiers and links are settings of the build, not scene data: a field the scene
// leaves empty takes the services file's value (admob_rewarded, video_network_id,
// more_games_url, privacy_policy_url), and the store's origin and the package name come from
// there too.
#pragma once

#include <string>

#include "platform/object.h"

namespace pawlour {

class AdsIds : public Component {
    PAWLOUR_COMPONENT(AdsIds)
public:
    std::string admobRewarded;       ///< primary network's rewarded-video ad unit
    std::string videoNetworkId;      ///< second network's game id
    std::string moreGames;           ///< the more-games link
    std::string privacypolicy;       ///< the privacy-policy link
    GameObject* BannerArea = nullptr;  ///< reserved screen area; hidden when adverts cannot show

    static inline std::string admobReward;     ///< copy of admobRewarded
    static inline std::string more_games;      ///< copy of moreGames
    static inline std::string rates_us;        ///< this game's store details page
    static inline std::string privacy_policy;  ///< copy of privacypolicy
    /// The remote advert switch: true when the program loads; the first scene's remote
    /// settings set it. Every advert operation reads it at the moment of the call.
    static inline bool EnableGameAds = true;

    /// First load: keeps the object, publishes the ids and links, starts the second network.
    void Awake() override;

private:
    void TakeMissingFromServices();
};

}  // namespace pawlour
