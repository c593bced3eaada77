// The first scene of the game: a title card while the remote switches are fetched.
//
// `splashScene` offers the maintenance switch that wipes the settings store, and a timed
// hand-over to a configured next scene. `FetchRemoteSetting` switches adverts off, asks the
// remote configuration service for the game's switches, waits for the answer (the service
// always answers, with default or cached values when the fetch fails), copies
// "EnableGameAds" when the answer was fetched now, and loads "MainMenu" 2 s later. It is the
// only way on from the first scene.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/object.h"
#include "platform/remote_config.h"
#include "platform/sequence.h"

namespace pawlour {

class splashScene : public Component {
    PAWLOUR_COMPONENT(splashScene)
public:
    float TimeToLoadNext = 0.f;                 ///< seconds NextScene waits, scaled game time
    std::optional<std::string> NextSceneName;   ///< null: the scene at build index 1
    bool PrefsDeleteAll = false;                ///< wipe the settings store at each start

    void Start() override;
    /// Waits TimeToLoadNext, then loads NextSceneName (build index 1 when it is null).
    Sequence NextScene();
};

class FetchRemoteSetting : public Component {
    PAWLOUR_COMPONENT(FetchRemoteSetting)
public:
    /// Sent with the fetch; this game sends no attributes.
    using userAttributes = ConfigAttributes;
    using appAttributes = ConfigAttributes;

    void Start() override;
    /// Switches adverts off, fetches, waits for the answer and 2 s more, loads "MainMenu".
    Sequence FetchRemoteConfiguration();
    /// The handler of the service's fetch-completed notification.
    void ApplyRemoteSettings(const ConfigResponse& response);

private:
    bool reQuest = false;  ///< true once the answer has been handled
    /// The notification is subscribed for good; this lets it skip a component that is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pawlour
