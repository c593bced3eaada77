/*
 * Turns the arguments into one Options, or into an exit code when the game should not run. Checks
 * on single values run while parsing; the rules that span options, such as pairing outputs with
 * times, follow inside the same try block, so a refusal there also ends in one line and code 2.
 * The data folder is looked up last, and the path found replaces the text given. An empty result
 * with code 0 means help or the version was printed.
 */
#include "app/options.h"

#include "app/data_folder.h"
#include "shell/play_time.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

namespace pawlour {
namespace {

std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

// Seconds of game time: a finite number, 0 or more ("nan" would make a run that never ends).
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
        double value = 0.0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character it cannot use, so "5s" reads as 5 with ptr short
        // of end and is refused; empty text fails through ec. It also reads "inf" and "nan" as
        // numbers, which isfinite turns away.
        if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0)
            return "a number of seconds, 0 or more, is needed, not \"" + text + "\"";
        return "";
    },
    "SECONDS");

// A seed is a whole number from 0 to 18446744073709551615; anything else is refused rather
// than wrapped or clamped, so one seed always means one game.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // For an unsigned type from_chars takes no minus sign, so "-1" fails; "1.5" stops at the
        // point, and 18446744073709551616, one past the largest value, sets ec to out of range.
        if (text.empty() || ec != std::errc() || ptr != end)
            return "a whole number from 0 to 18446744073709551615 is needed, not \"" + text + "\"";
        return "";
    },
    "N");

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{"Pawlour: a pet-makeover game for children.", "pawlour"};
    app.set_version_flag("--version", "pawlour " PAWLOUR_VERSION, "print the game's version and exit");
    app.add_option("--scene", o.scene, "start in scene NAME instead of the first scene of the build");
    app.add_flag("--headless", o.headless, "run without a window, 1/60 s per frame, as fast as possible");
    // The optional stays empty when the option is absent, so no limit differs from --seconds 0;
    // --seed likewise tells seed 0 from no seed.
    app.add_option("--seconds", o.seconds, "stop after S seconds of game time")->check(kSeconds);
    app.add_option("--seed", o.seed, "seed of the shared random generator")->check(kSeed);
    app.add_flag("--log-times", o.logTimes, "put the game time before each log line");
    app.add_flag("--log-scenes", o.logScenes, "write \"scene NAME\" on standard error at each scene load");
    app.add_option("--data", o.dataDir,
                   "the data folder (default: share/pawlour beside the executable's folder, the build tree's "
                   "data/ when run from it, else pawlour/ in $XDG_DATA_DIRS)");
    app.add_option("--settings", o.settingsFile, "the settings database file");
    app.add_option("--services", o.servicesFile,
                   "the services file: outside addresses, ids, simulated adverts (default: DATA/services.json)");
    std::vector<std::string> shotFiles;
    std::vector<std::string> dumpFiles;
    std::vector<double> shotTimes;
    // allow_extra_args(false) limits each use of the option to one value; a vector option would
    // otherwise also take the free words after it, and files would no longer match uses one to
    // one.
    auto* screenshot =
        app.add_option("--screenshot", shotFiles, "write a PNG of the frame at the time of the matching --at (repeatable)")
            ->allow_extra_args(false);
    auto* dump = app.add_option("--dump", dumpFiles,
                                "write the scene's state as JSON at the time of the matching --at (repeatable)")
                     ->allow_extra_args(false);
    app.add_option("--at", shotTimes, "game time S in seconds of the matching --screenshot or --dump")
        ->allow_extra_args(false)
        ->check(kSeconds);
    auto* replay = app.add_option("--replay", o.replayFile, "play the pointer and key events of a replay file");
    auto* autoplay = app.add_flag("--autoplay", o.autoplay, "play the demo replay of the starting scene");
    replay->excludes(autoplay);
    app.add_option("--photos", o.photosDir,
                   "keep the camera button's photos in DIR (a window keeps them in the pictures folder, "
                   "a headless run nowhere without it)");
    app.add_option("--lang", o.lang,
                   "the language of the texts a grown-up reads (data/texts/L.json; default: the system's in a "
                   "window, English headless)");
    std::string now;
    auto* nowOption = app.add_option("--now", now, "fix the wall clock's start at YYYY-MM-DDTHH:MM (local time)")
                          ->check([](const std::string& text) {
                              return ParseLocalMinute(text) ? std::string() : "not a time YYYY-MM-DDTHH:MM: " + text;
                          });
    app.add_option("--record", o.recordFile, "write the pointer and key events the game receives to a replay file");
    // The range is checked only on a value that is given, so the default 0, every frame, cannot be
    // asked for by number.
    app.add_option("--fps", o.fps, "in a window, present at most N pictures a second (the game still runs 60 frames)")
        ->check(CLI::Range(1, 240));
    app.add_flag("--log-presents", o.logPresents,
                 "at the end, write on standard error how many frames ran and how many pictures were presented");
    try {
        app.parse(argc, argv);
        if (nowOption->count()) o.now = ParseLocalMinute(now);
        if (shotFiles.size() + dumpFiles.size() != shotTimes.size())
            throw CLI::ValidationError("--screenshot, --dump and --at",
                                       "come in pairs: one --at S for each --screenshot FILE or --dump FILE");
        // The n-th --at belongs to the n-th output option, screenshot or dump, in the order given.
        size_t shot = 0, dumped = 0, at = 0;
        // With --at 1 --at 2 --dump b.json --screenshot a.png, the --at entries are skipped,
        // b.json takes time 1 and a.png time 2. The size check above keeps `at` within shotTimes.
        for (const CLI::Option* given : app.parse_order()) {
            if (given != screenshot && given != dump) continue;
            const double when = shotTimes[at++];
            // A time equal to --seconds passes, and 1e-9 absorbs rounding; --at 2.5 with --seconds
            // 2 is refused.
            if (o.seconds && when > *o.seconds + 1e-9)
                throw CLI::ValidationError("--at", std::string(given == dump ? "a dump" : "a screenshot") + " at " +
                                                       Seconds(when) + " comes after the end of the run at --seconds " +
                                                       Seconds(*o.seconds));
            if (given == screenshot)
                o.screenshots.push_back({shotFiles[shot++], when});
            else
                o.dumps.push_back({dumpFiles[dumped++], when});
        }
    } catch (const CLI::CallForHelp&) {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before that one, or they would end with code 2.
        std::cout << app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "pawlour: " << e.what() << '\n';
        exitCode = 2;
        return std::nullopt;
    }
    std::string noData;
    // Looked up only after parsing, so --help and --version work with no data folder present.
    auto dataDir = FindDataFolder(o.dataDir, noData);
    if (!dataDir) {
        std::cerr << "pawlour: " << noData << '\n';
        exitCode = 2;
        return std::nullopt;
    }
    o.dataDir = std::move(*dataDir);
    exitCode = 0;
    return o;
}

}  // namespace pawlour
