// The frames of bench/album: the grown-ups' corner opens its album on a folder of photos,
// and every frame is run and drawn at 1280x720 as a window would, at 60 frames a second of
// real time, while the worker makes the thumbnails beside it.
//
//   pawlour_album_frames DATA_DIR PHOTOS_DIR
//
// Prints "photos=N first_page_ms=F max_frame_ms=M": the time from the press of the album's
// tab to the first frame drawn with every picture of the first page in it, and the longest
// frame (game frame and drawing) until every thumbnail asked for is made.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/photo_album.h"
#include "app/screenshot.h"
#include "platform/components.h"
#include "platform/photo.h"
#include "platform/photo_shelf.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "shell/grownups_corner.h"

namespace {

using WallClock = std::chrono::steady_clock;
using pawlour::GameObject;

double Ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every slot the page shows holds its photo, not the waiting picture.
bool FirstPageShown(pawlour::GrownUpsCorner& corner) {
    int shown = 0;
    for (GameObject* slot : corner.Slots) {
        if (!slot->ActiveSelf()) continue;
        const auto* image = slot->Child(0).Get<pawlour::UIRawImage>();
        if (!image || !image->texture || image->texture->name != "photo") return false;
        ++shown;
    }
    return shown > 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pawlour;
    if (argc != 3) {
        std::fprintf(stderr, "usage: pawlour_album_frames DATA_DIR PHOTOS_DIR\n");
        return 2;
    }
    Runtime rt;
    rt.UseSettings(SettingsStore::InMemory());
    rt.Settings().SetInt("privacy", 1);
    std::string error;
    if (!SetUpScenes(rt, argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    PhotoAlbum album(argv[2]);
    PhotoTakerScope use(album);
    OffscreenCanvas canvas;
    if (!canvas.Ok()) {
        std::fprintf(stderr, "%s\n", canvas.Error().c_str());
        return 2;
    }
    GrownUpsCorner::LetIn();
    rt.SceneList().Load("GrownUps");
    for (int i = 0; i < 3; ++i) {
        rt.Frame(Runtime::kFrameTime);
        canvas.Draw(rt);
    }
    GrownUpsCorner* corner = GrownUpsCorner::Instance();
    if (!corner) {
        std::fprintf(stderr, "the corner did not open\n");
        return 1;
    }
    const auto frame = std::chrono::microseconds(16667);
    const auto opened = WallClock::now();
    corner->ShowPage(3);  // the album's tab
    double firstPage = -1, longest = 0;
    for (int n = 0; n < 60 * 30; ++n) {  // half a minute at most
        const auto start = WallClock::now();
        rt.Frame(Runtime::kFrameTime);
        canvas.Draw(rt);
        const auto end = WallClock::now();
        longest = std::max(longest, Ms(end - start));
        if (firstPage < 0 && FirstPageShown(*corner)) firstPage = Ms(end - opened);
        const PhotoShelf* shelf = corner->Shelf();
        if (firstPage >= 0 && (!shelf || !shelf->Busy())) break;
        std::this_thread::sleep_until(start + frame);
    }
    const std::size_t photos = corner->Shelf() ? corner->Shelf()->Photos().size() : 0;
    std::printf("photos=%zu first_page_ms=%.0f max_frame_ms=%.1f\n", photos, firstPage, longest);
    return firstPage < 0 ? 1 : 0;
}
