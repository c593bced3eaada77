#include "common/music_and_toasts.h"

#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace pawlour {

PAWLOUR_REGISTER(BgSoundController, c) { (void)c; }

PAWLOUR_REGISTER(ToastMessage, c) { c.Op("ShowToastMessage", &ToastMessage::ShowToastMessage); }

// ---- BgSoundController ------------------------------------------------------------------

// Runs when the object is first loaded, before any start of its scene.
void BgSoundController::Awake() {
    if (instance && instance != this) {
        Runtime::Current().Remove(Object());
        return;
    }
    instance = this;
    // The grown-ups' music slider sets this source's level apart from the other sounds.
    if (auto* source = Object().Get<AudioSource>()) source->music = true;
    Runtime::Current().KeepAcrossLoads(Object());
}

// The next controller to be loaded takes the place of one that is gone.
void BgSoundController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- ToastMessage -----------------------------------------------------------------------

void ToastMessage::Start() { Instance = this; }

void ToastMessage::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ToastMessage::ShowToastMessage(std::string Message) {
    if (Runtime::Current().Services().Settings().IsAndroid()) showToastOnUiThread(std::move(Message));
}

void ToastMessage::showToastOnUiThread(std::string text) {
    AndroidBridge* bridge = Runtime::Current().Services().Android();
    if (!bridge) return;
    currentActivity = bridge->GetStaticObjectField(AndroidBridge::kPlayerClass, "currentActivity");
    toastString = std::move(text);
    // The task carries copies: a second request before the UI thread runs keeps its own text.
    bridge->RunOnUiThread(currentActivity, [bridge, activity = currentActivity, shown = toastString] {
        showToast(*bridge, activity, shown);
    });
}

void ToastMessage::showToast(AndroidBridge& bridge, JavaRef activity, const std::string& text) {
    Log::Info("Running on UI thread");
    const JavaRef context = bridge.CallObjectMethod(activity, "getApplicationContext", {});
    const JavaRef javaText = bridge.NewString(text);
    const int shortLength = bridge.GetStaticIntField("android.widget.Toast", "LENGTH_SHORT");
    const JavaRef toast =
        bridge.CallStaticObjectMethod("android.widget.Toast", "makeText", {context, javaText, shortLength});
    bridge.CallObjectMethod(toast, "show", {});
}

void ShowToast(const std::string& text) {
    if (ToastMessage::Instance) ToastMessage::Instance->ShowToastMessage(text);
}

}  // namespace pawlour
