#include "app/game.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"

namespace pawlour {
namespace {

void InstallLogSink(const Runtime& rt, bool withTimes) {
    Log::SetSink([&rt, withTimes](LogLevel, std::string_view line) {
        if (withTimes) {
            std::ostringstream t;
            t << std::fixed << std::setprecision(3) << rt.Time().time << ' ';
            std::cout << t.str();
        }
        std::cout << line << '\n';
    });
}

}  // namespace

int RunGame(const Options& options) {
    Runtime rt;
    if (options.seed) rt.Rng().Seed(*options.seed);
    // Before the first scene: the splash scene may wipe the store.
    rt.UseSettings(SettingsStore::OpenFile(options.settingsFile.empty() ? DefaultSettingsPath()
                                                                         : options.settingsFile));
    std::string error;
    if (!SetUpScenes(rt, options.dataDir, error)) {
        std::cerr << "pawlour: " << error << '\n';
        return 2;
    }
    const auto& build = rt.SceneList().Build();
    const std::string first = options.scene.empty() ? build.front() : options.scene;
    if (std::find(build.begin(), build.end(), first) == build.end()) {
        std::cerr << "pawlour: unknown scene \"" << first << "\" (the build has:";
        for (auto& n : build) std::cerr << ' ' << n;
        std::cerr << ")\n";
        return 2;
    }
    InstallLogSink(rt, options.logTimes);
    rt.SceneList().Load(first);
    const double limit = options.seconds.value_or(-1.0);
    while (limit < 0.0 || rt.Time().time + 1e-9 < limit) {
        rt.Frame(Runtime::kFrameTime);
        if (rt.SceneList().LastError()) {
            Log::SetSink({});
            std::cerr << "pawlour: " << *rt.SceneList().LastError() << '\n';
            return 2;
        }
    }
    Log::SetSink({});
    std::cout.flush();
    return 0;
}

}  // namespace pawlour
