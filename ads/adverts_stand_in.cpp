/*
 * Uses two static pointers, which are set in Start rather than Awake, to tell whether an earlier
 * pair already runs.
 */
#include "ads/adverts_stand_in.h"

#include "ads/rewarded_video.h"
#include "platform/runtime.h"

namespace pawlour {

PAWLOUR_REGISTER(AdvertsStandIn, c) { (void)c; }

void AdvertsStandIn::Awake() {
    Runtime& rt = Runtime::Current();
    if (AdmobIntilization::_instance || WatchVideo::instance) {
        rt.Remove(Object());
        return;
    }
    rt.KeepAcrossLoads(Object());
}

}  // namespace pawlour
