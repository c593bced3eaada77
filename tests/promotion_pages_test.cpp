// Reading the promotion strip's pages: HTML documents through XPath, the store's details
// page, the sheet's text, ids as data, and the gate in front of pictures from outside.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/html.h"
#include "platform/image.h"
#include "promotion/promotion_pages.h"

namespace pawlour {
namespace {

std::string ReadData(const std::string& relative) {
    std::ifstream in(std::string(PAWLOUR_DATA_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HtmlDocumentTest, AnswersTextNodesAttributesAndChildren) {
    const HtmlDocument doc = HtmlDocument::Parse(
        "<html><body><p>one <b>two</b></p><img src=a.png alt=x><img data-x=1 src=b.png>"
        "<h1 itemprop=name><span>Title</span> tail</h1></body></html>");
    EXPECT_EQ(doc.TextContent(), "one twoTitle tail");
    const auto imgs = doc.Select("//img");
    ASSERT_EQ(imgs.size(), 2u);
    EXPECT_EQ(imgs[0].AttributeCount(), 2u);
    EXPECT_EQ(imgs[1].AttributeAt(1), "b.png");  // by position, in source order
    EXPECT_EQ(imgs[1].Attribute("src"), "b.png");
    EXPECT_EQ(imgs[1].AttributeAt(2), std::nullopt);
    const auto h1 = doc.Select("//h1");
    ASSERT_EQ(h1.size(), 1u);
    ASSERT_TRUE(h1[0].FirstChild());
    EXPECT_EQ(h1[0].FirstChild()->TextContent(), "Title");
    EXPECT_TRUE(doc.Select("//[[broken").empty());
}

TEST(HtmlDocumentTest, AnyBytesAreADocumentAndNothingOutsideIsLoaded) {
    const std::string cases[] = {
        "", std::string("\0\xff\xfe garbage <<<>>>", sizeof("\0\xff\xfe garbage <<<>>>") - 1), "<html><body><p>unclosed <b>tags",
        "<!DOCTYPE html SYSTEM \"file:///etc/passwd\"><html><body>&xxe;ok</body></html>",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><x>&e;</x>",
    };
    for (const std::string& bytes : cases) {
        const HtmlDocument doc = HtmlDocument::Parse(bytes);
        EXPECT_EQ(doc.TextContent().find("root:"), std::string::npos);
        (void)doc.Select("//img");
    }
}

TEST(StorePageTest, BundledPagesHaveTheShapesTheStripReads) {
    const HtmlDocument page = HtmlDocument::Parse(ReadData("promotion/store/apps/details/com.pawlour.kittycafe.html"));
    const auto listing = PickStoreListing(page);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->image, "bundled:/covers/kittycafe.png");
    EXPECT_EQ(listing->name, "Kitty Caf\u00e9");
    EXPECT_EQ(HtmlDocument::Parse(ReadData("promotion/not-found.html")).TextContent(), kStoreNotFoundText);
}

TEST(StorePageTest, CoverNeedsItsFifthAttributeAndTheNameItsHeading) {
    struct Case {
        const char* name;
        const char* page;
        bool found;
    };
    const Case cases[] = {
        {"five attributes", "<img src=u1 a b c alt='Cover art'><h1 itemprop=name>N</h1>", true},
        {"four attributes never match", "<img src=u1 a b alt='Cover art'><h1 itemprop=name>N</h1>", false},
        {"fifth attribute by position, not by name", "<img src=u1 a b c title='Cover art'><h1 itemprop=name>N</h1>",
         true},
        {"a heading without itemprop", "<img src=u1 a b c alt='Cover art'><h1>N</h1>", false},
        {"a changed layout", "<div class=cover style='background:url(u1)'></div><h2>N</h2>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto listing = PickStoreListing(HtmlDocument::Parse(c.page));
        ASSERT_EQ(listing.has_value(), c.found);
        if (listing) {
            EXPECT_EQ(listing->image, "u1");
            EXPECT_EQ(listing->name, "N");
        }
    }
    const auto first = PickStoreListing(HtmlDocument::Parse(
        "<img src=shot a b c alt=Screenshot><img src=cover a b c alt='Cover art'><img src=late a b c alt='Cover art'>"
        "<h1 itemprop=name><span>Kitty</span> Cafe</h1><h1 itemprop=name>Other</h1>"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image, "cover");
    EXPECT_EQ(first->name, "Kitty");  // the heading's first child only
}

TEST(SheetTest, PartsAreCutAtAtSignsAndLoseTheirLastCharacter) {
    const auto parts = SplitAtSigns("x@aaa1@bbb2@ccc3@end");
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(BundleIdOf(parts[1]), "aaa");
    EXPECT_EQ(BundleIdOf("a"), "");
    EXPECT_EQ(SplitAtSigns("no separator").size(), 1u);
    EXPECT_EQ(SplitAtSigns("@@").size(), 3u);
    EXPECT_EQ(SplitAtSigns(HtmlDocument::Parse(ReadData("promotion/sheet.html")).TextContent()).size(), 7u);
}

TEST(BundleIdTest, OnlyPackageNamesGoIntoAnAddressAndAlwaysEncoded) {
    for (const char* good : {"", "com.pawlour.kittycafe", "a", "com.a_b.c9"}) EXPECT_TRUE(IsPlausibleBundleId(good)) << good;
    for (const char* bad : {"com..x", ".com", "com.", "a b", "x&y=1", "../../etc", "com.x?id=2", "é"})
        EXPECT_FALSE(IsPlausibleBundleId(bad)) << bad;
    EXPECT_EQ(StoreDetailsAddress("https://store.test", "com.x_y"), "https://store.test/store/apps/details?id=com.x_y");
    EXPECT_EQ(StoreDetailsAddress("https://store.test", ""), "https://store.test/store/apps/details?id=");
    EXPECT_EQ(UrlEncode("a&b=c d/é"), "a%26b%3Dc%20d%2F%C3%A9");
}

// ---- Pictures from outside ---------------------------------------------------------------

std::string PngHeaderOf(unsigned width, unsigned height) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

// A JPEG start whose frame header claims more bytes than follow; no zero byte in it, so a
// reader that looks for "<svg" in the first bytes finds the drawing after it.
std::string JpegStartOf(unsigned char side) {
    return std::string("\xFF\xD8\xFF\xC0\x01\x01\x08\x01", 8) + static_cast<char>(side) + "\x01" +
           static_cast<char>(side) + "\x03";
}

constexpr const char* kDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='red'/></svg>";

TEST(ImageGateTest, RefusesBeforeDecodingWhatPassesTheCaps) {
    const std::string cover = ReadData("promotion/covers/kittycafe.png");
    ASSERT_FALSE(cover.empty());
    struct Case {
        const char* name;
        std::string bytes;
        ImageLimits limits;
        const char* error;  // nullptr: decodes
    };
    const Case cases[] = {
        {"a cover", cover, {}, nullptr},
        {"more bytes than the cap", cover, {.maxBytes = 1000}, "over the cap"},
        {"a 20000 x 20000 PNG header", PngHeaderOf(20000, 20000), {}, "20000x20000"},
        {"wider than the cap", cover, {.maxSide = 100}, "256x256"},
        {"not an image", "<html>not an image</html>", {}, "not a PNG"},
        {"a header with nothing after it", PngHeaderOf(64, 64), {}, "does not decode"},
        // Only the JPEG reader may see these bytes, and it refuses them: no other reader of
        // SDL_image (here its SVG reader) gets a second try.
        {"a drawing behind a JPEG header", JpegStartOf(0x20) + kDrawing, {}, "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = DecodeImage(c.bytes, c.limits, error);
        if (!c.error) {
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->width, 256);
            EXPECT_EQ(image->rgba.size(), 256u * 256u * 4u);
        } else {
            EXPECT_FALSE(image);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(ImageGateTest, HeadersOfTheThreeFormatsGiveTheirSize) {
    EXPECT_EQ(ReadImageHeader(PngHeaderOf(300, 200))->width, 300);
    const char kJpeg[] = "\xFF\xD8\xFF\xE0\x00\x04..\xFF\xC0\x00\x11\x08\x01\x2C\x02\x58";
    std::string jpeg(kJpeg, sizeof(kJpeg) - 1);
    ASSERT_TRUE(ReadImageHeader(jpeg));
    EXPECT_EQ(ReadImageHeader(jpeg)->width, 600);
    EXPECT_EQ(ReadImageHeader(jpeg)->height, 300);
    std::string webp = std::string("RIFF\0\0\0\0WEBPVP8X", 16) + std::string(8, '\0') +
                       std::string("\xFF\x03\0\xFF\x03\0", 6);
    ASSERT_TRUE(ReadImageHeader(webp));
    EXPECT_EQ(ReadImageHeader(webp)->width, 1024);
    EXPECT_FALSE(ReadImageHeader("GIF89a"));
}

}  // namespace
}  // namespace pawlour
