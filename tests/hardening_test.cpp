// The executable against bad input and faults: options it cannot mean, files that are not
// what they should be or far too large, writes that fail, and being stopped by a signal.
// Each ends as one line on standard error and exit code 2, or, for a signal, as a normal end.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "exe_fixture.h"

namespace pawlour {
namespace {

namespace fs = std::filesystem;
using apptest::ExeRun;
using apptest::RunPawlour;
using apptest::TempDir;

// One line on standard error, starting with `start`, and exit code 2.
void ExpectOneErrorLine(const ExeRun& run, const std::string& start) {
    EXPECT_EQ(run.code, 2);
    const auto lines = ExeRun::Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind("pawlour: " + start, 0), 0u) << lines[0];
}

// A display is named but nothing answers there: the game says so and ends, instead of
// playing in a window nobody sees.
TEST(HardeningTest, ADisplayThatDoesNotAnswerEndsWithOneLine) {
    TempDir dir;
    int display = 90;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) ++display;
    // SDL opens D-Bus on its way to the display; under the sanitizers libdbus's buffers,
    // kept until the process ends, are not the game's leak.
    const std::string lsan = "LSAN_OPTIONS=print_suppressions=0:suppressions=" + std::string(PAWLOUR_SOURCE_DIR) +
                             "/tests/lsan-system.supp";
    const auto run = RunPawlour(dir, "", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + lsan + " DISPLAY=:" +
                                             std::to_string(display));
    ExpectOneErrorLine(run, "no window can be opened");
}

TEST(HardeningTest, OptionsThatCannotMeanATimeOrASeedAreRefused) {
    TempDir dir;
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"--seconds nan", "--seconds: a number of seconds"},
        {"--seconds inf", "--seconds: a number of seconds"},
        {"--seconds -1", "--seconds: a number of seconds"},
        {"--seconds 1 --screenshot a.png --at nan", "--at: a number of seconds"},
        {"--seconds 1 --seed -1", "--seed: a whole number from 0 to 18446744073709551615"},
        {"--seconds 1 --seed 18446744073709551616", "--seed: a whole number from 0 to 18446744073709551615"},
        {"--seconds 1 --seed 12x", "--seed: a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ExpectOneErrorLine(RunPawlour(dir, std::string("--headless ") + c.args), c.error);
    }
    EXPECT_EQ(RunPawlour(dir, "--headless --seconds 0.1 --seed 18446744073709551615").code, 0);
}

// A small data folder of one scene, `Tiny`, whose file the cases write.
class BadDataTest : public ::testing::Test {
protected:
    BadDataTest() {
        fs::create_directories(dir.File("data/scenes"));
        dir.Write("data/build.json", R"({"scenes": ["Tiny"]})");
        FreshArt();
    }
    // The art folder with one good picture and no pivot file.
    void FreshArt() {
        fs::remove_all(dir.File("data/art"));
        fs::create_directories(dir.File("data/art"));
        dir.Write("data/art/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    }
    ExeRun Run(const std::string& args = "--headless --seconds 0.1") { return RunPawlour(dir, "--data data " + args); }
    TempDir dir;
};

TEST_F(BadDataTest, ABadSceneOrArtFileIsOneLineThatNamesTheFile) {
    const std::string sprite = R"({"objects": [{"name": "A", "components": [{"type": "SpriteDisplay", "sprite": "dot"}]}]})";
    const struct {
        const char* what;
        std::string scene;
        std::function<void()> extra;
        std::string error;
    } cases[] = {
        {"a number too large for a double", R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", [] {},
         "data/scenes/Tiny.json: malformed JSON: number overflow parsing '1e400'"},
        {"an escaped line break in a key", R"({"objects": [{"name": "A", "posi\ntion": [0, 0]}]})", [] {},
         "data/scenes/Tiny.json: object \"A\": unknown key \"posi\\ntion\""},
        {"a folder in place of the picture", sprite,
         [&] {
             fs::remove(dir.File("data/art/dot.svg"));
             fs::create_directory(dir.File("data/art/dot.svg"));
         },
         "data/scenes/Tiny.json: object \"A\": component \"SpriteDisplay\": field \"sprite\": no sprite \"dot\" "
         "(data/art/dot.svg: cannot be read)"},
        {"a folder in place of its pivot file", sprite, [&] { fs::create_directory(dir.File("data/art/dot.json")); },
         "data/scenes/Tiny.json: object \"A\": component \"SpriteDisplay\": field \"sprite\": no sprite \"dot\" "
         "(data/art/dot.json: cannot be read)"},
        {"a pivot beyond a float", sprite, [&] { dir.Write("data/art/dot.json", R"({"pivot": [1e300, 0]})"); },
         "data/scenes/Tiny.json: object \"A\": component \"SpriteDisplay\": field \"sprite\": no sprite \"dot\" "
         "(data/art/dot.json: expected {\"pivot\": [x, y]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshArt();
        dir.Write("data/scenes/Tiny.json", c.scene);
        c.extra();
        ExpectOneErrorLine(Run(), c.error);
    }
}

// Far too large, far too deep, far too long: refused in one line (how fast, and in how
// little memory, bench/caps measures).
TEST_F(BadDataTest, HugeFilesAreRefusedByTheirSizeBeforeTheyAreRead) {
    {
        // 200 MB of scene file: objects at its start, then a hole the size check never reads.
        std::ofstream(dir.File("data/scenes/Tiny.json")) << R"({"objects": [{"name": "A"},)";
        fs::resize_file(dir.File("data/scenes/Tiny.json"), 200u << 20);
        ExpectOneErrorLine(Run(), "data/scenes/Tiny.json: is larger than the limit of 16 MB (209715200 bytes)");
    }
    {
        // 100,000 nested lists where a position belongs.
        dir.Write("data/scenes/Tiny.json", R"({"objects": [{"name": "A", "position": )" + std::string(100000, '[') +
                                               std::string(100000, ']') + "}]}");
        ExpectOneErrorLine(Run(), "data/scenes/Tiny.json: object \"A\": \"position\": expected [x, y] or [x, y, z]");
    }
    {
        // A 20 MB services file.
        std::ofstream(dir.File("services.json")) << "{";
        fs::resize_file(dir.File("services.json"), 20u << 20);
        ExpectOneErrorLine(RunPawlour(dir, "--headless --seconds 0.1 --services services.json"),
                           "services.json: is larger than the limit of 16 MB (20971520 bytes)");
    }
    {
        // 50,000 objects in a file well under the size cap.
        std::string many = R"({"objects": [)";
        for (int i = 0; i < 50000; ++i) many += R"({"name": "A"},)";
        dir.Write("data/scenes/Tiny.json", many + R"({"name": "B"}]})");
        ExpectOneErrorLine(Run(), "data/scenes/Tiny.json: more than 20000 JSON objects (the limit of a scene file)");
    }
    dir.Write("data/scenes/Tiny.json", R"({"objects": [{"name": "A"}]})");
    {
        // A 10-million-line replay.
        std::ofstream replay(dir.File("long.replay"));
        const std::string line = "0.000 move 1 1\n";
        std::string block;
        for (int i = 0; i < 10000; ++i) block += line;
        for (int i = 0; i < 1000; ++i) replay << block;
    }
    ExpectOneErrorLine(Run("--headless --replay long.replay"), "long.replay: is larger than the limit of 16 MB");
    {
        // More events than a replay may hold, in a file under the size cap.
        std::ofstream replay(dir.File("many.replay"));
        std::string block;
        for (int i = 0; i < 10000; ++i) block += "0 key back\n";
        for (int i = 0; i < 101; ++i) replay << block;
    }
    ExpectOneErrorLine(Run("--headless --replay many.replay"),
                       "many.replay:1000001: more than 1000000 events (the limit of a replay)");
}

// Screenshots, dumps and the record file: written whole or not at all, and a failed write is
// an error, never a silent exit 0.
TEST_F(BadDataTest, FilesTheGameWritesAreWholeOrAnErrorAndNeverEatTheOldOne) {
    dir.Write("data/scenes/Tiny.json", R"({"objects": [{"name": "A"}]})");
    ExpectOneErrorLine(Run("--headless --seconds 1 --screenshot /dev/full --at 0.5"),
                       "/dev/full: cannot be written (No space left on device)");
    ExpectOneErrorLine(Run("--headless --seconds 1 --record /dev/full"),
                       "/dev/full: cannot be written (No space left on device)");

    // A run that fails keeps the replay that was there; one that ends well replaces it.
    const std::string before = "# the replay that was here\n1.000 key back\n";
    dir.Write("game.replay", before);
    dir.Write("bad.replay", "1.000 tap 0 0\n");
    ExpectOneErrorLine(Run("--headless --replay bad.replay --record game.replay"), "bad.replay:1: unknown event");
    ExpectOneErrorLine(Run("--headless --scene Nowhere --record game.replay"), "unknown scene \"Nowhere\"");
    EXPECT_EQ(apptest::ReadWhole(dir.File("game.replay")), before);
    dir.Write("data/scenes/Tiny.json", R"({"objects": [{"name": "A", "components": [{"type": "Nothing"}]}]})");
    ExpectOneErrorLine(Run("--headless --seconds 1 --replay game.replay --record game.replay"),
                       "data/scenes/Tiny.json: object \"A\": unknown component \"Nothing\"");
    EXPECT_EQ(apptest::ReadWhole(dir.File("game.replay")), before);

    dir.Write("data/scenes/Tiny.json", R"({"objects": [{"name": "A"}]})");
    const ExeRun good = Run("--headless --seconds 2 --replay game.replay --record game.replay");
    ASSERT_EQ(good.code, 0) << good.err;
    EXPECT_NE(apptest::ReadWhole(dir.File("game.replay")), before);
    EXPECT_NE(apptest::ReadWhole(dir.File("game.replay")).find("key back"), std::string::npos);
    for (auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path() << " left behind";
}

// SIGTERM in the middle of the bath demo: the game ends as if its window were closed. Every log
// line up to that moment is on standard output, and the record file replays to the same lines.
TEST(HardeningSignalTest, SigtermMidDemoKeepsEveryLogLineAndAWholeRecordFile) {
    TempDir dir;
    fs::create_directories(dir.File("shots"));
    // Screenshots slow the headless run down to a pace a test can catch it at.
    std::vector<std::string> args = {PAWLOUR_BINARY, "--headless", "--scene", "1bathing", "--autoplay",
                                     "--settings", dir.File("settings.db"), "--log-times", "--record",
                                     dir.File("rec.replay")};
    for (int i = 1; i <= 320; ++i) {
        args.push_back("--screenshot");
        args.push_back(dir.File("shots/" + std::to_string(i) + ".png"));
        args.push_back("--at");
        args.push_back(std::to_string(i * 0.25));
    }
    const std::string out = dir.File("out.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr)) std::_Exit(127);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    // Stopped once the shampoo has been poured: the demo is far from its end.
    const auto start = std::chrono::steady_clock::now();
    while (apptest::ReadWhole(out).find("hit is::ShampooBtl") == std::string::npos &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string stopped = apptest::ReadWhole(out);
    ASSERT_NE(stopped.find("hit is::ShampooBtl"), std::string::npos) << stopped;
    EXPECT_EQ(stopped.find("Call Next Btn"), std::string::npos) << "the demo ran to its end before the signal";
    ASSERT_EQ(stopped.back(), '\n');

    const ExeRun replayed = RunPawlour(dir, "--headless --scene 1bathing --log-times --replay rec.replay");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out.substr(0, stopped.size()), stopped);
}

// A closed terminal (SIGHUP) and a log pipe whose reader went (the write's EPIPE, SIGPIPE
// ignored) stop the game as SIGTERM does: a normal end, a whole record file, no temporary
// file left beside it.
TEST(HardeningSignalTest, HangupAndAClosedLogPipeEndTheGameWithItsRecordFile) {
    const struct {
        const char* name;
        bool hangup;  ///< true: SIGHUP; false: the log pipe's reader closes it
    } cases[] = {{"SIGHUP", true}, {"closed log pipe", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir.File("shots"));
        std::vector<std::string> args = {PAWLOUR_BINARY, "--headless", "--scene", "1bathing", "--autoplay",
                                         "--settings", dir.File("settings.db"), "--record", dir.File("rec.replay")};
        for (int i = 1; i <= 320; ++i) {
            args.push_back("--screenshot");
            args.push_back(dir.File("shots/" + std::to_string(i) + ".png"));
            args.push_back("--at");
            args.push_back(std::to_string(i * 0.25));
        }
        int log[2];
        ASSERT_EQ(::pipe(log), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(log[1], STDOUT_FILENO);
            ::close(log[0]);
            ::close(log[1]);
            if (!std::freopen("/dev/null", "w", stderr)) std::_Exit(127);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        ::close(log[1]);
        char first = 0;
        ASSERT_EQ(::read(log[0], &first, 1), 1) << "the game wrote no line";
        if (c.hangup) {
            ::kill(child, SIGHUP);
            char drain[4096];
            while (::read(log[0], drain, sizeof drain) > 0) {
            }
        }
        ::close(log[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(fs::exists(dir.File("shots/320.png"))) << "the demo ran to its end before it was stopped";
        EXPECT_NE(apptest::ReadWhole(dir.File("rec.replay")), "");
        for (auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path() << " left behind";
    }
}

}  // namespace
}  // namespace pawlour
