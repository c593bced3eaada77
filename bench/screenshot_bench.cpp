// The screenshot's PNG: a headless run writes one on its first frame, so its encoding is
// part of the start (bench/startup.sh measures the whole). The bath's first second, drawn
// once at 1280×720, is encoded again and again; bytes is the size of the file.
#include <SDL2/SDL.h>
#include "platform/build_tree.h"
#include <benchmark/benchmark.h>

#include <string>

#include "app/png_writer.h"
#include "app/screenshot.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

void BM_ScreenshotPng(benchmark::State& state) {
    Runtime rt;
    std::string error;
    if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error) || !rt.SceneList().Load("1bathing")) {
        state.SkipWithError(("no bath scene: " + error).c_str());
        return;
    }
    rt.Advance(1.f);
    OffscreenCanvas canvas;
    canvas.Draw(rt);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string png = EncodePng(*canvas.Surface());
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
