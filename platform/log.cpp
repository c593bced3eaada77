/*
 * Passes each log line to one replaceable sink shared by the whole process. LogCapture swaps
 * itself in and puts the earlier sink back when destroyed, so nested captures must end in reverse
 * order.
 */
#include "platform/log.h"

#include <algorithm>
#include <iostream>

namespace pawlour {
namespace {

void WriteStdout(LogLevel level, std::string_view line) {
    (level == LogLevel::Diagnostic ? std::cerr : std::cout) << line << '\n';
}

LogSink& Sink() {
    // Built on first use, so logging works even during static initialisation.
    static LogSink sink = WriteStdout;
    return sink;
}

}  // namespace

namespace Log {
void Info(std::string_view line) { Sink()(LogLevel::Info, line); }
void Warning(std::string_view line) { Sink()(LogLevel::Warning, line); }
void Diagnostic(std::string_view line) { Sink()(LogLevel::Diagnostic, line); }
LogSink SetSink(LogSink sink) {
    LogSink old = std::move(Sink());
    // Calling an empty std::function would throw, hence the default.
    Sink() = sink ? std::move(sink) : LogSink(WriteStdout);
    return old;
}
}  // namespace Log

LogCapture::LogCapture() {
    // The view is copied into a string, as its text may not outlive the call.
    previous_ = Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Has(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace pawlour
