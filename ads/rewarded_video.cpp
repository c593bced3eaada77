#include "ads/rewarded_video.h"

namespace pawlour {

AdmobIntilization* AdmobIntilization::_instance = nullptr;

void ShowRewardedVideoIfAny() {
    if (AdmobIntilization::_instance) AdmobIntilization::_instance->ShowRewardedAds();
}

}  // namespace pawlour
