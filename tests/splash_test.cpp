// The first scene against a real remote-configuration server on loopback: whatever the
// server does, the splash moves on to "MainMenu" 2 s after the answer, and only an answer
// fetched now can switch adverts on.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/ads_ids.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "shell/splash_scene.h"
#include "tests/app_fixture.h"
#include "tests/exe_fixture.h"
#include "tests/loopback_server.h"

namespace pawlour {
namespace {

using WallClock = std::chrono::steady_clock;

// What one launch of the first scene did.
struct Launch {
    std::optional<ConfigOrigin> origin;  ///< of the fetch-completed notification
    double answeredAt = -1;              ///< game time of the answer
    double menuAt = -1;                  ///< game time of the "MainMenu" request
    bool adsOn = true;                   ///< AdsIds.EnableGameAds afterwards
    std::vector<std::string> lines;      ///< log lines
};

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { AdsIds::EnableGameAds = true; }  // as when the program loads

    // Starts the data's first scene with remote_config_url `url` and plays until it asks
    // for "MainMenu" (or 20 s of wall time pass).
    Launch Play(const std::string& url, double timeout = 5.0) {
        Launch launch;
        LogCapture log;
        Runtime rt;
        ServiceSettings settings;
        settings.remoteConfigUrl = url;
        settings.download.timeoutSeconds = timeout;
        auto services = std::make_unique<OutsideServices>(settings);
        services->SetConfigCacheFile(cacheFile);
        rt.UseServices(std::move(services));
        rt.Services().RemoteConfiguration().AddFetchCompleted([&](const ConfigResponse& r) {
            launch.origin = r.requestOrigin;
            launch.answeredAt = rt.Time().time;
        });
        std::string error;
        EXPECT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        EXPECT_EQ(rt.SceneList().Build().front(), "Splash");
        rt.SceneList().Load(0);
        const auto end = WallClock::now() + std::chrono::seconds(20);
        while (launch.menuAt < 0 && WallClock::now() < end) {
            rt.Frame(Runtime::kFrameTime);
            const auto& asked = rt.SceneList().Requests();
            if (std::find(asked.begin(), asked.end(), "MainMenu") != asked.end()) launch.menuAt = rt.Time().time;
            // Frames run faster than a network answers; let the worker get on.
            if (!launch.origin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        launch.adsOn = AdsIds::EnableGameAds;
        launch.lines = log.Lines();
        return launch;
    }

    static bool HasLine(const Launch& l, const std::string& prefix) {
        return std::any_of(l.lines.begin(), l.lines.end(), [&](auto& s) { return s.rfind(prefix, 0) == 0; });
    }

    static void ExpectMenuTwoSecondsAfterTheAnswer(const Launch& l) {
        ASSERT_TRUE(l.origin.has_value()) << "no answer";
        ASSERT_GE(l.menuAt, 0) << "no MainMenu request";
        EXPECT_GE(l.menuAt - l.answeredAt, 2.0 - 1e-6);
        EXPECT_LE(l.menuAt - l.answeredAt, 2.0 + Runtime::kFrameTime + 1e-6);
    }

    apptest::TempDir dir;
    std::string cacheFile = dir.File("remote-config.json");
    nettest::LoopbackServer server;
};

TEST_F(SplashTest, ARemoteAnswerSetsTheAdvertSwitch) {
    struct Case {
        const char* body;
        const char* line;
        bool adsOn;
    } cases[] = {
        {R"({"EnableGameAds": true})", "Value is: True", true},
        {R"({"EnableGameAds": false})", "Value is: False", false},
        {R"({"OtherSwitch": true})", "Value is: False", false},  // a missing key reads as false
        {R"({"EnableGameAds": "yes"})", "Value is: False", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        AdsIds::EnableGameAds = true;
        server.SetConfig(c.body);
        Launch l = Play(server.Url("/config"));
        ExpectMenuTwoSecondsAfterTheAnswer(l);
        EXPECT_EQ(l.origin, ConfigOrigin::Remote);
        EXPECT_EQ(std::count(l.lines.begin(), l.lines.end(), c.line), 1);
        EXPECT_EQ(l.adsOn, c.adsOn);
    }
}

// Every way a fetch can fail ends in defaults: adverts off, no value line, on to the menu.
TEST_F(SplashTest, AFailedFetchMovesOnWithDefaultsAndAdvertsOff) {
    const std::string urls[] = {
        nettest::LoopbackServer::DeadUrl(), server.Url("/stall"), server.Url("/status500"),
        server.Url("/garbage"),             server.Url("/flood"), server.Url("/loop"),
        server.Url("/config"),  // nothing configured yet: 404
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        AdsIds::EnableGameAds = true;
        Launch l = Play(url, 0.5);
        ExpectMenuTwoSecondsAfterTheAnswer(l);
        EXPECT_EQ(l.origin, ConfigOrigin::Default);
        EXPECT_FALSE(HasLine(l, "Value is:"));
        EXPECT_FALSE(l.adsOn);
    }
}

TEST_F(SplashTest, NoAddressCompletesAtOnceWithDefaults) {
    Launch l = Play("");
    ExpectMenuTwoSecondsAfterTheAnswer(l);
    EXPECT_EQ(l.origin, ConfigOrigin::Default);
    EXPECT_LE(l.answeredAt, 2 * Runtime::kFrameTime + 1e-6);
    EXPECT_FALSE(HasLine(l, "Value is:"));
    EXPECT_FALSE(l.adsOn);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
}

// The last good answer is kept; a later failed fetch reports it as cached, and a cached
// "true" does not switch adverts on.
TEST_F(SplashTest, AKeptAnswerComesBackAsCachedAndLeavesAdvertsOff) {
    server.SetConfig(R"({"EnableGameAds": true})");
    Launch first = Play(server.Url("/config"));
    EXPECT_EQ(first.origin, ConfigOrigin::Remote);
    ASSERT_TRUE(std::filesystem::exists(cacheFile));

    for (const std::string& url : {nettest::LoopbackServer::DeadUrl(), server.Url("/garbage")}) {
        SCOPED_TRACE(url);
        AdsIds::EnableGameAds = true;
        Launch l = Play(url, 0.5);
        ExpectMenuTwoSecondsAfterTheAnswer(l);
        EXPECT_EQ(l.origin, ConfigOrigin::Cached);
        EXPECT_FALSE(HasLine(l, "Value is:"));
        EXPECT_FALSE(l.adsOn);
    }
    // A cache file that went bad is no cached answer.
    std::ofstream(cacheFile) << "{not json";
    EXPECT_EQ(Play(nettest::LoopbackServer::DeadUrl()).origin, ConfigOrigin::Default);
}

// ---- splashScene ------------------------------------------------------------------------

class SplashSceneTest : public ::testing::Test {
protected:
    splashScene& Make(Runtime& rt) {
        rt.SceneList().SetBuild({"Splash", "Second", "Third"});
        return rt.Create("Splash").Add<splashScene>();
    }
};

TEST_F(SplashSceneTest, PrefsDeleteAllWipesTheSettingsFileForGood) {
    apptest::TempDir dir;
    const std::string file = dir.File("settings.db");
    {
        auto store = SettingsStore::OpenFile(file);
        store->SetInt("TotalScore", 40);
        store->SetInt("privacy", 1);
        store->SetInt("Lock3", 1);
    }
    {
        LogCapture log;
        Runtime rt;
        rt.UseSettings(SettingsStore::OpenFile(file));
        Make(rt).PrefsDeleteAll = true;
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Player Prefs Delete All"});
        EXPECT_TRUE(rt.SceneList().Requests().empty());  // starting does not start NextScene
    }
    auto reopened = SettingsStore::OpenFile(file);
    for (const char* key : {"TotalScore", "privacy", "Lock3"}) EXPECT_FALSE(reopened->HasKey(key)) << key;
}

TEST_F(SplashSceneTest, WithoutTheSwitchNothingIsWiped) {
    LogCapture log;
    Runtime rt;
    rt.Settings().SetInt("TotalScore", 5);
    Make(rt);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(rt.Settings().GetInt("TotalScore"), 5);
}

TEST_F(SplashSceneTest, NextSceneWaitsThenLoadsItsNameOrBuildIndexOne) {
    struct Case {
        std::optional<std::string> name;
        std::string loaded;
    } cases[] = {{std::nullopt, "Second"}, {"Third", "Third"}, {"", ""}};
    for (const Case& c : cases) {
        Runtime rt;
        splashScene& s = Make(rt);
        s.TimeToLoadNext = 1.5f;
        s.NextSceneName = c.name;
        rt.Frame(Runtime::kFrameTime);
        s.StartSequence("NextScene");
        rt.Advance(1.4f);
        EXPECT_TRUE(rt.SceneList().Requests().empty());
        rt.Advance(0.2f);
        EXPECT_EQ(rt.SceneList().Requests(), std::vector<std::string>{c.loaded});
    }
}

TEST_F(SplashSceneTest, TheSceneFileCanSayNullOrAName) {
    Runtime rt;
    auto error = LoadSceneText(rt, R"({"objects": [
        {"name": "A", "components": [{"type": "splashScene", "NextSceneName": null}]},
        {"name": "B", "components": [{"type": "splashScene", "NextSceneName": "Third"}]}]})", "t.json");
    ASSERT_FALSE(error) << *error;
    EXPECT_FALSE(rt.Find("A")->Get<splashScene>()->NextSceneName.has_value());
    EXPECT_EQ(rt.Find("B")->Get<splashScene>()->NextSceneName, "Third");
}

// ---- The executable ----------------------------------------------------------------------

// Runs the game headless for `seconds` with `services` as its services file ("" = the
// project's); returns its log lines and scene lines (--log-scenes), one string per line.
std::vector<std::string> RunGame(const apptest::TempDir& dir, double seconds, const std::string& services) {
    std::string command = "timeout 60 " + std::string(PAWLOUR_BINARY) + " --headless --log-times --log-scenes --seconds " +
                          std::to_string(seconds) + " --settings '" + dir.File("settings.db") + "'";
    if (!services.empty()) command += " --services '" + services + "'";
    command += " > '" + dir.File("out.txt") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir.File("out.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game time written before the first line that contains `text`, or -1.
double TimeOf(const std::vector<std::string>& lines, const std::string& text) {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return std::stod(l);
    return -1;
}

constexpr const char* kMenuAsked = " scene MainMenu";

TEST(SplashGameTest, AFreshMachineGoesOnAfterTwoSecondsWithoutAValue) {
    apptest::TempDir dir;
    auto lines = RunGame(dir, 4, "");
    EXPECT_EQ(TimeOf(lines, "Value is:"), -1);
    EXPECT_NEAR(TimeOf(lines, kMenuAsked), 2.0, 3 * Runtime::kFrameTime);
}

TEST(SplashGameTest, AServerAnswerAndAServerThatNeverAnswers) {
    apptest::TempDir dir;
    nettest::LoopbackServer server;
    server.SetConfig(R"({"EnableGameAds": true})");
    auto answering = RunGame(dir, 4, dir.Write("answers.json", "{\"remote_config_url\": \"" + server.Url("/config") + "\"}"));
    const double value = TimeOf(answering, "Value is: True");
    ASSERT_GE(value, 0);
    EXPECT_NEAR(TimeOf(answering, kMenuAsked) - value, 2.0, 1.5 * Runtime::kFrameTime);

    auto stalled = RunGame(dir, 6, dir.Write("stalls.json", "{\"remote_config_url\": \"" + server.Url("/stall") +
                                                                 "\", \"download_timeout_seconds\": 1}"));
    EXPECT_EQ(TimeOf(stalled, "Value is:"), -1);
    const double menu = TimeOf(stalled, kMenuAsked);
    EXPECT_GT(menu, 3.0 - 1e-6);  // not before the time-out has run out
    EXPECT_LT(menu, 3.0 + 0.5);   // and promptly after it
}

// The game's own lines stay on standard output; the failed fetch is said on standard error.
TEST(SplashGameTest, AFailedFetchIsSaidOnStandardError) {
    apptest::TempDir dir;
    nettest::LoopbackServer server;
    const std::string services = dir.Write("fails.json", "{\"remote_config_url\": \"" + server.Url("/missing") + "\"}");
    auto run = apptest::RunPawlour(dir, "--headless --seconds 1 --services '" + services + "'");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("remote configuration"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("remote configuration: "), std::string::npos) << run.err;
}

TEST(SplashGameTest, ABadServicesFileIsOneLineAndExitCodeTwo) {
    apptest::TempDir dir;
    const std::string bad = dir.Write("bad.json", "{\"remote_config_url\": 1}");
    const std::string command = std::string(PAWLOUR_BINARY) + " --headless --seconds 0.1 --settings '" +
                                dir.File("s.db") + "' --services '" + bad + "' 2> '" + dir.File("err.txt") + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(dir.File("err.txt"));
    std::string line, more;
    std::getline(in, line);
    EXPECT_EQ(line, "pawlour: " + bad + ": key \"remote_config_url\": bad value");
    EXPECT_FALSE(std::getline(in, more));
}

}  // namespace
}  // namespace pawlour
