/*
 * Takes the game from its title card to the main menu while the remote switches come in. The fetch
 * sequence and the handler of its answer meet in reQuest: the handler raises it, and the sequence
 * waits for it before moving on. The settings wipe runs apart from both.
 */
#include "shell/splash_scene.h"

#include "ads/ads_ids.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace pawlour {

PAWLOUR_REGISTER(splashScene, c) {
    c.Field("TimeToLoadNext", &splashScene::TimeToLoadNext);
    c.Field("NextSceneName", &splashScene::NextSceneName);
    c.Field("PrefsDeleteAll", &splashScene::PrefsDeleteAll);
    c.Op("NextScene", &splashScene::NextScene);
}

PAWLOUR_REGISTER(FetchRemoteSetting, c) {
    c.Op("FetchRemoteConfiguration", &FetchRemoteSetting::FetchRemoteConfiguration);
}

// Only the maintenance switch: nothing in the game starts NextScene by itself.
void splashScene::Start() {
    if (!PrefsDeleteAll) return;
    Log::Info("Player Prefs Delete All");
    Settings().DeleteAll();
}

Sequence splashScene::NextScene() {
    co_await Wait(TimeToLoadNext);
    if (NextSceneName) LoadScene(*NextSceneName);
    else LoadScene(1);
}

void FetchRemoteSetting::Start() { StartSequence(FetchRemoteConfiguration(), "FetchRemoteConfiguration"); }

Sequence FetchRemoteSetting::FetchRemoteConfiguration() {
    AdsIds::EnableGameAds = false;  // off unless a remote answer turns them on
    RemoteConfig& config = Runtime::Current().Services().RemoteConfiguration();
    // Subscribed before the fetch begins, so an answer that arrives at once is still handled.
    config.AddFetchCompleted([this, alive = std::weak_ptr<int>(alive_)](const ConfigResponse& response) {
        if (!alive.expired()) ApplyRemoteSettings(response);
    });
    config.FetchConfigs(userAttributes{}, appAttributes{});
    co_await WaitUntil([this] { return reQuest; });
    co_await Wait(2.f);
    LoadScene("MainMenu");
}

// Only values fetched now count: default and cached answers leave adverts off.
void FetchRemoteSetting::ApplyRemoteSettings(const ConfigResponse& response) {
    reQuest = false;
    if (response.requestOrigin == ConfigOrigin::Remote) {
        // The fallback is false, so an answer without this key leaves adverts off.
        AdsIds::EnableGameAds = Runtime::Current().Services().RemoteConfiguration().GetBool("EnableGameAds", false);
        Log::Info(std::string("Value is: ") + (AdsIds::EnableGameAds ? "True" : "False"));
    }
    // Raised last, so the sequence goes on only with the advert switch settled, and raised for
    // every origin, as a cached or default answer must also lead to the menu.
    reQuest = true;
}

}  // namespace pawlour
