#include "shell/main_menu.h"

#include "platform/application.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "shell/outside_links.h"
#include "common/parental_gate.h"
#include "shell/play_time.h"
#include "common/scene_completion.h"

namespace pawlour {

PAWLOUR_REGISTER(MainMenu, c) {
    c.Field("AllBtnPos", &MainMenu::AllBtnPos);
    c.Field("AllBtnObj", &MainMenu::AllBtnObj);
    c.On("AllBtnPos").AtLeastAsLongAs("AllBtnObj");  // entry i is where AllBtnObj[i] rests
    c.Field("SettingBtn", &MainMenu::SettingBtn);
    c.Op("OnClickSettings", &MainMenu::OnClickSettings);
    c.Op("OnClickPlay", &MainMenu::OnClickPlay);
    c.Op("OpenURL", &MainMenu::OpenURL);
    c.Op("endscene", &MainMenu::endscene);
    c.Op("NextEffect", &MainMenu::NextEffect);
}

PAWLOUR_REGISTER(MainMenuButtons, c) {
    c.Field("ExistPanel", &MainMenuButtons::ExistPanel);
    c.Field("RateUs", &MainMenuButtons::RateUs);
    c.Field("GDPRPanel", &MainMenuButtons::GDPRPanel);
    c.Field("soundon", &MainMenuButtons::soundon);
    c.Field("soundoff", &MainMenuButtons::soundoff);
    c.Op("ClosePanel", &MainMenuButtons::ClosePanel);
    c.Op("SoundHandle", &MainMenuButtons::SoundHandle);
    c.Op("ExitApplication", &MainMenuButtons::ExitApplication);
    c.Op("RateUsPanelOpen", &MainMenuButtons::RateUsPanelOpen);
    c.Op("CloseGDPRPanel", &MainMenuButtons::CloseGDPRPanel);
    c.Op("MoreGames", &MainMenuButtons::MoreGames);
    c.Op("RateUsLink", &MainMenuButtons::RateUsLink);
    c.Op("PrivacyPolicyLink", &MainMenuButtons::PrivacyPolicyLink);
}

// ---- MainMenu -----------------------------------------------------------------------------

// Each option button travels along a little dip and grows as it goes (or shrinks on its way
// home); the next one leaves 0.2 s later.
Sequence MainMenu::OnClickSettings(int no) {
    if (no != 1 && no != 2) co_return;
    const bool open = no == 1;
    FindOrStandIn("setting").Need<SpriteButton>().ButtonNumber = open ? 2 : 1;
    const float size = open ? 1.f : 0.f;
    for (size_t i = 1; i < AllBtnObj.size(); ++i) {
        GameObject& button = *AllBtnObj[i];
        const Vec3 to = open ? AllBtnPos[i]->LocalPosition() : SettingBtn->LocalPosition();
        Tween::Jump(button, to, -1.f, 1, 1.f, /*local=*/true, /*snapping=*/false);
        Tween::ScaleTo(button, {.x = size, .y = size, .time = 1.f, .ease = Ease::linear, .onComplete = ""});
        co_await Wait(0.2f);
    }
}

void MainMenu::OnClickPlay() { LoadScene("Selection"); }

void MainMenu::OpenURL(std::string url) { OpenThroughParentalGate(std::move(url)); }

void MainMenu::endscene() { PlayCompletion(*this, kGenericCompletion); }
void MainMenu::NextEffect() { AddSwing(kGenericCompletion); }

// ---- MainMenuButtons --------------------------------------------------------------------

void MainMenuButtons::Start() {
    // The listener's volume outlives scenes, so the switch shows what the child hears now
    // (a switch muted in an earlier visit stays muted), not what the scene file starts with.
    ShowSoundSwitch(AudioListener::volume == 0.f);
    if (Settings().GetInt("privacy") == 0) {
        GDPRPanel->SetActive(true);
        ispanel = true;
    }
}

void MainMenuButtons::Update() {
    // The press that cancels a parental gate is the gate's alone.
    if (!Runtime::Current().InputQueue().BackReleased() || ParentalGate::TakesBackKey()) return;
    if (SleepingPet::Showing()) return;  // the sleeping screen lets nothing of the menu through
    if (ispanel) {
        ClosePanel();
        return;
    }
    ispanel = true;
    if (Settings().GetInt("rateus") == 0)
        RateUs->SetActive(true);
    else
        ExistPanel->SetActive(true);
}

void MainMenuButtons::ClosePanel() {
    RateUs->SetActive(false);
    ExistPanel->SetActive(false);
    ispanel = false;
}

void MainMenuButtons::SoundHandle(int no) {
    if (no != 1 && no != 2) return;
    const bool off = no == 1;
    ShowSoundSwitch(off);
    AudioListener::volume = off ? 0.f : 1.f;
}

void MainMenuButtons::ShowSoundSwitch(bool off) {
    GameObject& soundSwitch = FindOrStandIn("sound-ON");
    soundSwitch.Need<SpriteDisplay>().sprite = off ? soundoff : soundon;
    soundSwitch.Need<SpriteButton>().ButtonNumber = off ? 2 : 1;
}

// Every setting is committed when it is written, so leaving at once loses nothing.
void MainMenuButtons::ExitApplication() { Application::Quit(); }

void MainMenuButtons::RateUsPanelOpen() { RateUs->SetActive(true); }

void MainMenuButtons::CloseGDPRPanel() {
    Settings().SetInt("privacy", 1);
    GDPRPanel->SetActive(false);
}

void MainMenuButtons::MoreGames() { OpenThroughParentalGate(OutsideLinks::more_games); }

void MainMenuButtons::RateUsLink() {
    OpenThroughParentalGate(OutsideLinks::rates_us, [] { Settings().SetInt("rateus", 1); });
}

void MainMenuButtons::PrivacyPolicyLink() { OpenThroughParentalGate(OutsideLinks::privacy_policy); }

}  // namespace pawlour
