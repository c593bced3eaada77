// Shared pieces of the presenter's tests: a temporary folder, pictures made on the spot,
// and reading back drawn pixels.
#pragma once

#include <SDL2/SDL.h>
#include "platform/build_tree.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/runtime.h"

namespace pawlour::apptest {

/// A folder of its own, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pawlour-app-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }
    /// Writes `text` into file `name` here; returns its path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name)) << text;
        return File(name);
    }

private:
    std::string path_;
};

/// Runs frames of `rt` of 1/60 s, each followed by `draw()` and a millisecond's pause (the
/// art workers go on beside it), until `done()` holds; false when ten seconds of the clock
/// pass first.
template <class Draw, class Done>
bool PlayUntil(Runtime& rt, Draw draw, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        rt.Frame(Runtime::kFrameTime);
        draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A sprite of `size` world units filled with colour `left` on its left half and `right`
/// on its right half (CSS colours), written as an SVG into `dir`.
inline Sprite TwoColourSprite(const TempDir& dir, const std::string& name, Vec2 size, const std::string& left,
                              const std::string& right) {
    const int w = static_cast<int>(size.x * 100), h = static_cast<int>(size.y * 100);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                            std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                            "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w / 2) + "\" height=\"" +
                            std::to_string(h) + "\" fill=\"" + left + "\"/><rect x=\"" + std::to_string(w / 2) +
                            "\" y=\"0\" width=\"" + std::to_string(w - w / 2) + "\" height=\"" + std::to_string(h) +
                            "\" fill=\"" + right + "\"/></svg>";
    return {name, dir.Write(name + ".svg", svg), size, {0.5f, 0.5f}, nullptr};
}

/// A sprite of `size` world units filled with colour `top` on its upper half and `bottom`
/// on its lower half.
inline Sprite TopBottomSprite(const TempDir& dir, const std::string& name, Vec2 size, const std::string& top,
                              const std::string& bottom) {
    const int w = static_cast<int>(size.x * 100), h = static_cast<int>(size.y * 100);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                            std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                            "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
                            std::to_string(h / 2) + "\" fill=\"" + top + "\"/><rect x=\"0\" y=\"" + std::to_string(h / 2) +
                            "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h - h / 2) +
                            "\" fill=\"" + bottom + "\"/></svg>";
    return {name, dir.Write(name + ".svg", svg), size, {0.5f, 0.5f}, nullptr};
}

/// A sprite of one colour.
inline Sprite SolidSprite(const TempDir& dir, const std::string& name, Vec2 size, const std::string& colour) {
    return TwoColourSprite(dir, name, size, colour, colour);
}

/// The art of the game's own data folder, shared by every test.
inline Assets& GameArt() {
    static Assets assets(PAWLOUR_DATA_DIR);
    return assets;
}

/// The pixel at (x, y) of an ARGB8888 surface as 0xRRGGBB.
inline Uint32 RgbAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    Uint32 p;
    SDL_memcpy(&p, row + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

/// How many different colours the surface holds.
inline size_t DistinctColours(SDL_Surface* s) {
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) colours.insert(RgbAt(s, x, y));
    return colours.size();
}

/// Whether two colours are within `tolerance` on every channel.
inline bool Near(Uint32 a, Uint32 b, int tolerance = 24) {
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

/// Sets SDL's video and audio drivers to the dummy ones for this test program, unless the
/// environment chose others, so window and sound tests need no display and no speakers.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace pawlour::apptest
