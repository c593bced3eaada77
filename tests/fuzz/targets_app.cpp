// Fuzz targets of what the window reads and decodes: art rasterized as a scene shows it (on
// the workers that make art ahead), the entries of the art kept on disk, and sounds decoded
// as the sound device plays them.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/audio.h"
#include "app/raster_file.h"
#include "app/textures.h"
#include "platform/assets.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "tests/fuzz/fuzz_target.h"

namespace pawlour::fuzz {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A damaged SVG, once the game has taken it for a picture (its root gives a size), rasterized
// on the art workers at the size a scene shows it, then made a texture.
void SvgRaster(std::string_view bytes) {
    const fs::path art = fs::path(ScratchDir()) / "raster" / "art";
    fs::create_directories(art);
    WriteFile(art / "f.svg", bytes);
    Assets assets(art.parent_path().string());
    const Sprite* sprite = assets.FindSprite("f");
    if (!sprite) return;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    FuzzCheck(renderer != nullptr, "a software renderer can be made");
    {
        TextureCache textures(renderer);
        const PictureKey key = TextureCache::KeyFor(sprite->path, 48.f, 32.f);
        textures.Prefetch({key});
        if (const Picture* picture = textures.Get(key))
            FuzzCheck(picture->width > 0 && picture->height > 0 && picture->width <= 50 && picture->height <= 34,
                      "a picture is made at the size asked for");
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// The bytes stand where the kept entry of one picture at one size would: they read back as
// that picture's pixels or as no entry. An empty input keeps the entry the game wrote,
// which must read back whole.
void ArtCache(std::string_view bytes) {
    constexpr std::string_view kPicture = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'/>";
    constexpr int kWidth = 4, kHeight = 3;
    const fs::path dir = fs::path(ScratchDir()) / "art-cache";
    fs::remove_all(dir);
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    FuzzCheck(made != nullptr, "a surface can be made");
    for (int i = 0; i < kWidth * kHeight; ++i) static_cast<Uint32*>(made->pixels)[i] = 0xff000000u | (0x101010u * i);
    SaveRaster(dir, kPicture, kWidth, kHeight, *made, true);
    std::string written;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
        if (!bytes.empty()) WriteFile(entry.path(), bytes);
    }
    const CachedRaster kept = LoadRaster(dir, kPicture, kWidth, kHeight);
    if (bytes.empty() || bytes == written) {
        FuzzCheck(kept.surface != nullptr && kept.opaque, "an entry the game wrote reads back");
        FuzzCheck(kept.surface && std::memcmp(kept.surface->pixels, made->pixels, sizeof(Uint32) * kWidth * kHeight) == 0,
                  "an entry the game wrote reads back whole");
    }
    if (kept.surface) {
        FuzzCheck(kept.surface->format->format == SDL_PIXELFORMAT_ARGB8888, "kept pixels are ARGB8888");
        FuzzCheck(kept.surface->w > 0 && kept.surface->h > 0 && kept.surface->w <= kWidth + 2 &&
                      kept.surface->h <= kHeight + 2,
                  "kept pixels are of the size asked for");
        SDL_FreeSurface(kept.surface);
    }
    SDL_FreeSurface(made);
}

// A damaged clip decoded by the sound device as a scene plays it (the device is the dummy
// one: nothing is heard).
void OggDecode(std::string_view bytes) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string path = ScratchDir() + "/clip.ogg";
    WriteFile(path, bytes);
    std::string error;
    auto output = MixerOutput::Open(error);
    FuzzCheck(output != nullptr, "the dummy sound device opens");
    Runtime rt;
    const AudioClip clip{"clip", path, 1.f};
    AudioSource& source = rt.Create("speaker").Add<AudioSource>();
    source.clip = &clip;
    source.Play();
    output->Update();
    source.Stop();
}

}  // namespace

PAWLOUR_FUZZ_TARGET(svg_raster, SvgRaster);
PAWLOUR_FUZZ_TARGET(art_cache, ArtCache);
PAWLOUR_FUZZ_TARGET(ogg_decode, OggDecode);

}  // namespace pawlour::fuzz
