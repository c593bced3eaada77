// Reading the promotion strip's pages: HTML documents through XPath, the store's details
// page, the sheet's text, ids as data, and the gate in front of pictures from outside.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "tests/build_tree_paths.h"

#include "platform/file_read.h"
#include "platform/html.h"
#include "platform/image.h"
#include "promotion/promotion_pages.h"

namespace pawlour {
namespace {

// A file of data/; empty when it cannot be read (the test then fails on what it expected).
std::string ReadData(const std::string& relative) {
    // The reason for a failed read is dropped, as callers see only the empty string.
    std::string why;
    return ReadFileCapped(std::string(PAWLOUR_DATA_DIR) + "/" + relative, kArtFileCap, why).value_or("");
}

TEST(HtmlDocumentTest, AnswersTextNodesAttributesAndChildren) {
    const HtmlDocument doc = HtmlDocument::Parse(
        "<html><body><p>one <b>two</b></p><img src=a.png alt=x><img data-x=1 src=b.png>"
        "<h1 itemprop=name><span>Title</span> tail</h1></body></html>");
    // Text nodes are joined with nothing between them, so neighbouring elements run together as
    // "twoTitle".
    EXPECT_EQ(doc.TextContent(), "one twoTitle tail");
    const auto imgs = doc.Select("//img");
    ASSERT_EQ(imgs.size(), 2u);
    EXPECT_EQ(imgs[0].AttributeCount(), 2u);
    EXPECT_EQ(imgs[1].AttributeAt(1), "b.png");  // by position, in source order
    EXPECT_EQ(imgs[1].Attribute("src"), "b.png");
    // A position past the last attribute gives an empty answer and no error.
    EXPECT_EQ(imgs[1].AttributeAt(2), std::nullopt);
    const auto h1 = doc.Select("//h1");
    ASSERT_EQ(h1.size(), 1u);
    ASSERT_TRUE(h1[0].FirstChild());
    EXPECT_EQ(h1[0].FirstChild()->TextContent(), "Title");
    // A broken XPath expression selects nothing, just like one that matches nothing.
    EXPECT_TRUE(doc.Select("//[[broken").empty());
}

TEST(HtmlDocumentTest, AnyBytesAreADocumentAndNothingOutsideIsLoaded) {
    // The bytes with a NUL in front are built with an explicit length. Taken as a plain C string
    // they would end at that NUL and repeat the empty case.
    const std::string cases[] = {
        "", std::string("\0\xff\xfe garbage <<<>>>", sizeof("\0\xff\xfe garbage <<<>>>") - 1), "<html><body><p>unclosed <b>tags",
        "<!DOCTYPE html SYSTEM \"file:///etc/passwd\"><html><body>&xxe;ok</body></html>",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><x>&e;</x>",
    };
    for (const std::string& bytes : cases) {
        const HtmlDocument doc = HtmlDocument::Parse(bytes);
        // A passwd file holds "root:", so finding it in the text would mean that the external
        // entity had been read from disk. Beyond that, the loop asks that parsing and selecting
        // come back for each input.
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
    // An exact comparison, whitespace included, so the bundled page and the constant must be
    // changed together.
    EXPECT_EQ(HtmlDocument::Parse(ReadData("promotion/not-found.html")).TextContent(), kStoreNotFoundText);
}

TEST(StorePageTest, CoverNeedsItsFifthAttributeAndTheNameItsHeading) {
    struct Case {
        const char* name;
        const char* page;
        bool found;
    };
    // The image counts as the cover when its attribute at position 4, counted from zero, reads
    // "Cover art". With src, a, b, c in front the alt lands there; with one fewer it lands at 3
    // and is passed over.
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
    // The first image fails on its fifth attribute, and of the two that fit, the earlier wins. The
    // same goes for the two headings.
    const auto first = PickStoreListing(HtmlDocument::Parse(
        "<img src=shot a b c alt=Screenshot><img src=cover a b c alt='Cover art'><img src=late a b c alt='Cover art'>"
        "<h1 itemprop=name><span>Kitty</span> Cafe</h1><h1 itemprop=name>Other</h1>"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image, "cover");
    EXPECT_EQ(first->name, "Kitty");  // the heading's first child only
}

// However broken the page, the listing is the one its repaired tree holds; the not-found
// answer is the whole text's, wherever its pieces stand.
TEST(StorePageTest, ListingAndNotFoundAnswersHoweverBrokenThePage) {
    // Five attributes with the alt text last, the shape the listing needs, so a row without a
    // listing fails for its own reason.
    const std::string cover = "<img src=u a b c alt='Cover art'>";
    const std::string notFound = kStoreNotFoundText;
    struct Case {
        // Also the key by which the not-found checks further down pick their page, so renaming a
        // case means changing it in both places.
        const char* name;
        std::string page;
        bool found;  // a listing, read the plain way
    };
    // The loop checks only whether a listing is found, not what it holds. An empty or blank
    // heading therefore counts as found, and so do a cover and a heading that stand after the end
    // of the document.
    const Case cases[] = {
        {"cover before the name", cover + "<h1 itemprop=name>N</h1>", true},
        {"cover after the name", "<h1 itemprop=name>N</h1><p>x</p>" + cover + "<p>y</p>", true},
        {"whitespace before the heading's element", cover + "<h1 itemprop=name>\n  <span>N</span></h1>", true},
        {"whitespace only in the heading", "<html> <body> " + cover + " <h1 itemprop=name> \n </h1> </body> </html>", true},
        {"whitespace under an HTML 4.01 doctype",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html> <body> " + cover +
             " <h1 itemprop=name> <b>N</b></h1></body></html>",
         true},
        {"a comment first in the heading", cover + "<h1 itemprop=name><!-- c --><b>N</b></h1>", true},
        {"an instruction first in the heading", cover + "<h1 itemprop=name><?php echo 1 ?>N</h1>", true},
        {"a script first in the heading", cover + "<h1 itemprop=name><script>var a;</script>N</h1>", true},
        {"a heading closed at once", cover + "<h1 itemprop='name'/>N", true},
        {"an empty heading", cover + "<h1 itemprop=name></h1>", true},
        {"a long name, read in pieces", cover + "<h1 itemprop=name>" + std::string(5000, 'n') + "&amp;</h1>", true},
        {"a name past the size of a text node, which ends the document",
         cover + "<h1 itemprop=name>" + std::string(10'000'500, 'n') + "</h1>tail<img src=v a b c alt='Cover art'>", true},
        {"entities", "<img src='a&amp;b' a b c alt='Cover&#32;art'><h1 itemprop=name>Caf&eacute; &lt;3</h1>", true},
        {"covers inside a script, a comment and an attribute",
         "<script>" + cover + "</script><!--" + cover + "--><div title=\"" + cover + "\"></div><h1 itemprop=name>N</h1>",
         false},
        {"duplicate attributes, the first kept", "<img src=u src=v a b c alt='Cover art'><h1 itemprop=name itemprop=x>N</h1>",
         true},
        {"boolean and bare attributes", "<img checked a b c alt='Cover art'><img src a b c alt='Cover art'>"
                                        "<h1 itemprop=name>N</h1>",
         true},
        {"unclosed tags", "<div><p>" + cover + "<h1 itemprop=name>Name<p>more<b>bold", true},
        {"nested headings", "<h1 class=x><h1 itemprop=name>Inner</h1>Outer</h1>" + cover, true},
        {"a start tag cut at the end", cover + "<h1 itemprop=name", true},
        {"a cover cut at the end", "<h1 itemprop=name>N</h1><img src=u a b c alt='Cover art'", true},
        {"after the end of the document", "<html><body></body></html>" + cover + "<h1 itemprop=name>After</h1>text",
         true},
        {"a comment before it all and nodes after its end",
         "<!-- first --><html><head></head><body></body></html><!-- x -->" + cover + "<h1 itemprop=name>N</h1>", true},
        {"a doctype in the middle", "<html><body><p>a</p><!DOCTYPE html></body></html>" + cover + "<h1 itemprop=name>N</h1>",
         true},
        {"prefixed names", "<x:img src=u a b c alt='Cover art'><x:h1 itemprop=name>N</x:h1>", true},
        {"the xml prefix", "<xml:img src=u a b c alt='Cover art'><h1 itemprop=name>N</h1>", true},
        {"odd prefixes", "<:img src=u a b c alt='Cover art'><img: src=u a b c alt='Cover art'><a:b:h1 itemprop=name>N",
         false},
        {"deeper than the tree allows", std::string(300 * 5, ' ').replace(0, 0, [] {
             // Replacing zero characters inserts, so the page begins with 300 open divs, followed
             // by the 1500 spaces and then the cover. The cover and heading lie too deep to be
             // kept, hence no listing.
             std::string d;
             for (int i = 0; i < 300; ++i) d += "<div>";
             return d;
         }()) + cover + "<h1 itemprop=name>N</h1>",
         false},
        {"bytes that are not UTF-8 and a NUL", cover + std::string("<h1 itemprop=name>\xff\xfe\0N</h1>", 22), true},
        {"the not-found page", "<html><head><title>Not Found</title></head><body>\n  \n  We're sorry, the requested URL "
                               "was not found on this server.</body></html>",
         false},
        {"the not-found text across elements and a script",
         "<b>Not</b> <script>Found</script>\n  \n  We're sorry, <i>the requested URL</i> was not found on this server.",
         false},
        {"the not-found text and a listing", cover + "<h1 itemprop=name>" + notFound + "</h1>", true},
        {"the not-found text and more", "<p>" + notFound + "</p>" + cover + "<h1 itemprop=name>N</h1>", true},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadStorePage(HtmlDocument::Parse(c.page), kStoreNotFoundText).listing.has_value(), c.found);
    }
    // The whole text must equal the not-found text, not merely contain it: a heading that adds "N"
    // makes the answer false. Markup does not matter, so text split over elements, even a script,
    // still matches. A page can have a listing and be the not-found answer at once.
    const std::pair<const char*, bool> notFoundCases[] = {
        {"the not-found page", true},
        {"the not-found text across elements and a script", true},
        {"the not-found text and a listing", true},  // the cover has no text
        {"the not-found text and more", false},
        {"cover before the name", false},
    };
    for (auto [name, notFoundAnswer] : notFoundCases) {
        SCOPED_TRACE(name);
        // The name is made a std::string because comparing two char pointers would compare
        // addresses and not letters.
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) { return c.name == std::string(name); });
        // Stops here when a name has no case of its own, before the end iterator is dereferenced.
        ASSERT_NE(c, std::end(cases));
        EXPECT_EQ(ReadStorePage(HtmlDocument::Parse(c->page), kStoreNotFoundText).wholeTextIsErrorCode, notFoundAnswer);
    }
    EXPECT_TRUE(
        ReadStorePage(HtmlDocument::Parse(ReadData("promotion/not-found.html")), kStoreNotFoundText).wholeTextIsErrorCode);
    for (const char* app : {"kittycafe", "bunnygarden", "dinosplash", "puppypaint"}) {
        SCOPED_TRACE(app);
        const std::string page = ReadData(std::string("promotion/store/apps/details/com.pawlour.") + app + ".html");
        EXPECT_TRUE(ReadStorePage(HtmlDocument::Parse(page), kStoreNotFoundText).listing);
    }
}

// A page parsed beside the game: the answer of the reading comes back, and the game counts as
// waiting for the outside until it has.
TEST(StorePageTest, APageParsedBesideTheGameGivesItsAnswerAndIsAwaited) {
    const std::string page = ReadData("promotion/store/apps/details/com.pawlour.kittycafe.html");
    std::promise<void> go;
    // A shared future can be copied into the reading's lambda, while the promise stays here to
    // release it.
    std::shared_future<void> started = go.get_future().share();
    std::future<StorePage> reading = ParseAside(page, [started](const HtmlDocument& doc) {
        started.wait();  // held until the count is seen
        return ReadStorePage(doc, kStoreNotFoundText);
    });
    // The reading is still held at this point, so the count is sure to be 1. Without the hold the
    // parse could be over before it is looked at.
    EXPECT_EQ(HtmlParsesUnderWay(), 1);
    // Must come before the get below: the reading waits for this value, and get waits for the
    // reading.
    go.set_value();
    const StorePage read = reading.get();
    ASSERT_TRUE(read.listing);
    EXPECT_EQ(read.listing->name, PickStoreListing(HtmlDocument::Parse(page))->name);
    EXPECT_FALSE(read.wholeTextIsErrorCode);
    // The count has to be down by the time the answer can be had, or the game would go on waiting
    // for a page it already holds.
    EXPECT_EQ(HtmlParsesUnderWay(), 0);
}

TEST(SheetTest, PartsAreCutAtAtSignsAndLoseTheirLastCharacter) {
    const auto parts = SplitAtSigns("x@aaa1@bbb2@ccc3@end");
    ASSERT_EQ(parts.size(), 5u);
    // The part is "aaa1", and its last character is dropped whatever it is. A part of one
    // character becomes empty.
    EXPECT_EQ(BundleIdOf(parts[1]), "aaa");
    EXPECT_EQ(BundleIdOf("a"), "");
    EXPECT_EQ(SplitAtSigns("no separator").size(), 1u);
    // Empty parts are kept, so there is one part more than there are at signs: three here, and
    // seven for a sheet with six.
    EXPECT_EQ(SplitAtSigns("@@").size(), 3u);
    EXPECT_EQ(SplitAtSigns(HtmlDocument::Parse(ReadData("promotion/sheet.html")).TextContent()).size(), 7u);
}

TEST(BundleIdTest, OnlyPackageNamesGoIntoAnAddressAndAlwaysEncoded) {
    // An empty id passes and gives an address that ends in "id=". Otherwise each dot needs a name
    // on both sides, and characters with a meaning in an address, such as & or ?, are refused.
    for (const char* good : {"", "com.pawlour.kittycafe", "a", "com.a_b.c9"}) EXPECT_TRUE(IsPlausibleBundleId(good)) << good;
    for (const char* bad : {"com..x", ".com", "com.", "a b", "x&y=1", "../../etc", "com.x?id=2", "é"})
        EXPECT_FALSE(IsPlausibleBundleId(bad)) << bad;
    EXPECT_EQ(StoreDetailsAddress("https://store.test", "com.x_y"), "https://store.test/store/apps/details?id=com.x_y");
    EXPECT_EQ(StoreDetailsAddress("https://store.test", ""), "https://store.test/store/apps/details?id=");
    // Encoding goes byte by byte, so the é, two bytes in UTF-8, becomes %C3%A9. A space becomes
    // %20 and not a plus sign.
    EXPECT_EQ(UrlEncode("a&b=c d/é"), "a%26b%3Dc%20d%2F%C3%A9");
}

// ---- Pictures from outside ---------------------------------------------------------------

// A PNG signature and a whole IHDR chunk, its checksum right, and nothing after it.
std::string PngHeaderOf(unsigned width, unsigned height) {
    // The length of 16 is given because the literal holds NULs: 8 bytes of signature, 4 of chunk
    // length (13) and 4 of chunk type.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG numbers are stored highest byte first, so 300 goes out as 00 00 01 2C.
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    // A chunk's checksum covers its type and data but not its length: it starts after the 8 + 4
    // bytes in front and runs for 4 + 13 = 17.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(b.data() + 12), 17);
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((crc >> shift) & 0xFF);
    return b;
}

// A JPEG start whose frame header claims more bytes than follow; no zero byte in it, so a
// reader that looks for "<svg" in the first bytes finds the drawing after it.
std::string JpegStartOf(unsigned char side) {
    // The frame's length field is 0x0101, or 257 bytes. Each side is 0x01 followed by the given
    // byte, so 0x20 makes 288 x 288. The byte must not be zero, or it would end the search for the
    // drawing early.
    return std::string("\xFF\xD8\xFF\xC0\x01\x01\x08\x01", 8) + static_cast<char>(side) + "\x01" +
           static_cast<char>(side) + "\x03";
}

// Opened as binary so that the bytes arrive unchanged. A seed that cannot be opened comes back as
// an empty string.
std::string ReadSeed(const std::string& name) {
    std::ifstream in(std::string(PAWLOUR_SOURCE_DIR) + "/tests/fuzz/corpus/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Works on its own copy, so the caller's picture stays whole. The input must not be empty. A PNG
// ends with the checksum of its last chunk, so the flipped bit damages that and no pixel data.
std::string WithLastByteFlipped(std::string bytes) {
    bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
    return bytes;
}

constexpr const char* kDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='red'/></svg>";

TEST(ImageGateTest, RefusesBeforeDecodingWhatPassesTheCaps) {
    const std::string cover = ReadData("promotion/covers/kittycafe.png");
    // Checked first because several rows are built from the cover, and flipping the last byte of
    // an empty string is not allowed.
    ASSERT_FALSE(cover.empty());
    struct Case {
        const char* name;
        std::string bytes;
        ImageLimits limits;
        // A piece of the expected message, which shows which check refused the bytes: the byte
        // cap, the size in the header, the format or the decoding itself.
        const char* error;  // nullptr: decodes
    };
    const Case cases[] = {
        {"a cover", cover, {}, nullptr},
        {"more bytes than the cap", cover, {.maxBytes = 1000}, "over the cap"},
        {"a 20000 x 20000 PNG header", PngHeaderOf(20000, 20000), {}, "20000x20000"},
        {"wider than the cap", cover, {.maxSide = 100}, "256x256"},
        {"not an image", "<html>not an image</html>", {}, "not a PNG"},
        {"a header with nothing after it", PngHeaderOf(64, 64), {}, "does not decode"},
        // The chunk after the header claims two megabytes that are not there: a damaged chunk
        // like this once kept a decoder reading for ever.
        {"a PNG with a damaged chunk", ReadSeed("image/png-with-a-damaged-chunk"), {}, "does not decode"},
        {"a PNG whose last chunk's checksum is wrong", WithLastByteFlipped(cover), {}, "does not decode"},
        // The JPEG reader refuses these bytes as a JPEG, and no other reader of SDL_image
        // (here its SVG reader) gets a second try.
        {"a drawing behind a JPEG header", JpegStartOf(0x20) + kDrawing, {}, "not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = DecodeImage(c.bytes, c.limits, error);
        if (!c.error) {
            ASSERT_TRUE(image) << error;
            // The size is fixed here because the cover is the one row that decodes. Its pixels
            // take four bytes each, 262144 in all.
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
    // The markers up to the first scan: an application block, the frame, the scan's header.
    const char kJpeg[] = "\xFF\xD8\xFF\xE0\x00\x04..\xFF\xC0\x00\x0B\x08\x01\x2C\x02\x58\x01\x01\x11\x00"
                         "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00";
    // Sized by the array and not by the first NUL, as the markers hold zero bytes; the one taken
    // off is the literal's own terminator.
    std::string jpeg(kJpeg, sizeof(kJpeg) - 1);
    ASSERT_TRUE(ReadImageHeader(jpeg));
    // A JPEG frame stores the height before the width: 01 2C is 300 and 02 58 is 600. A reader
    // that took them in the usual order would swap the two.
    EXPECT_EQ(ReadImageHeader(jpeg)->width, 600);
    EXPECT_EQ(ReadImageHeader(jpeg)->height, 300);
    // A lossless WebP's header: the signature byte, then 14 bits each of width and height
    // less one (1024 x 512), no alpha, version 0.
    const std::string webp = std::string("RIFF\x14\0\0\0WEBPVP8L\x08\0\0\0\x2f\xff\xc3\x7f\0\0\0\0", 28);
    // After the signature byte, the bytes ff c3 7f 00 read lowest first are 0x007FC3FF. The low 14
    // bits are 1023 and the next 14 are 511, and adding one to each gives 1024 x 512.
    ASSERT_TRUE(ReadImageHeader(webp));
    EXPECT_EQ(ReadImageHeader(webp)->width, 1024);
    EXPECT_EQ(ReadImageHeader(webp)->height, 512);
    // A GIF is none of the three formats, so its signature gives no header at all.
    EXPECT_FALSE(ReadImageHeader("GIF89a"));
}

}  // namespace
}  // namespace pawlour
