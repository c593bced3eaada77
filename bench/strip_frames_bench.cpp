// The main menu while its promotion strip fills: ten apps from a loopback server that
// answers each store page after 200 ms. The pages, pictures and decoding all run beside
// the game, so no frame of the menu may take long; this reports the longest one.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/components.h"
#include "platform/file_read.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"

namespace pawlour {
namespace {

// A file of data/; empty when it cannot be read (the test then fails on what it expected).
std::string ReadData(const std::string& relative) {
    std::string why;
    return ReadFileCapped(std::string(PAWLOUR_DATA_DIR) + "/" + relative, kArtFileCap, why).value_or("");
}

int PicturesShown(Runtime& rt) {
    GameObject* strip = rt.Find("PromoStrip");
    if (!strip) return 0;
    int shown = 0;
    for (GameObject* tile : strip->Children())
        for (GameObject* part : tile->Children())
            if (const UIRawImage* img = part->Get<UIRawImage>(); img && img->texture && img->texture->pixels) ++shown;
    return shown;
}

void BM_StripFramesWhileLoading(benchmark::State& state) {
    const std::string cover = ReadData("promotion/covers/kittycafe.png");
    httplib::Server server;
    std::string sheet = "Apps";
    for (int i = 0; i < 10; ++i) sheet += "@app.number" + std::to_string(i) + ";";
    sheet += "@end@";
    server.Get("/sheet", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>" + sheet + "</p></body></html>", "text/html");
    });
    int port = 0;
    server.Get("/store/apps/details", [&](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string id = req.get_param_value("id");
        res.set_content("<html><body><img src=\"http://127.0.0.1:" + std::to_string(port) + "/img/" + id +
                            "\" a=1 b=2 c=3 alt=\"Cover art\"><h1 itemprop=\"name\"><span>" + id +
                            "</span></h1></body></html>",
                        "text/html");
    });
    server.Get(R"(/img/.+)", [&](const httplib::Request&, httplib::Response& res) { res.set_content(cover, "image/png"); });
    port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    LogCapture quiet;
    double longest = 0.0, frames = 0.0;
    for (auto _ : state) {
        Runtime rt;
        std::string error;
        if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        ServiceSettings s;
        s.sheetUrl = "http://127.0.0.1:" + std::to_string(port) + "/sheet";
        s.storeOrigin = "http://127.0.0.1:" + std::to_string(port);
        rt.UseServices(std::make_unique<OutsideServices>(s));
        // The game opens its saved settings at start, before any scene runs: the menu's
        // first frame finds them open, as a child's does.
        (void)rt.Settings();
        rt.SceneList().Load("MainMenu");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Frames at 60 a second of real time, as a window shows them.
        while (PicturesShown(rt) < 9 && std::chrono::steady_clock::now() < deadline) {
            const auto start = std::chrono::steady_clock::now();
            rt.Frame(Runtime::kFrameTime);
            const auto end = std::chrono::steady_clock::now();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(end - start).count());
            frames += 1.0;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
        if (PicturesShown(rt) < 9) state.SkipWithError("the strip did not fill within 30 s");
    }
    server.stop();
    listening.join();
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StripFramesWhileLoading)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pawlour
