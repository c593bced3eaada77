// Replay files: reading, writing, and a game recorded in a window played back headless.
#include <SDL2/SDL.h>
#include "tests/build_tree_paths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app/game.h"
#include "app/replay.h"
#include "app/view.h"
#include "app/window.h"
#include "app_fixture.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "common/parental_gate.h"

namespace pawlour {

// Writes a log line for every press, drag step count and release its object gets, and for
// the back key, with the frame number, so two games can be compared line by line.
class AppInputJournal : public Component {
    PAWLOUR_COMPONENT(AppInputJournal)
public:
    // Runs on over the object's whole life and is not cleared at a release, so a second drag would
    // report the sum of both.
    int drags = 0;
    void OnPointerDown() override { Note("pressed"); }
    // Steps are counted, not logged one by one; a step lost in playback still shows in the number
    // on the release line.
    void OnPointerDrag() override { ++drags; }
    void OnPointerUp() override { Note("released after " + std::to_string(drags) + " drag steps"); }
    // The back key belongs to no object, so every object with this component logs it: one release
    // of the key gives three lines in the scene below.
    void Update() override {
        if (Object().Owner().InputQueue().BackReleased()) Note("back");
    }

private:
    void Note(const std::string& what) {
        const Runtime& rt = Object().Owner();
        const Vec2 p = const_cast<Runtime&>(rt).InputQueue().PointerWorld();
        std::ostringstream line;
        // Nine significant digits tell any two different floats apart, so comparing the log text
        // also compares the positions exactly.
        line.precision(9);
        line << Object().Name() << " " << what << " in frame " << rt.Time().frameCount << " at " << p.x << " " << p.y;
        Log::Info(line.str());
    }
};
PAWLOUR_REGISTER(AppInputJournal, c) { (void)c; }

namespace {

using Kind = InputEvent::Kind;

// Seven lines give four events: the comment line, the empty one and the one of blanks yield none.
// The first event also carries a trailing comment and a Windows line ending, and the back key has
// no position.
TEST(ReplayFileTest, ReadsEventsCommentsAndBlankLines) {
    std::istringstream in(
        "# a demo\n"
        "\n"
        "0.5 down -3.6 3.6   # the shower valve\r\n"
        "0.517 move -3.5 3.4\n"
        "   \t\n"
        "0.6 up -3.5 3.4\n"
        "2 key back\n");
    std::string error;
    auto events = ParseReplay(in, "demo.replay", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 4u);
    EXPECT_EQ((*events)[0].time, 0.5);
    EXPECT_EQ((*events)[0].event.kind, Kind::Down);
    EXPECT_EQ((*events)[0].event.world, Vec2(-3.6f, 3.6f));
    EXPECT_EQ((*events)[1].event.kind, Kind::Move);
    EXPECT_EQ((*events)[2].event.kind, Kind::Up);
    EXPECT_EQ((*events)[3].event.kind, Kind::Back);
    EXPECT_EQ((*events)[3].time, 2.0);
}

TEST(ReplayFileTest, ABadLineIsAnErrorNamingTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 down 1 2\nwhen down 1 2\n", "x.replay:2: a time in seconds (0 or more) comes first"},
        {"-1 down 1 2\n", "x.replay:1: a time in seconds (0 or more) comes first"},
        {"nan down 1 2\n", "x.replay:1: a time in seconds (0 or more) comes first"},
        {"# fine\n1 tap 1 2\n", "x.replay:2: unknown event \"tap\" (down, move, up or key)"},
        {"1 down 1\n", "x.replay:1: expected \"down X Y\", \"move X Y\", \"up X Y\" or \"key back\" after the time"},
        {"1 down 1 2 3\n", "x.replay:1: expected \"down X Y\", \"move X Y\", \"up X Y\" or \"key back\" after the time"},
        {"1 down one 2\n", "x.replay:1: X and Y must be numbers (world units)"},
        {"1 down 1 inf\n", "x.replay:1: X and Y must be numbers (world units)"},
        {"1 key home\n", "x.replay:1: the only key is \"back\""},
        {"2 down 1 2\n\n1 up 1 2\n", "x.replay:3: the time goes back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(ParseReplay(in, "x.replay", error));
        EXPECT_EQ(error, c.error);
    }
}

// Positions must survive the text exactly, from 1e-7 to -123456.79, or a playback could hit
// something else than the recording did. Times may move by up to half a millisecond. The events
// are in rising order because the parser refuses a time that goes back.
TEST(ReplayFileTest, WrittenEventsReadBackExactly) {
    const TimedEvent events[] = {
        {1.0 / 60, {Kind::Down, {-3.6041667f, 0.1f}}},
        {10.633, {Kind::Move, {1e-7f, -123456.79f}}},
        {75.1, {Kind::Up, {5.52f, 2.81f}}},
        {80.0, {Kind::Back, {0.f, 0.f}}},
    };
    std::string text;
    for (const TimedEvent& e : events) text += FormatEvent(e) + "\n";
    std::istringstream in(text);
    std::string error;
    auto back = ParseReplay(in, "round-trip", error);
    ASSERT_TRUE(back) << error;
    // Stops here on a different count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(back->size(), std::size(events));
    for (size_t i = 0; i < back->size(); ++i) {
        EXPECT_EQ((*back)[i].event.kind, events[i].event.kind);
        EXPECT_EQ((*back)[i].event.world, events[i].event.world) << FormatEvent(events[i]);
        EXPECT_NEAR((*back)[i].time, events[i].time, 0.0005);
    }
}

// The largest seed is 2^64 - 1, and -1 must not wrap round to it. A first line that is no proper
// seed is still a valid comment, so parsing succeeds in every case.
TEST(ReplayFileTest, AFirstLineMayRecordTheSeed) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> seed;
    } cases[] = {
        {"# seed 7\n1 down 0 0\n", 7u},
        {"#   seed   18446744073709551615\r\n", 18446744073709551615u},
        {"# Pawlour replay\n# seed 7\n", std::nullopt},  // only the first line says it
        {"# seed -1\n", std::nullopt},
        {"# seed 7 8\n", std::nullopt},
        {"1 down 0 0\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::string error;
        // Starts as 99 so that the cases without a seed prove the parser clears the value and does
        // not merely leave it alone.
        std::optional<std::uint64_t> seed = 99u;
        ASSERT_TRUE(ParseReplay(in, "s", error, &seed)) << error;
        EXPECT_EQ(seed, c.seed);
    }
}

// An event is handed out once, by the first call whose time reaches it with a millisecond's grace.
// At frame 2, 0.035 is 1.7 ms ahead and waits; frame 3, at 0.05, then takes it together with the
// release.
TEST(ReplayFileTest, EventsGoToTheFrameWhoseTimeReachesThem) {
    std::istringstream in("0.0167 down 0 0\n0.033 move 1 0\n0.035 move 2 0\n0.05 up 2 0\n");
    std::string error;
    ReplayFeed feed(*ParseReplay(in, "f", error));
    EXPECT_EQ(feed.TakeDue(1.0 / 60).size(), 1u);  // frame 1, at 0.01667: 0.0167 is within a millisecond
    EXPECT_EQ(feed.TakeDue(2.0 / 60).size(), 1u);  // frame 2, at 0.0333: 0.035 is not yet due
    EXPECT_EQ(feed.TakeDue(3.0 / 60).size(), 2u);
    EXPECT_TRUE(feed.Done());
    EXPECT_TRUE(feed.TakeDue(100.0).empty());
}

// ---- A recorded game plays back the same -------------------------------------------------------

constexpr const char* kJournalScene = "AppJournalScene";

// The boxes are 2 units wide, so the duck covers x from -5 to -3 and y from -3 to -1, and the
// towel x from 3 to 5 and y from 1 to 3. The recorded presses below must fall inside them. The
// listener has no box, so the pointer cannot hit it.
std::optional<std::string> BuildJournalScene(Runtime& rt) {
    auto tool = [&](const char* name, Vec2 at) {
        GameObject& o = rt.Create(name);
        o.SetPosition({at.x, at.y, 0.f});
        o.Add<BoxCollider>().size = {2.f, 2.f, 1.f};
        o.Add<AppInputJournal>();
    };
    tool("Duck", {-4.f, -2.f});
    tool("Towel", {4.f, 2.f});
    rt.Create("Listener").Add<AppInputJournal>();  // hears the back key
    return std::nullopt;
}

// Gives each test its own data folder whose build.json lists the journal scene alone, with the
// settings file kept there too. Tests change a copy of the options, so one start does not affect
// the next.
class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCodeScene(kJournalScene, BuildJournalScene);
        dir.Write("build.json", std::string("{\"scenes\": [\"") + kJournalScene + "\"]}");
        options.dataDir = dir.Path();
        options.settingsFile = dir.File("settings.db");
        // Two seconds are 120 frames of 1/60 s, which leaves room for the last recorded input at
        // frame 100.
        options.seconds = 2.0;
    }
    apptest::TempDir dir;
    Options options;
};

TEST_F(RecordReplayTest, AGameRecordedInAWindowReplaysHeadlessWithTheSameLogLines) {
    // Must come before the video subsystem starts, because SDL reads the driver's name from the
    // environment at that moment.
    apptest::UseDummyDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    // Declared outside the block because the window and the session end with the block, while the
    // log text is needed for the comparisons after it.
    std::string recorded;
    {
        Options o = options;
        o.recordFile = dir.File("game.replay");
        std::ostringstream log;
        std::string error;
        auto session = GameSession::Start(o, log, error);
        ASSERT_TRUE(session) << error;
        auto window = Window::Open(error);
        ASSERT_TRUE(window) << error;
        // The real size is asked for, since a driver need not grant the size requested; the map
        // must match it for the pixels below to hit their targets.
        int w = 0, h = 0;
        SDL_GetWindowSize(window->Handle(), &w, &h);
        const ScreenMap map(CameraView{}, float(w), float(h));
        // Cutting to whole pixels moves a position by up to one pixel. That does no harm: the game
        // logs the world position made from the pixel, and the playback is compared with that, not
        // with the numbers written here.
        auto pixel = [&](Vec2 world) {
            const Vec2 p = map.ToPixel(world);
            return std::pair{static_cast<int>(p.x), static_cast<int>(p.y)};
        };
        // SDL copies the event into its queue, so a local one is enough.
        auto button = [&](Uint32 type, Vec2 world) {
            SDL_Event e{};
            e.type = type;
            std::tie(e.button.x, e.button.y) = pixel(world);
            e.button.button = SDL_BUTTON_LEFT;
            SDL_PushEvent(&e);
        };
        auto motion = [&](Vec2 world) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            std::tie(e.motion.x, e.motion.y) = pixel(world);
            SDL_PushEvent(&e);
        };
        // A child's game: drag the duck over, tap the towel, press back.
        for (int frame = 1; !session->Finished(); ++frame) {
            if (frame == 10) button(SDL_MOUSEBUTTONDOWN, {-4.3f, -2.2f});
            // Moves go out in frames 11 to 39, which makes 29 drag steps. The release in frame 40
            // is at the place of a 30th step, (-0.4, -0.7), outside the duck's box; the duck must
            // still get it because the press began there.
            if (frame > 10 && frame < 40) motion({-4.3f + 0.13f * float(frame - 10), -2.2f + 0.05f * float(frame - 10)});
            if (frame == 40) button(SDL_MOUSEBUTTONUP, {-0.4f, -0.7f});
            if (frame == 70) button(SDL_MOUSEBUTTONDOWN, {3.7f, 2.5f});
            if (frame == 71) button(SDL_MOUSEBUTTONUP, {3.7f, 2.5f});
            if (frame == 99 || frame == 100) {  // the back key acts when it is let go
                SDL_Event e{};
                e.type = frame == 99 ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&e);
            }
            // Events are handled before the frame runs, so input sent in pass 10 of the loop is
            // logged as frame 10. Running the frame first would shift every line by one.
            ASSERT_TRUE(window->HandleEvents(session->Rt(), [&](const InputEvent& ev) { session->Push(ev); }));
            ASSERT_TRUE(session->RunFrame(error)) << error;
            window->Present(session->Rt());
        }
        // Presenting is what carries the game's wish to SDL's cursor. SDL_QUERY asks for the
        // cursor's state without changing it.
        session->Rt().InputQueue().cursorVisible = false;
        window->Present(session->Rt());
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        ASSERT_TRUE(session->Finish(error)) << error;  // the record file takes its name
        recorded = log.str();
    }
    // The window is gone by now; the video subsystem must not shut down while it is still open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // These checks keep the comparison below from passing on two logs that are equal but empty.
    EXPECT_NE(recorded.find("Duck pressed in frame 10"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("Duck released after 29 drag steps in frame 40"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("Towel pressed in frame 70"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("Listener back in frame 100"), std::string::npos) << recorded;

    // Played back headless, by --replay and by --autoplay from the scene's demo file.
    std::filesystem::create_directories(dir.File("demo"));
    // Autoplay looks for its events under the scene's name in the data folder's demo directory, so
    // the same recording serves both ways of playing.
    std::filesystem::copy_file(dir.File("game.replay"), dir.File(std::string("demo/") + kJournalScene + ".replay"));
    for (bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay ? "--autoplay" : "--replay");
        Options o = options;
        o.headless = true;
        if (autoplay) {
            o.autoplay = true;
        } else {
            o.replayFile = dir.File("game.replay");
        }
        std::ostringstream log;
        std::string error;
        auto session = GameSession::Start(o, log, error);
        ASSERT_TRUE(session) << error;
        while (!session->Finished()) ASSERT_TRUE(session->RunFrame(error)) << error;
        // With no window there are no pixels to translate, so positions and times come from the
        // file alone. The whole text must match, including frame numbers and all nine digits of
        // the positions.
        EXPECT_EQ(log.str(), recorded);
    }
}

// The seed: --seed, else the one a replay recorded, else the default for a demo, else the
// system's entropy, so two starts without --seed ask the parental gate's question of two
// different seeds.
TEST_F(RecordReplayTest, TheSeedComesFromTheOptionsTheReplayOrTheSystem) {
    dir.Write("seeded.replay", "# seed 7\n0.5 down 0 0\n");
    dir.Write("unseeded.replay", "0.5 down 0 0\n");
    std::filesystem::create_directories(dir.File("demo"));
    dir.Write(std::string("demo/") + kJournalScene + ".replay", "0.5 down 0 0\n");
    // Starts a session without running a frame, as the seed is settled at the start. EXPECT is
    // used because ASSERT cannot return from a function that gives back a value; a failed start
    // then yields 0.
    auto seedOf = [&](std::optional<std::uint64_t> seed, std::string replay, bool autoplay) {
        Options o = options;
        o.headless = true;
        o.seed = seed;
        o.replayFile = std::move(replay);
        o.autoplay = autoplay;
        std::ostringstream log;
        std::string error;
        auto session = GameSession::Start(o, log, error);
        EXPECT_TRUE(session) << error;
        return session ? session->Seed() : 0u;
    };
    EXPECT_EQ(seedOf(9u, "", false), 9u);
    // Both sources are present here and the option wins over the 7 in the file.
    EXPECT_EQ(seedOf(9u, dir.File("seeded.replay"), false), 9u);
    EXPECT_EQ(seedOf(std::nullopt, dir.File("seeded.replay"), false), 7u);
    // The demo file records no seed, and a demo then takes the fixed default, so it plays the same
    // every time.
    EXPECT_EQ(seedOf(std::nullopt, "", true), Random::kDefaultSeed);
    const std::uint64_t first = seedOf(std::nullopt, "", false);
    EXPECT_NE(first, seedOf(std::nullopt, "", false));
    // A replay given by name differs from a demo: without a recorded seed it gets a new one, not
    // the default.
    EXPECT_NE(first, seedOf(std::nullopt, dir.File("unseeded.replay"), false));
}

// What a child sees: the gate's first question is not the same on every start.
TEST_F(RecordReplayTest, StartsWithoutASeedAskTheGatesFirstQuestionOfTheirOwn) {
    // The session reads its data from the temporary folder, so the game's texts have to be copied
    // in beside build.json.
    std::filesystem::copy(std::string(PAWLOUR_DATA_DIR) + "/texts", dir.File("texts"));
    // A set keeps equal questions once, so its size is the number of different ones.
    std::set<std::string> asked;
    for (int start = 0; start < 8; ++start) {
        Options o = options;
        o.headless = true;
        std::ostringstream log;
        std::string error;
        auto session = GameSession::Start(o, log, error);
        ASSERT_TRUE(session) << error;
        ASSERT_TRUE(session->RunFrame(error)) << error;
        // The action behind the gate is empty because the test needs just the question; nobody
        // answers it.
        ThroughParentalGate([] {});
        ASSERT_NE(ParentalGate::Showing(), nullptr);
        asked.insert(ParentalGate::Showing()->Question());
    }
    // 42 questions: eight starts on one of them would happen once in 10^11.
    EXPECT_GT(asked.size(), 1u);
}

TEST_F(RecordReplayTest, BadReplaysAndRecordFilesStopTheGameWithOneLine) {
    dir.Write("bad.replay", "0.5 down 1 2\n0.6 hop 1 2\n");
    // All of these must fail at the start, before a frame is played. The folder is a case of its
    // own because opening a folder for reading can succeed on Linux, and only the read then fails.
    struct Case {
        const char* what;
        std::string replay, record;
        bool autoplay;
        std::string error;
    } cases[] = {
        {"bad line", dir.File("bad.replay"), "", false, dir.File("bad.replay") + ":2: unknown event \"hop\" (down, move, up or key)"},
        {"missing file", dir.File("none.replay"), "", false, dir.File("none.replay") + ": cannot be read"},
        {"a folder", dir.Path(), "", false, dir.Path() + ": cannot be read"},
        {"no demo for the scene", "", "", true, std::string("no demo for ") + kJournalScene},
        {"record into a missing folder", "", dir.File("no/such/dir/x.replay"), false,
         dir.File("no/such/dir/x.replay") + ": cannot be written (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o = options;
        o.headless = true;
        o.replayFile = c.replay;
        o.recordFile = c.record;
        o.autoplay = c.autoplay;
        std::ostringstream log;
        std::string error;
        // The error is compared whole, so it must hold the path as given and nothing after the
        // message.
        EXPECT_FALSE(GameSession::Start(o, log, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ExecutableReplayTest, ABadReplayExitsWithCodeTwoAndTheLine) {
    apptest::TempDir dir;
    dir.Write("bad.replay", "# ok\n1 down 0 0\n1.5 down 0\n");
    // Output and errors go to separate files, so the error text can be checked without the game's
    // log lines mixed in.
    const std::string command = std::string(PAWLOUR_BINARY) + " --headless --seconds 1 --settings " +
                                dir.File("s.db") + " --replay " + dir.File("bad.replay") + " >" + dir.File("out") +
                                " 2>" + dir.File("err");
    // The result is a wait status, not the exit code: WIFEXITED first rules out death by a signal,
    // and WEXITSTATUS then takes the code out. A program the shell cannot find would give 127, not
    // 2.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir.File("err"));
    std::string line, rest;
    std::getline(err, line);
    // Expected to find nothing and leave the string empty, which shows that the message took a
    // single line.
    std::getline(err, rest);
    EXPECT_EQ(line, "pawlour: " + dir.File("bad.replay") +
                        ":3: expected \"down X Y\", \"move X Y\", \"up X Y\" or \"key back\" after the time");
    EXPECT_TRUE(rest.empty());
}

}  // namespace
}  // namespace pawlour
