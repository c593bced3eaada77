// Runs the game as the command line asks: headless or in a window.
//
// A session holds one game: the runtime with its scenes and settings, the replay it plays,
// the recorder that writes what it receives, and the screenshots it was asked for. Headless,
// it runs fixed 1/60 s frames as fast as the CPU allows and draws nothing unless a
// screenshot is due. In a window the same frames are paced by real time (app/window.h).
// Both end after --seconds of game time (on the unscaled clock, so a paused game still ends)
// once every screenshot is taken.
//
// Without --headless the game wants a window. On a machine with no display named at all it
// says so in one line and runs headless instead, paced at real time unless --seconds or a
// replay ends it; when a display is named but no window opens there (a dead DISPLAY), it
// says so in one line and exits with code 2.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/replay.h"
#include "app/screenshot.h"
#include "app/state_dump.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {

class GameSession {
public:
    /// Sets up a game as `options` say and asks for its first scene; log lines go to `log`
    /// while the session lives. The random generator is seeded by --seed, else by the seed a
    /// replay's first line records, else with the default seed for --autoplay, else from the
    /// system's entropy. Returns nullptr with a one-line `error` on bad options or
    /// data (unknown scene, unreadable replay, unwritable record file).
    [[nodiscard]] static std::unique_ptr<GameSession> Start(const Options& options, std::ostream& log,
                                                            std::string& error);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Records `e` (when recording) with the time of the frame that will take it, and
    /// queues it for that frame.
    void Push(const InputEvent& e);
    /// Runs one frame of 1/60 s: the replay's events that are due, the frame itself, then
    /// the screenshots and state dumps that are due. Returns false with a one-line `error`
    /// when the scene data is bad or a screenshot or dump cannot be written.
    bool RunFrame(std::string& error);
    /// Ends the game as a normal end does: the record file is completed (it takes its name
    /// only now). Returns false with a one-line `error` when it cannot be written.
    bool Finish(std::string& error);
    /// True once --seconds have passed and every screenshot and dump is written; without
    /// --seconds, for a headless run, a few seconds after its input is over (a stand-in for a
    /// window without a replay never finishes).
    [[nodiscard]] bool Finished() const;
    /// True when something ends the game besides a signal or a closed window: --seconds, a
    /// replay or --headless.
    [[nodiscard]] bool HasAnEnd() const;
    /// Marks the session as run without a window from now on.
    void MarkHeadless() { runsHeadless_ = true; }

    [[nodiscard]] Runtime& Rt() { return rt_; }
    /// Whether the texts are in the language a grown-up saved in the corner.
    [[nodiscard]] bool UsesSavedLanguage() const { return savedLanguage_; }
    [[nodiscard]] const Options& GetOptions() const { return options_; }
    /// The seed the shared random generator started from (see Start).
    [[nodiscard]] std::uint64_t Seed() const { return seed_; }

private:
    explicit GameSession(const Options& options);

    Options options_;
    Runtime rt_;
    ReplayFeed feed_;
    bool replaying_ = false;  ///< a replay file feeds the input
    bool runsHeadless_ = false;  ///< frames run without a window
    bool savedLanguage_ = false;  ///< the texts follow the corner's saved choice
    Recorder recorder_;
    std::string recordError_;  ///< the first failed write of the record file
    ScreenshotPlan shots_;
    DumpPlan dumps_;
    LogSink previousSink_;
    std::uint64_t seed_ = 0;  ///< the shared random generator's seed
};

/// Runs the game; returns the process exit code (0 normal end, 2 bad options or data).
/// SIGINT and SIGTERM end it as closing the window does: the frame that runs finishes, the
/// record file is completed and the settings are closed, and the code is 0.
int RunGame(const Options& options);

/// True when a window can be tried here: on desktop Linux, a display or an SDL video driver
/// is named in the environment. Otherwise `why` says what is missing.
[[nodiscard]] bool DisplayAvailable(std::string& why);
/// Limits SDL's video drivers to the displays the environment names (unless SDL_VIDEODRIVER
/// chooses one), so no window is opened where nobody can see it.
void UseNamedDisplay();

}  // namespace pawlour
