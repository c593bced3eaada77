/*
 * Fills one promotion tile in a single sequence: fetch the picture, decode it beside the game,
 * then set the caption and wire the tap. A failed download or decode is logged and falls through
 * to the caption and tap. BundleId is read late, for the sprite's name and again at each tap, so
 * it must be set before the sequence gets that far.
 */
#include "promotion/game_ad.h"

#include <future>

#include "platform/components.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/outside_text.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "promotion/page_download.h"
#include "promotion/promotion_pages.h"
#include "common/parental_gate.h"

namespace pawlour {

PAWLOUR_REGISTER(GameAd, c) {
    c.Field("Img", &GameAd::Img).Carrying<UIRawImage>();
    c.Field("Name", &GameAd::Name).Carrying<UIText>();
    c.Field("ShowText", &GameAd::ShowText);
    c.Field("BundleId", &GameAd::BundleId);
    c.Op("RegistorButton", &GameAd::RegistorButton);
    c.Op("OpenLink", &GameAd::OpenLink);
}

void GameAd::SetUp(const std::string& mediaUrl, const std::string& name, const std::string& bundleId) {
    BundleId = bundleId;
    StartSequence(DownloadImage(mediaUrl, name), "DownloadImage");
}

// Both strings are taken by value because the sequence outlives the call that starts it;
// references could dangle after the first wait.
Sequence GameAd::DownloadImage(std::string MediaUrl, std::string name) {
    PageDownload download;
    HttpLimits limits = Runtime::Current().Services().Settings().download;
    // The byte cap is the image decoder's own; the other limits stay those of the settings.
    limits.maxBytes = ImageLimits{}.maxBytes;
    download.Start(MediaUrl, limits);
    co_await WaitUntil([d = &download] { return d->done; });
    if (!download.result.Ok()) {
        Log::Info(download.result.error);
    } else {
        // The body is moved out here, so download.result.body must not be read afterwards.
        std::future<DecodeResult> decoding = DecodeImageAside(std::move(download.result.body), ImageLimits{});
        co_await WaitUntil([f = &decoding] { return Ready(*f); });
        DecodeResult decoded = decoding.get();
        if (!decoded.image) {
            Log::Info(decoded.error);
        } else {
            UIRawImage& shown = Img->Need<UIRawImage>();
            // On a repeated run this frees the sprite the image still points to, so no wait may
            // come before the texture is set below.
            picture_ = std::make_unique<Sprite>();
            picture_->name = BundleId;
            picture_->size = shown.size;
            picture_->pixels = std::make_shared<const DecodedImage>(std::move(*decoded.image));
            shown.texture = picture_.get();
        }
    }
    // The name is the store page's: one clean line of a length a tile can show.
    Name->Need<UIText>().text = CleanOutsideText(name);
    Name->SetActive(ShowText);
    RegistorButton();
}

void GameAd::RegistorButton() {
    if (UIButton* button = Object().Get<UIButton>()) button->AddListener([this] { OpenLink(); });
}

void GameAd::OpenLink() {
    OpenThroughParentalGate(StoreDetailsAddress(Runtime::Current().Services().Settings().storeOrigin, BundleId));
}

}  // namespace pawlour
