#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace pawlour {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    o.dataDir = PAWLOUR_DATA_DIR;
    CLI::App app{"Pawlour: a pet-makeover game for children.", "pawlour"};
    app.add_option("--scene", o.scene, "start in scene NAME instead of the first scene of the build");
    app.add_flag("--headless", o.headless, "run without a window, 1/60 s per frame, as fast as possible");
    app.add_option("--seconds", o.seconds, "stop after S seconds of game time")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "seed of the shared random generator");
    app.add_flag("--log-times", o.logTimes, "put the game time before each log line");
    app.add_option("--data", o.dataDir, "the data folder (default: the project's data/)");
    app.add_option("--settings", o.settingsFile, "the settings database file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "pawlour: " << e.what() << '\n';
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace pawlour
