// The parental gate in front of every outside link, and the URL opener behind it: a link
// opens only after the right answer; a wrong answer, the cancel cross and the back key open
// nothing and store nothing; only http, https and the store's scheme reach the system, as
// one argument, never through a shell.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/main_menu.h"
#include "shell/outside_links.h"
#include "common/parental_gate.h"
#include "shell/start_menu.h"

namespace pawlour {
namespace {

constexpr const char* kStore = "https://store.example/store/apps/details?id=org.pawlour";
constexpr const char* kMore = "https://games.example/more";
constexpr const char* kPolicy = "https://games.example/privacy";

/// The main menu with the links configured and a recording opener.
class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        OutsideLinks::more_games = kMore;
        OutsideLinks::rates_us = kStore;
        OutsideLinks::privacy_policy = kPolicy;
        rt.Settings().SetInt("privacy", 1);
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.SceneList().Load("MainMenu");
        rt.Frame(Runtime::kFrameTime);
        Find("RateusPrompt")->SetActive(false);
        Find("TransLayer")->SetActive(false);
        buttons = rt.FindComponent<MainMenuButtons>();
    }
    void TearDown() override { OutsideLinks::more_games = OutsideLinks::rates_us = OutsideLinks::privacy_policy = ""; }

    /// A press and release at a world point, through the input queue.
    void Tap(Vec2 at) {
        rt.InputQueue().Push({InputEvent::Kind::Down, at});
        rt.Frame(Runtime::kFrameTime);
        rt.InputQueue().Push({InputEvent::Kind::Up, at});
        rt.Frame(Runtime::kFrameTime);
    }
    void Type(int number) {
        for (char d : std::to_string(number)) Tap(ParentalGate::KeyPosition(d - '0'));
    }
    ParentalGate& Gate() {
        rt.Frame(Runtime::kFrameTime);
        EXPECT_NE(ParentalGate::Showing(), nullptr);
        return *ParentalGate::Showing();
    }

    Runtime rt;
    RecordingUrlOpener opener;
    UrlOpenerScope use{opener};
    MainMenuButtons* buttons = nullptr;
};

TEST_F(GateTest, EachLinkOpensItsOwnAddressOnlyAfterTheRightAnswer) {
    struct Link { const char* op; const char* url; };
    for (const Link& l : {Link{"MoreGames", kMore}, Link{"RateUsLink", kStore}, Link{"PrivacyPolicyLink", kPolicy}}) {
        SCOPED_TRACE(l.url);
        opener.opened.clear();
        buttons->Object().SendMessage(l.op);  // as the link's button does
        ParentalGate& gate = Gate();
        EXPECT_TRUE(opener.opened.empty());  // nothing before the answer
        Type(gate.First() * gate.Second());
        EXPECT_EQ(ParentalGate::Showing(), nullptr);
        EXPECT_EQ(opener.opened, std::vector<std::string>{l.url});
    }
    EXPECT_EQ(rt.Settings().GetInt("rateus"), 1);  // the rating link stores once passed
}

// What closes the gate without passing it; "rateus" is the key the rating link would store.
TEST_F(GateTest, WrongAnswerCancelAndBackOpenNothingAndStoreNothing) {
    const std::vector<const char*> ways = {"wrong answer", "cancel", "back key"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        buttons->RateUsLink();
        ParentalGate& gate = Gate();
        const std::string w = way;
        if (w == "wrong answer") Type(gate.First() * gate.Second() + 1);
        if (w == "cancel") Tap(ParentalGate::kCancelPosition);
        if (w == "back key") {
            rt.InputQueue().Push({InputEvent::Kind::Back});
            rt.Frame(Runtime::kFrameTime);
        }
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(ParentalGate::Showing(), nullptr);
        EXPECT_EQ(Find("ParentalGate"), nullptr);
        EXPECT_TRUE(opener.opened.empty());
        EXPECT_FALSE(rt.Settings().HasKey("rateus"));
        // The back key that cancels the gate is the gate's alone: no panel opens with it.
        EXPECT_FALSE(Find("RateUs")->ActiveSelf());
        EXPECT_FALSE(buttons->IsPanel());
    }
}

TEST_F(GateTest, NothingUnderTheGateCanBePressed) {
    buttons->MoreGames();
    Gate();
    Tap({0.9414684f, 0.6f});        // the play button's top, under the panel above the keys
    Tap({6.6f, -3.2f});             // the gift, beside the panel
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "MainMenu");
    EXPECT_NE(ParentalGate::Showing(), nullptr);
    // A second link while the first gate is open is ignored: one gate, one answer.
    ParentalGate* first = ParentalGate::Showing();
    buttons->PrivacyPolicyLink();
    EXPECT_EQ(ParentalGate::Showing(), first);
    Type(first->First() * first->Second());
    EXPECT_EQ(opener.opened, std::vector<std::string>{kMore});
}

TEST_F(GateTest, RatePromptStoresOnlyOnceTheGateIsPassed) {
    auto* prompt = rt.FindComponent<more_game>();
    prompt->Rate();
    Tap(ParentalGate::kCancelPosition);
    EXPECT_FALSE(rt.Settings().HasKey("rateus"));
    prompt->Rate();
    ParentalGate& gate = Gate();
    Type(gate.First() * gate.Second());
    EXPECT_EQ(rt.Settings().GetInt("rateus"), 1);
    EXPECT_EQ(opener.opened, std::vector<std::string>{kStore});
}

// The factors come from the shared generator: every product has two digits, and the
// question says them in words.
TEST(ParentalGateQuestion, FactorsAreDrawnAndWrittenInWords) {
    Runtime rt;
    std::set<int> firsts, seconds;
    for (int i = 0; i < 300; ++i) {
        ThroughParentalGate([] {});
        ParentalGate& gate = *ParentalGate::Showing();
        firsts.insert(gate.First());
        seconds.insert(gate.Second());
        EXPECT_GE(gate.First() * gate.Second(), 10);
        gate.OnClickCancel();
        rt.Frame(Runtime::kFrameTime);
    }
    EXPECT_EQ(firsts, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(seconds, (std::set<int>{4, 5, 6, 7, 8, 9}));
    rt.Rng().Seed(3);
    ThroughParentalGate([] {});
    const ParentalGate& gate = *ParentalGate::Showing();
    const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    EXPECT_EQ(gate.Question(), std::string("What is ") + words[gate.First()] + " times " + words[gate.Second()] + "?");
}

TEST(UrlOpener, OnlyWebAndStoreAddressesAreOpened) {
    struct Case { const char* url; bool opens; const char* logged = nullptr; };  // logged: as the warning shows it
    const std::vector<Case> cases = {
        {"https://games.example/more", true}, {"http://games.example", true}, {"HTTPS://games.example", true},
        {"market://details?id=org.pawlour", true}, {"", false}, {"https://", false}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"intent://scan", false}, {"ftp://games.example", false},
        {"https://games.example/a b", false}, {"https://games.example/\nrm", false, "https://games.example/\\nrm"}, {" https://games.example", false},
    };
    RecordingUrlOpener seen;
    UrlOpenerScope use(seen);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        seen.opened.clear();
        log.Clear();
        OpenLink(c.url);
        EXPECT_EQ(seen.opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string("refused to open: ") + (c.logged ? c.logged : c.url)});
        }
    }
}

// A stand-in xdg-open on PATH, running `body` (a shell script), while the fixture lives.
class StandInOpener : public ::testing::Test {
protected:
    StandInOpener() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const char* oldPath = std::getenv("PATH");
        savedPath = oldPath ? oldPath : "";
        setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    }
    ~StandInOpener() override {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    void Script(const std::string& body) {
        std::ofstream(dir / "xdg-open") << "#!/bin/sh\n" << body;
        std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    // Waits for the stand-in to write `name` (its writes end with a rename, so a file seen is
    // whole); false when it never comes.
    bool Await(const std::string& name) const {
        for (int i = 0; i < 3000 && !std::filesystem::exists(dir / name); ++i) ::usleep(10000);
        return std::filesystem::exists(dir / name);
    }

    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("pawlour-xdg-" + std::to_string(::getpid()));
    std::string savedPath;
};

// The real opener starts xdg-open with the address as its one argument, without a shell: the
// stand-in writes down what it was given.
TEST_F(StandInOpener, SystemOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    const std::string got = File("got");
    Script("printf '%s\\n' \"$#\" \"$1\" > '" + got + ".tmp'\nmv '" + got + ".tmp' '" + got + "'\n");
    // Shell syntax inside a web address stays part of the address.
    const std::string url = "https://games.example/?q=$(touch%20pwned);touch${IFS}pwned&`id`";
    {
        SystemUrlOpener system;
        UrlOpenerScope use(system);
        OpenLink(url);
    }
    ASSERT_TRUE(Await("got"));
    std::ifstream in(got);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

// A browser that takes its time must not hold the game's window on screen at exit, and what
// it prints is not the game's log: the opener goes while its child still runs, and the
// child writes to /dev/null.
TEST_F(StandInOpener, SystemOpenerNeverWaitsForItsChildAndSilencesIt) {
    Script(std::string("o=$(readlink /proc/$$/fd/1); e=$(readlink /proc/$$/fd/2)\n") +
           "printf '%s\\n' \"$o\" \"$e\" > '" + File("out.tmp") + "'\n" +  //
           "echo 'a browser talking'; echo 'a browser complaining' >&2\n" +  //
           "mv '" + File("out.tmp") + "' '" + File("out") + "'\n" +        //
           "i=0; while [ ! -e '" + File("go") + "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n" +
           "touch '" + File("ended") + "'\n");
    {
        SystemUrlOpener system;
        UrlOpenerScope use(system);
        OpenLink("https://games.example/");
        ASSERT_TRUE(Await("out"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "ended")) << "the opener waited for its child";
    std::ofstream(dir / "go").put('\n');
    ASSERT_TRUE(Await("ended"));
    std::ifstream in(File("out"));
    std::string out, err;
    std::getline(in, out);
    std::getline(in, err);
    EXPECT_EQ(out, "/dev/null");
    EXPECT_EQ(err, "/dev/null");
}

}  // namespace
}  // namespace pawlour
