/*
 * Converts between replay text and timed events, and feeds them out frame by frame. LoadReplay
 * reads the whole file and passes it to ParseReplay, which cuts comments, has ParseLine read each
 * remaining line and checks the order of times. ReplayFeed walks the resulting list once, from
 * front to back. Recorder goes the other way, writing each event through FormatEvent, so the
 * formats of FormatEvent and ParseLine must change together.
 */
#include "app/replay.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_read.h"
#include "platform/input.h"

namespace pawlour {
namespace {

// Frame times are printed in whole milliseconds; a frame takes an event up to that much
// early. A frame lasts 16.7 ms, so this never moves an event into an earlier frame.
constexpr double kTimeSlack = 0.001;

// The words are views into the line and copy nothing, so they are valid only as long as its text.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole word as a finite number; from_chars reads the same in every locale.
template <class T>
bool ReadNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by the end check;
    // it also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reads the event of one line without its comment; returns an error text or "".
std::string ParseLine(std::string_view text, TimedEvent& e) {
    // Needs at least one word in the text; ParseReplay skips blank lines before it calls this.
    const auto words = SplitWords(text);
    if (!ReadNumber(words[0], e.time) || e.time < 0.0) return "a time in seconds (0 or more) comes first";
    if (words.size() == 3 && words[1] == "key") {
        if (words[2] != "back") return "the only key is \"back\"";
        e.event.kind = InputEvent::Kind::Back;
        return "";
    }
    if (words.size() != 4) return "expected \"down X Y\", \"move X Y\", \"up X Y\" or \"key back\" after the time";
    if (words[1] == "down") {
        e.event.kind = InputEvent::Kind::Down;
    } else if (words[1] == "move") {
        e.event.kind = InputEvent::Kind::Move;
    } else if (words[1] == "up") {
        e.event.kind = InputEvent::Kind::Up;
    } else {
        return "unknown event \"" + OneLine(words[1]) + "\" (down, move, up or key)";
    }
    if (!ReadNumber(words[2], e.event.world.x) || !ReadNumber(words[3], e.event.world.y))
        return "X and Y must be numbers (world units)";
    return "";
}

std::string ShortestFloat(float v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : "0";
}

}  // namespace

std::optional<std::uint64_t> RecordedSeed(std::string_view line) {
    // getline removes only the line feed, so a file with Windows line ends still has the carriage
    // return here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = SplitWords(line);
    std::uint64_t seed = 0;
    if (words.size() != 3 || words[0] != "#" || words[1] != "seed") return std::nullopt;
    const char* end = words[2].data() + words[2].size();
    auto [ptr, ec] = std::from_chars(words[2].data(), end, seed);
    // A sign, trailing letters or a number above 64 bits leaves the replay without a seed rather
    // than with a wrong one.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return seed;
}

std::optional<std::vector<TimedEvent>> ParseReplay(std::istream& in, const std::string& name, std::string& error,
                                                   std::optional<std::uint64_t>* seed) {
    std::vector<TimedEvent> events;
    std::string line;
    if (seed) seed->reset();
    for (int number = 1; std::getline(in, line); ++number) {
        // Reads the raw line, before the comment cut below would remove the seed with it.
        if (number == 1 && seed) *seed = RecordedSeed(line);
        std::string_view text = line;
        if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (SplitWords(text).empty()) continue;
        TimedEvent e;
        std::string why = ParseLine(text, e);
        // Equal times pass, so several events can fall in one frame and keep their file order.
        if (why.empty() && !events.empty() && e.time < events.back().time) why = "the time goes back";
        // Tested before the push: a replay of exactly the limit is accepted, and the next event is
        // refused.
        if (why.empty() && events.size() == kMaxReplayEvents)
            why = "more than " + std::to_string(kMaxReplayEvents) + " events (the limit of a replay)";
        if (!why.empty()) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        events.push_back(e);
    }
    return events;
}

std::optional<std::vector<TimedEvent>> LoadReplay(const std::string& path, std::string& error,
                                                  std::optional<std::uint64_t>* seed) {
    std::string why;
    auto text = ReadFileCapped(path, kReplayFileCap, why);
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    std::istringstream in(std::move(*text));
    return ParseReplay(in, path, error, seed);
}

std::string FormatEvent(const TimedEvent& e) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", e.time);
    const char* verb = "down";
    switch (e.event.kind) {
        case InputEvent::Kind::Back: return std::string(time) + " key back";
        case InputEvent::Kind::Down: verb = "down"; break;
        case InputEvent::Kind::Move: verb = "move"; break;
        case InputEvent::Kind::Up: verb = "up"; break;
    }
    return std::string(time) + " " + verb + " " + ShortestFloat(e.event.world.x) + " " +
           ShortestFloat(e.event.world.y);
}

// The span points into the feed's own list, so it must not outlive the feed. An example of the
// slack: the frame at 1/60 s is written as 0.017, later than its real 0.01667; with 0.001 added
// the frame reaches 0.01767 and takes the event, while the frame at 0 reaches only 0.001 and
// leaves it.
std::span<const TimedEvent> ReplayFeed::TakeDue(double frameTime) {
    const size_t first = next_;
    while (next_ < events_.size() && events_[next_].time <= frameTime + kTimeSlack) ++next_;
    return std::span<const TimedEvent>(events_).subspan(first, next_ - first);
}

bool Recorder::Open(const std::string& path, std::uint64_t seed, std::string& error) {
    if (!file_.Open(path, error)) return false;
    file_.Write("# seed " + std::to_string(seed) + "\n");
    file_.Write("# Pawlour replay: seconds, then down/move/up X Y in world units, or key back.\n");
    return file_.Flush(error);
}

bool Recorder::Write(const TimedEvent& e, std::string& error) {
    // With no recording open this counts as success, so a caller need not ask first.
    if (!file_.IsOpen()) return true;
    file_.Write(FormatEvent(e) + "\n");
    // Flushing after each event makes a failed write show at that event, not at the end of the
    // game.
    return file_.Flush(error);
}

bool Recorder::Finish(std::string& error) { return file_.Commit(error); }

}  // namespace pawlour
