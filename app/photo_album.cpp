/*
 * Saves pictures of the running game as PNG files and works out the folder and names they get.
 * Take draws on a canvas kept between photos, picks a free name, records it and passes the picture
 * to the write queue, so true means the write was accepted, not that the file is there yet. The
 * folder search tries the environment, then a parsed settings line, then a default under the home
 * folder.
 */
#include "app/photo_album.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/painter.h"
#include "app/screenshot.h"
#include "platform/log.h"

namespace pawlour {
namespace {

// The file that does not exist yet and was not given to a photo still being written:
// NAME.png, else NAME-2.png, NAME-3.png, ...
std::string FreePath(const std::filesystem::path& folder, const std::string& fileName,
                     const std::set<std::string>& named) {
    const std::string stem = fileName.substr(0, fileName.size() - 4);  // without ".png"
    std::filesystem::path path = folder / fileName;
    std::error_code ec;
    // A queued photo reaches its final name only when the worker renames it, so exists alone could
    // give two photos of one second the same name. An exists call that fails counts as no file and
    // does not prolong the loop.
    for (int n = 2; std::filesystem::exists(path, ec) || named.contains(path.string()); ++n)
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path.string();
}

}  // namespace

PhotoAlbum::PhotoAlbum(std::string folder) : folder_(std::move(folder)) {}

// Defined here because the header only declares OffscreenCanvas, and unique_ptr needs the full
// type to delete it. The queue goes first and finishes its files but logs nothing, so call Finish
// before to see failures.
PhotoAlbum::~PhotoAlbum() = default;

void PhotoAlbum::WarnOfFailedWrites() {
    for (const std::string& error : writes_.TakeErrors()) Log::Warning("photo not saved: " + error);
}

void PhotoAlbum::Finish() {
    writes_.Wait();
    WarnOfFailedWrites();
}

bool PhotoAlbum::Take(const Runtime& rt, std::string_view subject, std::string& error) {
    WarnOfFailedWrites();
    if (folder_.empty()) {
        error = "no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = folder_ + ": cannot be made (" + ec.message() + ")";
        return false;
    }
    // A canvas that failed is kept too: later calls that get here return its error without a new
    // attempt.
    if (!canvas_) {
        canvas_ = std::make_unique<OffscreenCanvas>();
        if (canvas_->Ok()) canvas_->GetPainter().SetLeaveOutControls(true);
    }
    if (!canvas_->Ok()) {
        error = canvas_->Error();
        return false;
    }
    canvas_->Draw(rt);
    const std::string path = FreePath(folder_, PhotoFileName(subject, std::time(nullptr)), named_);
    // Never removed, so this album does not give the name again even when the write fails.
    named_.insert(path);
    return canvas_->SavePng(path, writes_, error);
}

std::string DefaultPhotoFolder() {
    const std::string pictures = PicturesFolder();
    if (pictures.empty()) return {};
    return (std::filesystem::path(pictures) / "Pawlour").string();
}

std::string PicturesFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && *pictures) return pictures;
    const char* homeVar = std::getenv("HOME");
    const std::string home = homeVar ? homeVar : "";
    const char* configVar = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path config;
    if (configVar && configVar[0] == '/') config = configVar;
    else if (!home.empty()) config = std::filesystem::path(home) / ".config";
    if (!config.empty()) {
        std::ifstream dirs(config / "user-dirs.dirs");
        std::string found;
        for (std::string line; std::getline(dirs, line);)
            if (auto value = PicturesLine(line, home)) found = *value;  // the last one counts, as in a shell
        if (!found.empty()) return found;
    }
    if (!home.empty()) return (std::filesystem::path(home) / "Pictures").string();
    return {};
}

std::optional<std::string> PicturesLine(std::string_view line, const std::string& home) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    line.remove_prefix(start);
    constexpr std::string_view kName = "XDG_PICTURES_DIR=\"";
    if (line.substr(0, kName.size()) != kName) return std::nullopt;
    line.remove_prefix(kName.size());
    std::string value;
    bool closed = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            closed = true;
            break;
        }
        // A backslash makes the next character plain text, so an escaped quote does not close the
        // value.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    if (!closed) return std::nullopt;
    // The file holds either "$HOME/..." or an absolute path; anything else is not a folder.
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
        if (home.empty()) return std::nullopt;
        // Dropping five characters removes $HOME and keeps the slash: with home /home/u,
        // $HOME/Pics becomes /home/u/Pics.
        value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return std::nullopt;
    return value;
}

// Works byte by byte, so a UTF-8 letter of two bytes becomes two underscores.
std::string PhotoFileName(std::string_view subject, std::time_t when) {
    std::string name;
    for (char c : subject) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        name += plain ? c : '_';
    }
    if (name.empty()) name = "photo";
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y-%m-%d-%H%M%S", &local);
    return name + stamp + ".png";
}

}  // namespace pawlour
