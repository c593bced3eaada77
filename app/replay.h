// Replays: timed pointer and key events in a text file, read back into the input queue.
//
// A replay file holds one event per line: the time in seconds, then `down X Y`, `move X Y`
// or `up X Y` with the pointer in world units, or `key back`. `#` starts a comment that runs
// to the end of the line; blank lines are ignored. Times never go back from one event to
// the next. A line that breaks these rules makes the whole file an error that names the
// file and the line, so a typo never plays half a demo.
//
// Time is the game's unscaled clock (Clock::realtime): 1/60 s per frame whatever the time
// scale, so events made while the game is paused keep their spacing. An event is pushed
// into the input queue just before the frame whose time reaches it; the recorder writes the
// time of the frame that will receive the event, so a recorded game played back gets every
// event in the same frame as before.
//
// A replay may record the seed of the game it was made in: a first line `# seed N` (a comment
// to every other reader). The recorder writes it, so a recorded game plays back with the same
// random draws (the parental gate's question among them).
//
// Positions are written with the fewest digits that read back to the same float, so a
// recorded press lands on exactly the same point when it is played.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_file.h"
#include "platform/input.h"

namespace pawlour {

/// One event of a replay and when it happens.
struct TimedEvent {
    double time = 0.0;   ///< seconds on the unscaled game clock
    InputEvent event;    ///< what happens; `world` is unused for Back
};

/// The most events one replay may hold: over four hours of pointer moves at 60 a second.
inline constexpr size_t kMaxReplayEvents = 1'000'000;

/// Reads replay text. `name` is the file name used in errors. On a bad line returns nothing
/// and sets `error` to "NAME:LINE: what is wrong". When `seed` is given it is set to the seed
/// of a first line `# seed N`, and left empty when the first line is anything else.
[[nodiscard]] std::optional<std::vector<TimedEvent>> ParseReplay(std::istream& in, const std::string& name,
                                                                 std::string& error,
                                                                 std::optional<std::uint64_t>* seed = nullptr);

/// Reads the replay file at `path` (see ParseReplay); a file that cannot be read or is
/// larger than kReplayFileCap is an error.
[[nodiscard]] std::optional<std::vector<TimedEvent>> LoadReplay(const std::string& path, std::string& error,
                                                                std::optional<std::uint64_t>* seed = nullptr);

/// The seed a replay's first line `line` records (`# seed N`, N a whole number), if any.
[[nodiscard]] std::optional<std::uint64_t> RecordedSeed(std::string_view line);

/// One line of replay text for `e`, without the line break.
[[nodiscard]] std::string FormatEvent(const TimedEvent& e);

/// Hands the events of a replay to the input queue as their frames come.
class ReplayFeed {
public:
    ReplayFeed() = default;
    explicit ReplayFeed(std::vector<TimedEvent> events) : events_(std::move(events)) {}

    /// The events not yet taken whose time is at or before `frameTime` (the time of the
    /// frame about to run; times are written in whole milliseconds, so up to 1 ms later
    /// still counts), in file order. They count as taken.
    [[nodiscard]] std::span<const TimedEvent> TakeDue(double frameTime);
    /// True when every event was taken.
    [[nodiscard]] bool Done() const { return next_ >= events_.size(); }
    /// The time of the last event, or 0 for an empty replay.
    [[nodiscard]] double EndTime() const { return events_.empty() ? 0.0 : events_.back().time; }

private:
    std::vector<TimedEvent> events_;
    size_t next_ = 0;  ///< first event not yet taken
};

/// Writes the events a game receives, in the replay format, as they come. The file is
/// written under a temporary name and takes its own name only at Finish, so a run that fails
/// (or is killed) leaves the replay that was there before.
class Recorder {
public:
    /// Starts the file for `path` and writes its header, first the line `# seed N` of the
    /// game's `seed`. Returns false with a one-line `error` when it cannot be written.
    bool Open(const std::string& path, std::uint64_t seed, std::string& error);
    /// Writes `e` and flushes it. Returns false with a one-line `error` when the write fails
    /// (a full disk).
    bool Write(const TimedEvent& e, std::string& error);
    /// Completes the file: it replaces the one at the path given to Open. Returns false with
    /// a one-line `error` when it cannot.
    bool Finish(std::string& error);
    /// True between a successful Open and Finish.
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }

private:
    OutputFile file_;
};

}  // namespace pawlour
