// The command line of the pawlour executable.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pawlour {

/// One screenshot to take: --screenshot FILE --at S.
struct Screenshot {
    std::string file;  ///< the PNG to write
    double at = 0.0;   ///< seconds of game time; the first frame at or after it is shot
};

/// One state dump to write: --dump FILE --at S (the same timing as a screenshot).
struct StateDump {
    std::string file;  ///< the JSON file to write
    double at = 0.0;   ///< seconds of game time; the first frame at or after it is dumped
};

struct Options {
    std::string scene;               ///< --scene: start here instead of build position 0
    bool headless = false;           ///< --headless: no window, fixed 1/60 s frames
    std::optional<double> seconds;   ///< --seconds: stop after this much game time
    std::optional<std::uint64_t> seed;  ///< --seed: seed of the shared random generator
    bool logTimes = false;           ///< --log-times: game time before each log line
    bool logScenes = false;          ///< --log-scenes: "scene NAME" on standard error at each load
    std::string dataDir;             ///< --data: the data folder
    std::string settingsFile;        ///< --settings: the settings database
    std::string servicesFile;        ///< --services: outside addresses and ids ("": DIR/services.json)
    std::vector<Screenshot> screenshots;  ///< --screenshot FILE --at S, in the order given
    std::vector<StateDump> dumps;    ///< --dump FILE --at S, in the order given
    std::string recordFile;          ///< --record: write the input the game receives here
    std::string replayFile;          ///< --replay: play the input of this replay file
    bool autoplay = false;           ///< --autoplay: play data/demo/<starting scene>.replay
    std::string photosDir;           ///< --photos: keep the camera button's photos here
    std::string lang;                ///< --lang: the parent's language ("": the locale's in a window, English headless)
    int fps = 0;                     ///< --fps: at most this many pictures a second in a window (0: every frame)
    bool logPresents = false;        ///< --log-presents: at the end, how many frames were presented
    std::optional<std::time_t> now;  ///< --now: the wall clock's start (local time), for tests
};

/// Parses the command line. On --help prints the options and returns exit code 0 in
/// `exitCode`; on a bad option prints one line to standard error and returns 2 there.
[[nodiscard]] std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace pawlour
