/*
 * Turns sheet text into package ids, ids into store addresses, and parsed store pages into
 * listings. StoreDetailsAddress encodes an id but does not check it, so the test with
 * IsPlausibleBundleId has to come first. The functions keep no state between calls.
 */
#include "promotion/promotion_pages.h"

#include <cctype>

#include "platform/html.h"

namespace pawlour {

const char* const kStoreNotFoundText =
    "Not Found\n  \n  We're sorry, the requested URL was not found on this server.";

std::vector<std::string> SplitAtSigns(const std::string& text) {
    // Starts with one empty part, so "" gives one part and "x@ab" gives "x" and "ab".
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '@')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The last character goes whatever it is: "a.bc," gives "a.bc", but a bare "a.bc" gives "a.b".
std::string BundleIdOf(const std::string& part) { return part.empty() ? part : part.substr(0, part.size() - 1); }

bool IsPlausibleBundleId(std::string_view id) {
    if (id.empty()) return true;
    if (id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
    char previous = 0;
    for (char c : id) {
        const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        if (!word && c != '.') return false;
        if (c == '.' && previous == '.') return false;
        previous = c;
    }
    return true;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, because isalnum is undefined for most negative values and a negative byte
        // would index kHex below its start. Example: '/' is 47, so 47 >> 4 = 2 and 47 & 15 = 15
        // give %2F.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string StoreDetailsAddress(const std::string& origin, std::string_view bundleId) {
    return origin + "/store/apps/details?id=" + UrlEncode(bundleId);
}

std::optional<StoreListing> PickStoreListing(const HtmlDocument& page) {
    std::optional<std::string> image;
    for (const HtmlNode& img : page.Select("//img")) {
        if (img.AttributeAt(4) == "Cover art") {
            image = img.AttributeAt(0);
            break;
        }
    }
    std::optional<std::string> name;
    for (const HtmlNode& h1 : page.Select("//h1")) {
        if (h1.Attribute("itemprop") == "name") {
            // An h1 without children still counts as found, with an empty name.
            const std::optional<HtmlNode> first = h1.FirstChild();
            name = first ? first->TextContent() : std::string();
            break;
        }
    }
    if (!image || !name) return std::nullopt;
    return StoreListing{*image, *name};
}

StorePage ReadStorePage(const HtmlDocument& page, std::string_view errorCode) {
    return StorePage{page.TextContent() == errorCode, PickStoreListing(page)};
}

}  // namespace pawlour
