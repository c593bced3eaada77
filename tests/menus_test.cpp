// The main menu on its real scene data: the panel states through the back key and the
// buttons, the consent shown once, the sound switch, the option row, the start menu's
// entrance and the rate prompt.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "effects/looping_tweens.h"
#include "platform/application.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "shell/main_menu.h"
#include "common/parental_gate.h"
#include "shell/start_menu.h"

namespace pawlour {
namespace {

bool Shown(const char* name) { return Find(name)->ActiveInHierarchy(); }
bool Near(Vec3 a, float x, float y) { return std::abs(a.x - x) < 1e-4f && std::abs(a.y - y) < 1e-4f; }

// One game started in the main menu.
struct MenuGame {
    /// Starts the menu with these settings already stored.
    explicit MenuGame(int privacy, int rateus, std::unique_ptr<SettingsStore> store = SettingsStore::InMemory()) {
        rt.UseSettings(std::move(store));
        if (privacy) rt.Settings().SetInt("privacy", privacy);
        if (rateus) rt.Settings().SetInt("rateus", rateus);
        std::string error;
        EXPECT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        EXPECT_TRUE(rt.SceneList().Load("MainMenu"));
        rt.Frame(Runtime::kFrameTime);
        buttons = rt.FindComponent<MainMenuButtons>();
        menu = rt.FindComponent<MainMenu>();
        // The rate prompt is drawn at random; these tests are about the panels behind it.
        Find("RateusPrompt")->SetActive(false);
        Find("TransLayer")->SetActive(false);
    }
    void Back() {
        rt.InputQueue().Push({InputEvent::Kind::Back});
        rt.Frame(Runtime::kFrameTime);
    }
    void Press(const char* name) {
        Find(name)->Get<SpriteButton>()->Press();
        rt.Frame(Runtime::kFrameTime);
    }

    Runtime rt;
    MainMenuButtons* buttons = nullptr;
    MainMenu* menu = nullptr;
};

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override { AudioListener::volume = 1.f; }
    void TearDown() override { AudioListener::volume = 1.f; }
};

// Each row: the stored flags, the presses (a name is a button; "back" the back key), and
// what shows after them.
struct PanelCase {
    const char* name;
    int privacy, rateus;
    std::vector<const char*> events;
    bool consent, rate, exit, ispanel;
};

TEST_F(MainMenuTest, PanelStatesFollowTheBackKeyAndTheButtons) {
    const std::vector<PanelCase> cases = {
        {"first run shows the consent", 0, 0, {}, true, false, false, true},
        {"accepted before: nothing shows", 1, 0, {}, false, false, false, false},
        {"back over the consent only clears the flag", 0, 0, {"back"}, true, false, false, false},
        {"a second back opens rate-us over the consent", 0, 0, {"back", "back"}, true, true, false, true},
        {"accepting keeps the flag", 0, 0, {"GDPROk"}, false, false, false, true},
        {"the first back after accepting changes nothing visible", 0, 0, {"GDPROk", "back"}, false, false, false, false},
        {"the second opens rate-us", 0, 0, {"GDPROk", "back", "back"}, false, true, false, true},
        {"rated: back opens the exit panel", 1, 1, {"back"}, false, false, true, true},
        {"back again closes it", 1, 1, {"back", "back"}, false, false, false, false},
        {"later closes rate-us", 1, 0, {"back", "RateLater"}, false, false, false, false},
        {"no closes the exit panel", 1, 1, {"back", "ExitNo"}, false, false, false, false},
        {"the star opens rate-us without the flag", 1, 0, {"rateus"}, false, true, false, false},
        {"so the next back opens a panel instead of closing", 1, 0, {"rateus", "back"}, false, true, false, true},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame run(c.privacy, c.rateus);  // a fresh game for each row
        for (const char* e : c.events) std::string(e) == "back" ? run.Back() : run.Press(e);
        EXPECT_EQ(Shown("GDPRPanel"), c.consent);
        EXPECT_EQ(Shown("RateUs"), c.rate);
        EXPECT_EQ(Shown("ExistPanel"), c.exit);
        EXPECT_EQ(run.buttons->IsPanel(), c.ispanel);
    }
}

TEST_F(MainMenuTest, ConsentShowsOnceAlsoAfterARestart) {
    const std::string file = ::testing::TempDir() + "menus-consent-" + std::to_string(::getpid()) + ".db";  // runs side by side
    std::filesystem::remove(file);
    {
        MenuGame run(0, 0, SettingsStore::OpenFile(file));
        EXPECT_TRUE(Shown("GDPRPanel"));
        run.Press("GDPROk");
        EXPECT_FALSE(Shown("GDPRPanel"));
    }
    MenuGame run(0, 0, SettingsStore::OpenFile(file));
    EXPECT_FALSE(Shown("GDPRPanel"));
    EXPECT_EQ(run.rt.Settings().GetInt("privacy"), 1);
    std::filesystem::remove(file);
}

TEST_F(MainMenuTest, SoundSwitchAlternatesAndLeavesTheSettingsAlone) {
    MenuGame g(1, 0);
    Runtime& rt = g.rt;
    MainMenuButtons* buttons = g.buttons;
    const Sprite* on = buttons->soundon;
    const Sprite* off = buttons->soundoff;
    ASSERT_TRUE(on && off && on != off);
    auto& icon = *Find("sound-ON")->Get<SpriteDisplay>();
    auto& number = Find("sound-ON")->Get<SpriteButton>()->ButtonNumber;
    struct Step { int no; const Sprite* icon; int number; float volume; };
    for (const Step& s : {Step{1, off, 2, 0.f}, Step{3, off, 2, 0.f}, Step{2, on, 1, 1.f}, Step{0, on, 1, 1.f},
                          Step{1, off, 2, 0.f}}) {
        SCOPED_TRACE(s.no);
        buttons->SoundHandle(s.no);
        EXPECT_EQ(icon.sprite, s.icon);
        EXPECT_EQ(number, s.number);
        EXPECT_EQ(AudioListener::volume, s.volume);
    }
    // Off stays off in the next scene, and nothing is stored for the next start.
    rt.SceneList().Load("Selection");
    rt.Advance(0.5f);
    EXPECT_EQ(CurrentSceneName(), "Selection");
    EXPECT_EQ(AudioListener::volume, 0.f);
    EXPECT_FALSE(rt.Settings().HasKey("sound"));
    EXPECT_EQ(rt.Settings().GetInt("privacy"), 1);  // the one key there was
}

// Muted, off to the choice of activities and home again: the switch shows the silence, and
// its next press brings the sound back. Unmuted, a trip changes nothing.
TEST_F(MainMenuTest, TheSoundSwitchShowsTheSoundAsItIsAfterASceneTrip) {
    MenuGame g(1, 0);
    Runtime& rt = g.rt;
    const Sprite* on = g.buttons->soundon;
    const Sprite* off = g.buttons->soundoff;
    auto tripToSelectionAndHome = [&] {
        g.Press("play");
        rt.Advance(0.5f);
        ASSERT_EQ(CurrentSceneName(), "Selection");
        g.Press("homebtn");
        rt.Advance(0.5f);
        ASSERT_EQ(CurrentSceneName(), "MainMenu");
    };
    struct Step {
        const char* what;
        float volumeAfterPress;
        const Sprite* icon;
        int number;
    } steps[] = {{"muted", 0.f, off, 2}, {"sound back on", 1.f, on, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        g.Press("sound-ON");
        EXPECT_EQ(AudioListener::volume, s.volumeAfterPress);
        tripToSelectionAndHome();
        EXPECT_EQ(AudioListener::volume, s.volumeAfterPress);
        EXPECT_EQ(Find("sound-ON")->Get<SpriteDisplay>()->sprite, s.icon);
        EXPECT_EQ(Find("sound-ON")->Get<SpriteButton>()->ButtonNumber, s.number);
    }
}

TEST_F(MainMenuTest, SettingsRowFansOutAndFoldsOneButtonAtATime) {
    MenuGame g(1, 0);
    Runtime& rt = g.rt;
    MainMenu* menu = g.menu;
    const Vec3 gear = Find("setting")->LocalPosition();
    auto& number = Find("setting")->Get<SpriteButton>()->ButtonNumber;
    ASSERT_EQ(number, 1);
    ASSERT_EQ(menu->AllBtnObj.size(), 4u);

    g.Press("setting");
    EXPECT_EQ(number, 2);
    rt.Advance(0.1f);  // the first has left, the others wait their turn
    EXPECT_GT(menu->AllBtnObj[1]->LocalScale().x, 0.f);
    EXPECT_EQ(menu->AllBtnObj[3]->LocalScale().x, 0.f);
    rt.Advance(0.2f * 2 + 1.f);  // 0.2 × (count − 2) + 1 s in all
    for (size_t i = 1; i < 4; ++i) {
        const Vec3 p = menu->AllBtnPos[i]->LocalPosition();
        EXPECT_TRUE(Near(menu->AllBtnObj[i]->LocalPosition(), p.x, p.y)) << i;
        EXPECT_EQ(menu->AllBtnObj[i]->LocalScale().x, 1.f);
    }
    EXPECT_TRUE(Near(menu->AllBtnObj[0]->LocalPosition(), gear.x, gear.y));  // entry 0 stays

    g.Press("setting");
    EXPECT_EQ(number, 1);
    rt.Advance(1.5f);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(Near(menu->AllBtnObj[i]->LocalPosition(), gear.x, gear.y)) << i;
        EXPECT_EQ(menu->AllBtnObj[i]->LocalScale().x, 0.f);
    }
    menu->StartSequence("OnClickSettings", 3);
    EXPECT_EQ(number, 1);
}

TEST_F(MainMenuTest, RowOfOneMovesNothingButStillTurnsTheButton) {
    Runtime small;
    GameObject& gear = small.Create("setting");
    gear.Add<SpriteButton>().ButtonNumber = 1;
    auto& m = small.Create("menu").Add<MainMenu>();
    m.AllBtnObj = {&gear};
    m.AllBtnPos = {&small.Create("pos0")};
    m.SettingBtn = &gear;
    m.StartSequence("OnClickSettings", 1);
    small.Advance(1.f);
    EXPECT_EQ(gear.Get<SpriteButton>()->ButtonNumber, 2);
    EXPECT_EQ(small.Tweens().SimpleCount() + small.Tweens().CurveCount(), 0);
}

TEST_F(MainMenuTest, StartMenuSlidesTitleThenButtonsAndPlaysTheMusic) {
    Screen::fullScreen = true;
    Screen::orientation = ScreenOrientation::Portrait;
    MenuGame g(1, 0);
    EXPECT_FALSE(Screen::fullScreen);
    EXPECT_EQ(Screen::orientation, ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(Find("bgsound")->Get<AudioSource>()->IsPlaying());
    // The title lands on its place at 1 s and only then starts to bob.
    while (!Find("name")->Get<LeftArrowEffect>() && g.rt.Time().time < 3.0) g.rt.Frame(Runtime::kFrameTime);
    EXPECT_NEAR(g.rt.Time().time, 1.0, 0.02);
    EXPECT_TRUE(Near(Find("name")->Position(), 2.039622f, 1.154681f));
    EXPECT_EQ(Find("play")->Get<niddle>(), nullptr);
    // The star leaves 0.1 s after play and both start to swing when it lands.
    while (!Find("rateus")->Get<niddle>() && g.rt.Time().time < 4.0) g.rt.Frame(Runtime::kFrameTime);
    EXPECT_NEAR(g.rt.Time().time, 2.1, 0.02);
    EXPECT_TRUE(Near(Find("rateus")->Position(), 2.335824f, -0.8807113f));
    EXPECT_TRUE(Near(Find("play")->Position(), 0.9414684f, 0.0425787f));
    EXPECT_NE(Find("play")->Get<niddle>(), nullptr);

    // Pressed in one frame, before either load replaces the menu.
    Find("gift")->Get<SpriteButton>()->Press();  // the start menu's play
    EXPECT_EQ(g.rt.SceneList().Requests().back(), "Scene7");
    Find("play")->Get<SpriteButton>()->Press();
    EXPECT_EQ(g.rt.SceneList().Requests().back(), "Selection");
}

TEST_F(MainMenuTest, ExitEndsTheGame) {
    MenuGame g(1, 1);
    Application::quitRequested = false;
    g.Back();
    g.Press("ExitYes");
    EXPECT_TRUE(Application::quitRequested);
    Application::quitRequested = false;
}

// The prompt is drawn at every start until the game is rated; once rated it never shows.
TEST_F(MainMenuTest, RatePromptShowsAtRandomUntilRated) {
    for (int rated : {0, 1}) {
        int shown = 0;
        for (int start = 0; start < 40; ++start) {
            Runtime game;
            game.Rng().Seed(static_cast<std::uint64_t>(start));
            game.Settings().SetInt("privacy", 1);
            game.Settings().SetInt("rateus", rated);
            std::string error;
            ASSERT_TRUE(SetUpScenes(game, PAWLOUR_DATA_DIR, error));
            game.SceneList().Load("MainMenu");
            game.Frame(Runtime::kFrameTime);
            const bool prompt = Shown("RateusPrompt");
            EXPECT_EQ(prompt, Shown("TransLayer"));
            shown += prompt;
            if (prompt) {
                Find("PromptLater")->Get<SpriteButton>()->Press();
                EXPECT_FALSE(Shown("RateusPrompt"));
                EXPECT_FALSE(Shown("TransLayer"));
            }
        }
        if (rated) EXPECT_EQ(shown, 0);
        else EXPECT_TRUE(shown > 8 && shown < 32) << shown;
    }
}

}  // namespace
}  // namespace pawlour
