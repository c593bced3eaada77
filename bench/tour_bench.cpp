// Frame cost of the whole game with drawing: a replay (the tour of every scene, unless
// PAWLOUR_TOUR_REPLAY names another) played from the first scene, each frame run and then
// drawn by the software renderer at 1280×720 as the window draws it (Painter::LookAhead; only
// a frame whose picture changed, over the kept picture of what stands still).
// Scene switches are frames like the others: the longest frame is the one a child would
// see stall. bench/tour-frames runs it and adds the peak memory.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/painter.h"
#include "app/screenshot.h"

namespace pawlour {
namespace {

void BM_TourFramesWithDrawing(benchmark::State& state) {
    const char* given = std::getenv("PAWLOUR_TOUR_REPLAY");
    const std::string replay = given ? given : std::string(PAWLOUR_DATA_DIR) + "/demo/tour.replay";
    std::string folder = (std::filesystem::temp_directory_path() / "pawlour-tour-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string settings = folder + "/settings.db";
    for (auto _ : state) {
        std::vector<std::string> args = {"pawlour", "--headless", "--data", PAWLOUR_DATA_DIR,
                                         "--settings", settings, "--replay", replay};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        int code = 0;
        auto options = ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
        std::ostringstream log;
        std::string error;
        auto session = options ? GameSession::Start(*options, log, error) : nullptr;
        if (!session) {
            state.SkipWithError(("the tour does not start: " + error).c_str());
            break;
        }
        // Drawn as the window draws: the art of the scenes that may come is made ahead.
        OffscreenCanvas canvas;
        canvas.GetPainter().LookAhead(PAWLOUR_DATA_DIR);
        std::vector<double> ms;
        int kept = 0;  // frames that kept the picture before while their art was made
        int drawn = 0;  // frames that changed the picture
        while (!session->Finished()) {
            const auto start = std::chrono::steady_clock::now();
            if (!session->RunFrame(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            if (canvas.DrawIfChanged(session->Rt())) ++drawn;
            if (canvas.GetPainter().WaitedForArt()) ++kept;
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        if (ms.empty()) break;
        std::sort(ms.begin(), ms.end());
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["kept_frames"] = kept;
        state.counters["drawn_frames"] = drawn;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["max_ms"] = ms.back();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TourFramesWithDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
