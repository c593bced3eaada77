// Two small services beside the scenes: the background music that survives scene loads,
// and the toast messages of Android builds.
//
// `BgSoundController` sits on the music object ("bgsound", with its looping audio source).
// The first one loaded in the life of the game keeps its object across scene loads; every
// later scene that brings its own music object loses that copy in the frame it loads, so
// the music never restarts or doubles. Put it before the audio source on its object: a
// copy is then removed before its sound would start.
//
// `ToastMessage` shows a short toast on Android, through the Java bridge, and nothing
// elsewhere. Each request hands its own text to the UI thread.
#pragma once

#include <string>

#include "platform/android_bridge.h"
#include "platform/object.h"

namespace pawlour {

class BgSoundController : public Component {
    PAWLOUR_COMPONENT(BgSoundController)
public:
    /// The surviving music controller, or nullptr.
    [[nodiscard]] static BgSoundController* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline BgSoundController* instance = nullptr;  ///< the one surviving controller
};

class ToastMessage : public Component {
    PAWLOUR_COMPONENT(ToastMessage)
public:
    /// The toast service most recently started; nullptr before the first.
    static inline ToastMessage* Instance = nullptr;

    void Start() override;
    void OnDestroy() override;

    /// Shows `Message` as a toast on Android; does nothing on any other platform.
    void ShowToastMessage(std::string Message);
    /// Hands the toast to the Android UI thread (the caller knows it runs on Android).
    void showToastOnUiThread(std::string toastString);
    /// The UI thread's task: shows `text` in `activity`. Uses nothing but what it is handed.
    static void showToast(AndroidBridge& bridge, JavaRef activity, const std::string& text);

private:
    std::string toastString;  ///< the text of the last toast requested
    JavaRef currentActivity;  ///< the activity of the last toast requested
};

/// Shows `text` through the toast service, if one has started (Android only).
void ShowToast(const std::string& text);

}  // namespace pawlour
