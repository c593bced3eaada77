// Log lines: the game's diagnostics, written exactly as the game says them.
//
// Every line goes to one sink. The executable's sink writes the game's own lines (info and
// warning) to standard output, with the game time in front when asked, and diagnostics to
// standard error; tests install a capturing sink and read every line back.
//
// A diagnostic is for whoever builds the game, not part of its own log: a fault of scene data
// or wiring found while it runs (an operation invoked by name that nothing answers, a scene
// file refused during play), or a remote configuration that could not be fetched or kept.
// Standard output stays exactly the game's lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

enum class LogLevel { Info, Warning, Diagnostic };

/// Receives every log line; the default sink writes diagnostics to standard error and the
/// rest to standard output.
using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
/// Writes an information line.
void Info(std::string_view line);
/// Writes a warning line.
void Warning(std::string_view line);
/// Writes a diagnostic line (standard error in the executable).
void Diagnostic(std::string_view line);
/// Replaces the sink; returns the previous one. An empty sink restores standard output.
LogSink SetSink(LogSink sink);
}  // namespace Log

/// Captures the log lines written while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line captured so far, in order.
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    /// True when some captured line equals `line` exactly.
    [[nodiscard]] bool Has(std::string_view line) const;
    /// How many captured lines equal `line` exactly.
    [[nodiscard]] int Count(std::string_view line) const;
    /// Forgets the lines captured so far.
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;  ///< captured lines in order
    LogSink previous_;                ///< sink to restore
};

}  // namespace pawlour
