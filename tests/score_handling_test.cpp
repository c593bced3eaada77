// The coin wallet on a small scene of its own, with its settings in a real database file:
// the counter, the saved total (read back by a restarted game), the flying coins and the
// "coins" sound.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "app_fixture.h"
#include "economy/score_handling.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "common/music_and_toasts.h"
#include "tests/android_fake.h"

namespace pawlour {
namespace {

// A wallet scene: the counter, where coins start and land, their parent, the coin template
// (under a hidden holder, as the real scenes keep it) and the "coins" sound.
struct WalletScene {
    explicit WalletScene(const std::string& settingsFile) {
        rt.UseSettings(SettingsStore::OpenFile(settingsFile));
        GameObject& holder = rt.Create("Templates");
        holder.SetActive(false);
        GameObject& coin = rt.Create("Coin", &holder);
        rt.Create("coins").Add<AudioSource>();
        GameObject& bar = rt.Create("CoinIcon");
        bar.SetPosition({6.f, 4.f, 0.f});
        GameObject& start = rt.Create("CoinStart");
        start.SetPosition({-1.f, -2.f, 0.f});
        coins = &rt.Create("FlyingCoins");
        GameObject& score = rt.Create("Score");
        score.Add<SpriteTextMesh>();
        wallet = &score.Add<ScoreHandling>();
        wallet->_refPrefab = &coin;
        wallet->_ScoreBar = &bar;
        wallet->_ParentObj = coins;
        wallet->Generate_Pos = &start;
        rt.Frame(Runtime::kFrameTime);  // the wallet starts
    }
    [[nodiscard]] std::string Counter() const { return wallet->Object().Get<SpriteTextMesh>()->text; }
    [[nodiscard]] int Flying() const { return coins->ChildCount(); }
    [[nodiscard]] int Sounds() const { return Find("coins")->Get<AudioSource>()->PlayCount(); }

    LogCapture log;  // before the runtime: it sees the wallet's first line
    Runtime rt;
    ScoreHandling* wallet = nullptr;
    GameObject* coins = nullptr;
};

int Stored(const std::string& file) { return SettingsStore::OpenFile(file)->GetInt("TotalScore"); }

struct Case {
    const char* name;
    std::optional<int> before;  // "TotalScore" in the store at the start; none: a first run
    std::function<void(WalletScene&)> act;
    int after;                  // counter and store, at once
    int flyingAt045;            // coins in the air 0.45 s after the first call
    int sounds;                 // "coins" sounds started
    const char* line;           // a line the wallet writes, or ""
};

TEST(ScoreHandlingTest, EveryChangeIsShownAndSavedAtOnceAndSurvivesARestart) {
    const Case cases[] = {
        {"first run", std::nullopt, [](WalletScene&) {}, 0, 0, 0, "MainScore::0"},
        {"AddScore(1) at 4", 4, [](WalletScene& s) { s.wallet->AddScore(1); }, 5, 3, 1, "MainScore::4"},
        {"AddScore(10) still three coins", 4, [](WalletScene& s) { s.wallet->AddScore(10); }, 14, 3, 1, ""},
        {"AddScoreForWatchVedio(20) at 5", 5, [](WalletScene& s) { s.wallet->AddScoreForWatchVedio(20); }, 25, 0, 0,
         ""},
        {"DeductScore(30) at 30", 30, [](WalletScene& s) { s.wallet->DeductScore(30); }, 0, 0, 0, ""},
        {"DeductScore(31) at 30", 30, [](WalletScene& s) { s.wallet->DeductScore(31); }, 30, 0, 0, "not enough coin"},
        {"two AddScore 0.05 s apart", 0,
         [](WalletScene& s) {
             s.wallet->AddScore(1);
             s.rt.Advance(0.05f);
             s.wallet->AddScore(2);
         },
         3, 6, 2, ""},
        {"a sum past the top stays at the top", INT_MAX - 1, [](WalletScene& s) { s.wallet->AddScore(5); }, INT_MAX, 3,
         1, ""},
        {"a negative total shows with its sign", -3, [](WalletScene&) {}, -3, 0, 0, "MainScore::-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::TempDir dir;
        const std::string file = dir.File("settings.db");
        if (c.before) SettingsStore::OpenFile(file)->SetInt("TotalScore", *c.before);
        {
            WalletScene s(file);
            EXPECT_EQ(s.Counter(), std::to_string(c.before.value_or(0)));
            const double t0 = s.rt.Time().time;
            c.act(s);
            // Shown and saved before any coin has appeared.
            EXPECT_EQ(s.wallet->MainScore, c.after);
            EXPECT_EQ(s.Counter(), std::to_string(c.after));
            EXPECT_EQ(Stored(file), c.after);
            EXPECT_EQ(s.Flying(), 0);
            s.rt.Advance(static_cast<float>(t0 + 0.45 - s.rt.Time().time));
            EXPECT_EQ(s.Flying(), c.flyingAt045);
            EXPECT_EQ(s.Sounds(), c.sounds);
            if (*c.line) {
                EXPECT_TRUE(s.log.Has(c.line));
            }
            s.rt.Advance(1.5f);
            EXPECT_EQ(s.Flying(), 0) << "every coin is gone 1 s after it appeared";
        }
        WalletScene restarted(file);
        EXPECT_EQ(restarted.wallet->MainScore, c.after);
        EXPECT_TRUE(restarted.log.Has("MainScore::" + std::to_string(c.after)));
    }
}

// Three coins of one AddScore: 0.1 s apart, each jumping from the start to the counter in
// 1 s and gone when it lands.
TEST(ScoreHandlingTest, CoinsAppearATenthApartAndLandOnTheCounter) {
    apptest::TempDir dir;
    WalletScene s(dir.File("settings.db"));
    s.wallet->AddScore(1);
    const double t0 = s.rt.Time().time;
    std::vector<double> appeared;
    GameObject* first = nullptr;
    Vec3 firstLast{0.f};
    while (s.rt.Time().time < t0 + 1.6) {
        const int before = s.Flying();
        s.rt.Frame(Runtime::kFrameTime);
        if (s.Flying() > before) {
            appeared.push_back(s.rt.Time().time - t0);
            if (!first) {
                first = s.coins->Children().front();
                // It starts at CoinStart and has flown one frame of its jump by now.
                EXPECT_NEAR(first->Position().x, -1.f, 0.5f);
                EXPECT_NEAR(first->Position().y, -2.f, 0.5f);
            }
        }
        if (first && !first->IsRemoved()) firstLast = first->Position();
    }
    ASSERT_EQ(appeared.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(appeared[i], 0.1 * (i + 1), 0.02) << "coin " << i;
    EXPECT_NEAR(firstLast.x, 6.f, 0.05f);
    EXPECT_NEAR(firstLast.y, 4.f, 0.05f);
}

// A wallet that lacks its coin template still counts and saves; no coin flies.
TEST(ScoreHandlingTest, AMissingCoinTemplateLosesNoCoin) {
    apptest::TempDir dir;
    const std::string file = dir.File("settings.db");
    WalletScene s(file);
    s.wallet->_refPrefab = nullptr;
    s.wallet->AddScore(2);
    s.rt.Advance(0.5f);
    EXPECT_EQ(s.Flying(), 0);
    EXPECT_EQ(Stored(file), 2);
    EXPECT_EQ(s.Counter(), "2");
}

// A price above the total is told by a toast on Android and by nothing on the desktop; the
// log line is written on both.
TEST(ScoreHandlingTest, ARefusedPriceIsAToastOnAndroidOnly) {
    for (const char* platform : {"android", "desktop"}) {
        SCOPED_TRACE(platform);
        apptest::TempDir dir;
        const std::string file = dir.File("settings.db");
        SettingsStore::OpenFile(file)->SetInt("TotalScore", 30);
        WalletScene s(file);
        ServiceSettings settings;
        settings.platform = platform;
        auto services = std::make_unique<OutsideServices>(settings);
        auto bridge = std::make_unique<androidtest::FakeAndroid>();
        androidtest::FakeAndroid& android = *bridge;
        services->UseAndroidBridge(std::move(bridge));
        s.rt.UseServices(std::move(services));
        s.rt.Create("Toasts").Add<ToastMessage>();
        s.rt.Frame(Runtime::kFrameTime);
        s.wallet->DeductScore(31);
        android.RunUiThread();
        const bool onAndroid = std::string(platform) == "android";
        EXPECT_EQ(android.shown, onAndroid ? std::vector<std::string>{"Not Enough Coin Please Earn More"}
                                           : std::vector<std::string>{});
        EXPECT_TRUE(s.log.Has("not enough coin"));
        EXPECT_EQ(s.wallet->MainScore, 30);
    }
}

// Every scene that shows coins has its wallet, and it starts from the saved total.
TEST(ScoreHandlingTest, EveryCoinSceneShowsTheSavedTotal) {
    for (const char* name : {"Selection", "Shapes", "3makeup", "4dressup"}) {
        SCOPED_TRACE(name);
        Runtime rt;
        rt.Settings().SetInt("TotalScore", 42);
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        ASSERT_TRUE(rt.SceneList().Load(name));
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        ASSERT_NE(ScoreHandling::instance, nullptr);
        EXPECT_EQ(ScoreHandling::instance->MainScore, 42);
        EXPECT_EQ(ScoreHandling::instance->Object().Get<SpriteTextMesh>()->text, "42");
    }
}

}  // namespace
}  // namespace pawlour
