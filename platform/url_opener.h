// Opening outside addresses: a web page in the browser or the store's page in the store app.
//
// What it must do:
//   - only http, https and the store's own scheme ("market:") are handed on; any other
//     address (a file, a script, a custom scheme, an empty text) is refused with one
//     warning line and nothing is opened;
//   - on desktop the address is given to `xdg-open` as one argument of an argument vector,
//     never through a shell, so no character of it can become a command; the game never
//     waits for it (quitting must not freeze the window) and its output goes to /dev/null;
//   - headless runs and tests record the addresses instead of opening them.
//
// The game never calls this directly from a button: every outside link goes through the
// parental gate first (common/parental_gate.h).
//
//     RecordingUrlOpener seen;
//     UrlOpenerScope use(seen);
//     OpenLink("https://example.org/more");   // seen.opened == {"https://example.org/more"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

/// Where opened addresses go.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Hands `url` (already checked by OpenLink) to the system; the outcome is not reported.
    virtual void Open(const std::string& url) = 0;
};

/// Keeps every address it is given, in order; opens nothing.
class RecordingUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;  ///< addresses in the order they were opened
};

/// Starts `xdg-open URL` (found on PATH) without a shell, its output going to /dev/null,
/// and never waits for it: its finished children are collected at the next Open and when the
/// opener goes; one still running then is left to finish on its own.
class SystemUrlOpener : public UrlOpener {
public:
    ~SystemUrlOpener() override;
    void Open(const std::string& url) override;

private:
    void Reap();
    std::vector<int> children_;  ///< started xdg-open processes not yet collected
};

/// True for an address that may be opened: "http://", "https://" or "market://" followed by
/// at least one character, with no space or control character anywhere. Schemes compare
/// without case.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

/// Opens `url` through the installed opener when IsOpenableUrl allows it; otherwise writes
/// the warning "refused to open: " followed by the address and opens nothing.
void OpenLink(std::string_view url);

/// The opener in use: a process-wide recording opener until a scope installs another.
[[nodiscard]] UrlOpener& CurrentUrlOpener();
/// The process-wide recording opener that is used when none is installed.
[[nodiscard]] RecordingUrlOpener& DefaultUrlOpener();

/// Installs `opener` while it lives; restores the previous one after.
class UrlOpenerScope {
public:
    explicit UrlOpenerScope(UrlOpener& opener);
    ~UrlOpenerScope();
    UrlOpenerScope(const UrlOpenerScope&) = delete;
    UrlOpenerScope& operator=(const UrlOpenerScope&) = delete;

private:
    UrlOpener* previous_;
};

}  // namespace pawlour
