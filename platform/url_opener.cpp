#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/log.h"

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
        Log::Warning("refused to open: " + std::string(url));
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

SystemUrlOpener::~SystemUrlOpener() { Reap(/*wait=*/true); }

void SystemUrlOpener::Open(const std::string& url) {
    Reap(/*wait=*/false);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("cannot start xdg-open for: " + url);
        return;
    }
    children_.push_back(pid);
}

void SystemUrlOpener::Reap(bool wait) {
    std::erase_if(children_, [wait](int pid) {
        int status = 0;
        return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

}  // namespace pawlour
