#include "app/photo_album.h"

#include <cstdlib>
#include <filesystem>

#include "app/painter.h"
#include "app/screenshot.h"

namespace pawlour {
namespace {

// The file that does not exist yet: NAME.png, else NAME-2.png, NAME-3.png, ...
std::string FreePath(const std::filesystem::path& folder, const std::string& fileName) {
    const std::string stem = fileName.substr(0, fileName.size() - 4);  // without ".png"
    std::filesystem::path path = folder / fileName;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path.string();
}

}  // namespace

PhotoAlbum::PhotoAlbum(std::string folder) : folder_(std::move(folder)) {}

PhotoAlbum::~PhotoAlbum() = default;

bool PhotoAlbum::Take(const Runtime& rt, std::string_view subject, std::string& error) {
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
    if (!canvas_) {
        canvas_ = std::make_unique<OffscreenCanvas>();
        if (canvas_->Ok()) canvas_->GetPainter().SetLeaveOutControls(true);
    }
    if (!canvas_->Ok()) {
        error = canvas_->Error();
        return false;
    }
    canvas_->Draw(rt);
    return canvas_->SavePng(FreePath(folder_, PhotoFileName(subject, std::time(nullptr))), error);
}

std::string DefaultPhotoFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && *pictures) return (std::filesystem::path(pictures) / "Pawlour").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / "Pictures" / "Pawlour").string();
    return {};
}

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
