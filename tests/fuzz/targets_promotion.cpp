// Fuzz targets of what the promotion strip reads from outside: the published sheet (cut into
// ids), a store page (its cover and name picked, on a worker as the loader does), and a
// picture (refused or decoded).
#include "platform/html.h"
#include "platform/image.h"
#include "promotion/promotion_pages.h"
#include "tests/fuzz/fuzz_target.h"

namespace pawlour::fuzz {
namespace {

// What an address may hold after the origin: the path and the URL-encoded id.
bool SafeForAnAddress(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f || c == '"' || c == '<' ||
            c == '>')
            return false;
    return true;
}

void Sheet(std::string_view bytes) {
    for (const std::string& part : SplitAtSigns(HtmlDocument::Parse(bytes).TextContent())) {
        const std::string id = BundleIdOf(part);
        if (!IsPlausibleBundleId(id)) continue;
        FuzzCheck(SafeForAnAddress(StoreDetailsAddress("", id)), "an id from outside is data in its address");
    }
}

// A store page read as the loader reads it, on a worker: its answers are those of the same
// page read on this thread.
void StorePage(std::string_view bytes) {
    auto read = [](const HtmlDocument& doc) { return ReadStorePage(doc, kStoreNotFoundText); };
    const pawlour::StorePage aside = ParseAside(std::string(bytes), read).get();
    const pawlour::StorePage here = read(HtmlDocument::Parse(bytes));
    FuzzCheck(aside.wholeTextIsErrorCode == here.wholeTextIsErrorCode, "a page parsed aside answers the not-found check alike");
    FuzzCheck(aside.listing.has_value() == here.listing.has_value() &&
                  (!aside.listing || (aside.listing->image == here.listing->image && aside.listing->name == here.listing->name)),
              "a page parsed aside gives the same listing");
}

// Decoded on a worker thread, as a tile's cover is: what SDL keeps for that thread must go
// with it.
void Image(std::string_view bytes) {
    const ImageLimits limits;
    (void)ReadImageHeader(bytes);
    DecodeResult decoded = DecodeImageAside(std::string(bytes), limits).get();
    const std::string& error = decoded.error;
    if (const auto& image = decoded.image) {
        FuzzCheck(image->width > 0 && image->height > 0 && image->width <= limits.maxSide &&
                      image->height <= limits.maxSide,
                  "a decoded picture is within the side cap");
        FuzzCheck(image->rgba.size() == static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4,
                  "a decoded picture has all its pixels");
    } else {
        FuzzCheck(error.find('\n') == std::string::npos, "a picture error is one line");
    }
}

}  // namespace

PAWLOUR_FUZZ_TARGET(sheet, Sheet);
PAWLOUR_FUZZ_TARGET(store_page, StorePage);
PAWLOUR_FUZZ_TARGET(image, Image);

}  // namespace pawlour::fuzz
