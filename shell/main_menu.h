// The main menu ("MainMenu"): its controller `MainMenu` and the buttons' component
// `MainMenuButtons`.
//
// `MainMenu`: the play button loads "Selection"; the settings button fans a row of option
// buttons out of itself and folds them back, alternating by its own button number.
//
// `MainMenuButtons`: the back key (rate-us or exit panel, or closing them), the privacy
// consent panel shown until the player accepts it, the sound switch (the global listener
// volume, not stored), leaving the game, and the three outside links, each behind the
// parental gate.
#pragma once

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class MainMenu : public Component {
    PAWLOUR_COMPONENT(MainMenu)
public:
    /// Resting place of each option button when the row is open; entry i belongs to AllBtnObj[i].
    std::vector<GameObject*> AllBtnPos;
    /// The option buttons; entry 0 is never moved.
    std::vector<GameObject*> AllBtnObj;
    /// The settings button: where the option buttons fold back to.
    GameObject* SettingBtn = nullptr;

    /// Opens (1) or folds (2) the option row, one button every 0.2 s; any other value does
    /// nothing. Sets the settings button's number first, so its next press does the other.
    Sequence OnClickSettings(int no);
    /// Loads "Selection".
    void OnClickPlay();
    /// Opens `url` with the system's handler, once a grown-up has passed the gate.
    void OpenURL(std::string url);

    // The completion sequence's generic copy (no operation of the game starts it).
    void endscene();
    void NextEffect();
};

class MainMenuButtons : public Component {
    PAWLOUR_COMPONENT(MainMenuButtons)
public:
    const Sprite* soundon = nullptr;   ///< icon of the sound switch while sound is on
    const Sprite* soundoff = nullptr;  ///< icon of the sound switch while sound is off

    /// Shows the sound switch as the listener's volume is now (off when it is 0), and the
    /// consent panel while "privacy" reads 0.
    void Start() override;
    /// The back key: closes the panels, or opens the rate-us panel (not yet rated) or the
    /// exit panel (rated).
    void Update() override;

    /// Hides the rate-us and exit panels; clears `ispanel`.
    void ClosePanel();
    /// Switches sound off (1) or on (2); any other value does nothing.
    void SoundHandle(int no);
    /// Leaves the game.
    void ExitApplication();
    /// Shows the rate-us panel (leaves `ispanel` as it is).
    void RateUsPanelOpen();
    /// Stores "privacy" = 1 and hides the consent panel (leaves `ispanel` as it is).
    void CloseGDPRPanel();
    /// Opens the more-games link.
    void MoreGames();
    /// Stores "rateus" = 1, then opens the game's store page.
    void RateUsLink();
    /// Opens the privacy policy.
    void PrivacyPolicyLink();

    /// True while the component regards a panel as open.
    [[nodiscard]] bool IsPanel() const { return ispanel; }

    // Configured in the scene data; private in the design, public here for the registry.
    GameObject* ExistPanel = nullptr;  ///< the exit panel
    GameObject* RateUs = nullptr;      ///< the rate-us panel
    GameObject* GDPRPanel = nullptr;   ///< the privacy-consent panel

private:
    /// The icon and the next press of "sound-ON": switching on when `off`, else off.
    void ShowSoundSwitch(bool off);

    bool ispanel = false;
};

}  // namespace pawlour
