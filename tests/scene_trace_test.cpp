// --log-scenes: "scene NAME" on standard error at each load, standard output untouched.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pawlour {
namespace {

// Runs the game headless on the bath twice through the shell, without and with --log-scenes,
// catches both output streams in temporary files, and checks that the trace adds its line to
// standard error while standard output stays identical.
struct GameRun {
    int status = -1;
    std::string out, err;
};

GameRun RunBath(const std::string& extra) {
    const std::string base = ::testing::TempDir() + "scene-trace-" + std::to_string(::getpid());
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + base +
                                ".db' --headless --scene 1bathing --autoplay --seconds 80 --log-times" + extra +
                                " >'" + base + ".out' 2>'" + base + ".err'";
    GameRun r;
    r.status = std::system(command.c_str());
    // Reads a whole file and then deletes it, so the second run, which uses the same paths, starts
    // without leftovers.
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        std::remove(path.c_str());
        return s.str();
    };
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    // Both runs share this settings path, so removing it keeps the first from influencing the
    // second.
    std::remove((base + ".db").c_str());
    return r;
}

TEST(SceneTraceTest, LogScenesTracesTheLoadOnStandardErrorOnly) {
    const GameRun plain = RunBath("");
    const GameRun traced = RunBath(" --log-scenes");
    ASSERT_TRUE(WIFEXITED(traced.status));
    EXPECT_EQ(WEXITSTATUS(traced.status), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(traced.err.rfind("0.017 scene 1bathing\n", 0), 0u) << traced.err;
    EXPECT_EQ(plain.err.find("scene 1bathing"), std::string::npos);
    EXPECT_FALSE(traced.out.empty());
    EXPECT_EQ(traced.out, plain.out);
}

}  // namespace
}  // namespace pawlour
