#include "promotion/load_promotionad.h"

#include <algorithm>
#include <future>

#include "platform/components.h"
#include "platform/html.h"
#include "platform/log.h"
#include "platform/outside_text.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "promotion/game_ad.h"
#include "promotion/page_download.h"
#include "promotion/promotion_pages.h"

namespace pawlour {

PAWLOUR_REGISTER(LoadPromotionad, c) {
    c.Field("BundleId", &LoadPromotionad::BundleId);
    c.Field("Prefeb", &LoadPromotionad::Prefeb).Carrying<GameAd>();
    c.Field("Parent", &LoadPromotionad::Parent);
    c.Field("EnableTestCase", &LoadPromotionad::EnableTestCase);
    c.Field("AdCount", &LoadPromotionad::AdCount);
    c.Op("ExtractDataFromWeb", &LoadPromotionad::ExtractDataFromWeb);
    c.Op("LoadGameAsset", &LoadPromotionad::LoadGameAsset);
}

PAWLOUR_REGISTER(TileRow, c) { c.Field("spacing", &TileRow::spacing); }

namespace {

const ServiceSettings& Settings() { return Runtime::Current().Services().Settings(); }

// The loader waits for each LoadGameAsset through this flag, cleared however it ends.
struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
};

}  // namespace

void LoadPromotionad::Awake() {
    errorCode = kStoreNotFoundText;
    SheetLink = Settings().sheetUrl;
    if (BundleId.empty()) BundleId = Settings().promotionTestPackage;
}

void LoadPromotionad::Start() {
    if (EnableTestCase) {
        StartSequence(LoadGameAsset(BundleId), "LoadGameAsset");
    } else {
        StartSequence(ExtractDataFromWeb(), "ExtractDataFromWeb");
    }
}

Sequence LoadPromotionad::ExtractDataFromWeb() {
    co_await Wait(1.f);
    PageDownload sheet;
    sheet.Start(SheetLink, Settings().download);
    co_await WaitUntil([d = &sheet] { return d->done; });
    if (!sheet.result.Ok()) co_return;  // no sheet, no tiles
    // Parsed beside the game: the frames go on meanwhile.
    std::future<std::string> text =
        ParseAside(std::move(sheet.result.body), [](const HtmlDocument& doc) { return doc.TextContent(); });
    co_await WaitUntil([t = &text] { return Ready(*t); });
    const std::vector<std::string> parts = SplitAtSigns(text.get());
    const int L = static_cast<int>(parts.size());
    const int n = AdCount == 0 ? 0 : std::min(AdCount, L - 1);
    co_await Wait(2.f);
    for (int i = 1; i < n; ++i) {
        if (i == L - 2) continue;
        StartSequence(LoadGameAsset(BundleIdOf(parts[static_cast<size_t>(i)])), "LoadGameAsset");
        co_await WaitUntil([busy = &loading_] { return !*busy; });
    }
}

Sequence LoadPromotionad::LoadGameAsset(std::string bundleId) {
    Busy busy(loading_);
    // An id from outside is data: one that cannot be a package name asks the store nothing.
    if (!IsPlausibleBundleId(bundleId)) {
        Log::Warning("Something wrong with URL: Please Check This BundleId=> " + CleanOutsideText(bundleId));
        co_await NextFrame();
        co_return;
    }
    PageDownload page;
    page.Start(StoreDetailsAddress(Settings().StorePagesOrigin(), bundleId), Settings().download);
    co_await WaitUntil([d = &page] { return d->done; });
    // The store answers an unknown id with an error status and its not-found page: a page is
    // read whatever its status; only a failed download has none.
    if (!page.result.Ok() && page.result.status != HttpResult::Status::HttpError) co_return;
    // Read once, beside the game, for the not-found check and the listing.
    std::future<StorePage> reading = ParseAside(
        std::move(page.result.body), [code = errorCode](const HtmlDocument& doc) { return ReadStorePage(doc, code); });
    co_await WaitUntil([r = &reading] { return Ready(*r); });
    const StorePage document = reading.get();
    co_await EndOfFrame();
    if (document.wholeTextIsErrorCode) {
        Log::Warning("Something wrong with URL: Please Check This BundleId=> " + bundleId);
        co_await NextFrame();
        co_return;
    }
    const std::optional<StoreListing>& listing = document.listing;
    if (!listing) co_return;
    GameObject& tile = Runtime::Current().Clone(*Prefeb, Parent);
    GameAd& ad = tile.Need<GameAd>();
    ad.BundleId = bundleId;
    ad.StartSequence(ad.DownloadImage(listing->image, listing->name), "DownloadImage");
    co_await EndOfFrame();
}

void TileRow::Update() {
    float x = 0.f;
    for (GameObject* tile : Object().Children()) {
        if (tile->IsRemoved()) continue;
        const Vec3 p = tile->LocalPosition();
        if (p.x != x || p.y != 0.f) tile->SetLocalPosition({x, 0.f, p.z});
        x += spacing;
    }
}

}  // namespace pawlour
