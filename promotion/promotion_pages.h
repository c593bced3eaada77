// Reading the pages behind the promotion strip: the published sheet of other apps and the
// store's details page of each.
//
// The sheet's text is cut at at signs: part 0 is ignored, each later part is one package id
// plus one extra trailing character. A store details page gives its cover image (the first
// `img` whose fifth attribute, whatever its name, is "Cover art"; its first attribute is the
// address) and the app's name (the first child of the first `h1` whose "itemprop" is
// "name"). An id the store does not list answers a page whose whole text is
// kStoreNotFoundText.
//
// Ids come from outside: they are data. One goes into an address only URL-encoded, and only
// when it looks like a package name (see IsPlausibleBundleId).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

class HtmlDocument;

/// The whole text of the store's page for an id it does not list.
extern const char* const kStoreNotFoundText;

/// `text` cut at every at sign; empty parts count.
[[nodiscard]] std::vector<std::string> SplitAtSigns(const std::string& text);
/// A sheet part without its trailing character ("" stays "").
[[nodiscard]] std::string BundleIdOf(const std::string& part);

/// True for "" (the store answers it as an unknown id) and for dot-separated words of
/// letters, digits and underscores, 255 characters at most: what a package name can be.
[[nodiscard]] bool IsPlausibleBundleId(std::string_view id);
/// `text` with every byte but letters, digits and "-._~" written as %XX.
[[nodiscard]] std::string UrlEncode(std::string_view text);
/// The store's details address of `bundleId`: `origin` + "/store/apps/details?id=" + the
/// URL-encoded id.
[[nodiscard]] std::string StoreDetailsAddress(const std::string& origin, std::string_view bundleId);

/// What a store details page says of its app.
struct StoreListing {
    std::string image;  ///< the cover image's address
    std::string name;   ///< the app's name
};
/// The cover image and the name on a store details page; nothing when either is missing.
/// The plain reading, through the whole document's tree and XPath.
[[nodiscard]] std::optional<StoreListing> PickStoreListing(const HtmlDocument& page);

/// What LoadGameAsset asks of a store details page.
struct StorePage {
    bool wholeTextIsErrorCode = false;    ///< its whole text content equals the given error code
    std::optional<StoreListing> listing;  ///< what PickStoreListing picks from its document
};
/// What LoadGameAsset asks of the store details page `page`: whether its whole text is
/// `errorCode`, and its listing.
[[nodiscard]] StorePage ReadStorePage(const HtmlDocument& page, std::string_view errorCode);

}  // namespace pawlour
