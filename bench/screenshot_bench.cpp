// The screenshot's PNG: a headless run writes one on its first frame, so its writing is part
// of the start (bench/startup.sh measures the whole). The bath's first second, drawn once at
// 1280×720, is written again and again through the queue the game uses: the time of an
// iteration is the whole, until the file is renamed into place; game_thread_ms is the part
// the game's thread spends (copying the pixels, opening the temporary file), the rest is the
// worker's encoding and writing; bytes is the size of the file.
#include <SDL2/SDL.h>
#include "platform/build_tree.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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
    const std::string path = (std::filesystem::temp_directory_path() / "pawlour-bench-shot.png").string();
    PngWriteQueue writes;
    double gameThreadSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!writes.Write(path, *canvas.Surface(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        gameThreadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        writes.Wait();
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    state.counters["game_thread_ms"] =
        benchmark::Counter(gameThreadSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    if (!writes.TakeErrors().empty()) state.SkipWithError("a screenshot was not written");
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
