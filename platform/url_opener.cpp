#include "platform/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/log.h"
#include "platform/outside_text.h"

extern char** environ;

namespace pawlour {
namespace {

UrlOpener* installed = nullptr;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    // A space or a control character never belongs in an address; refusing them keeps a
    // pasted-together text from passing as a link.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

void OpenLink(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open: " + CleanOutsideText(url));
        return;
    }
    CurrentUrlOpener().Open(std::string(url));
}

RecordingUrlOpener& DefaultUrlOpener() {
    static RecordingUrlOpener opener;
    return opener;
}

UrlOpener& CurrentUrlOpener() { return installed ? *installed : DefaultUrlOpener(); }

UrlOpenerScope::UrlOpenerScope(UrlOpener& opener) : previous_(installed) { installed = &opener; }
UrlOpenerScope::~UrlOpenerScope() { installed = previous_; }

// A browser may take half a minute to come up: the game quits without waiting for it, and
// whatever is still running is collected by the system once the game has gone.
SystemUrlOpener::~SystemUrlOpener() { Reap(); }

void SystemUrlOpener::Open(const std::string& url) {
    Reap();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // What the opener and the browser print is theirs, not a line of the game's log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "xdg-open", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) {
        Log::Warning("cannot start xdg-open for: " + CleanOutsideText(url));
        return;
    }
    children_.push_back(pid);
}

void SystemUrlOpener::Reap() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace pawlour
