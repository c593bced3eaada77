// The rewarded-video manager as the scenes reach it: the shared instance of the primary
// advert network's manager. Going home from an activity asks it to show a video and does
// not wait for it. Until a manager has started, `_instance` is nullptr and nothing is asked.
#pragma once

namespace pawlour {

class AdmobIntilization {
public:
    virtual ~AdmobIntilization() = default;
    /// Shows the loaded rewarded video when adverts are on; otherwise does nothing.
    virtual void ShowRewardedAds() = 0;

    /// The running manager; set when it starts, never cleared.
    static AdmobIntilization* _instance;
};

/// Asks the shared manager, if there is one, to show a rewarded video.
void ShowRewardedVideoIfAny();

}  // namespace pawlour
