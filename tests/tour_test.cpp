// The tour of the whole game: data/demo/tour.replay, played by the executable from the first
// scene of the build, visits every scene in its order through presses only, and each scene
// gets as far as its own completion before the next one loads.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "exe_fixture.h"

namespace pawlour {
namespace {

using apptest::ExeRun;
using apptest::TempDir;

struct Visit {
    const char* scene;
    const char* completion;  // the line (or the start of the line) it writes before it is left; "" none
};

// Scenes without a line of their own are complete when the scene they lead to loads: an
// activity's next button waits off the screen until its completion slides it in, so the
// press where it stands then reaches "Selection" only from a finished activity.
const std::vector<Visit> kTour = {
    {"Splash", ""},  // with no remote address it says nothing and leads on by itself
    {"MainMenu", ""},
    {"Selection", ""},
    {"1bathing", "Call Next Btn"},
    {"Selection", ""},
    {"2spa", "All Tool Done"},
    {"Selection", ""},
    {"3makeup", ""},
    {"Selection", ""},
    {"4dressup", ""},
    {"Selection", ""},
    {"Shapes", "popped::"},
    {"Selection", ""},
    {"MainScene", ""},
    {"GamePlay", ""},
    {"MainScene", ""},
    {"Selection", ""},
    {"MainMenu", ""},
};

// "12.345 rest" → {12.345, "rest"}.
std::pair<double, std::string> Timed(const std::string& line) {
    std::istringstream in(line);
    double t = 0;
    in >> t;
    std::string rest;
    std::getline(in >> std::ws, rest);
    return {t, rest};
}

TEST(TourTest, PlaysEveryScenesCompletionInOrderFromTheFirstSceneToTheMainMenu) {
    TempDir dir;
    const ExeRun run = apptest::RunPawlour(dir, "--headless --log-scenes --log-times --replay " +
                                                    std::string(PAWLOUR_DATA_DIR) + "/demo/tour.replay");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::pair<double, std::string>> loads;
    for (const std::string& line : ExeRun::Lines(run.err)) {
        auto [t, rest] = Timed(line);
        ASSERT_EQ(rest.rfind("scene ", 0), 0u) << line;
        loads.push_back({t, rest.substr(6)});
    }
    ASSERT_EQ(loads.size(), kTour.size()) << run.err;
    const auto lines = ExeRun::Lines(run.out);
    for (size_t i = 0; i < kTour.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + kTour[i].scene);
        EXPECT_EQ(loads[i].second, kTour[i].scene);
        if (!*kTour[i].completion) continue;
        // Log times and load times are both the game's scaled time.
        const double from = loads[i].first, to = i + 1 < loads.size() ? loads[i + 1].first : 1e9;
        bool seen = false;
        for (const std::string& line : lines) {
            auto [t, rest] = Timed(line);
            seen |= t >= from && t < to && rest.rfind(kTour[i].completion, 0) == 0;
        }
        EXPECT_TRUE(seen) << "no \"" << kTour[i].completion << "\" while it ran";
    }
}

// The tour is stitched from the scenes' demos; when one of them changes, tools/make-tour
// must be run again, or the tour presses where that scene no longer expects it.
TEST(TourTest, IsWhatToolsMakeTourMakesFromTheDemosOfToday) {
    TempDir dir;
    const std::string tool = std::string(PAWLOUR_DATA_DIR) + "/../tools/make-tour";
    ASSERT_EQ(std::system(("python3 '" + tool + "' '" + dir.File("tour.replay") + "' >/dev/null").c_str()), 0);
    EXPECT_EQ(apptest::ReadWhole(dir.File("tour.replay")),
              apptest::ReadWhole(std::string(PAWLOUR_DATA_DIR) + "/demo/tour.replay"))
        << "run tools/make-tour";
}

}  // namespace
}  // namespace pawlour
