// The promotion strip against a real HTTP server on loopback that serves a sheet, store
// pages and cover pictures, and fails in the ways the network does.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <httplib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/components.h"
#include "platform/file_read.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/url_opener.h"
#include "promotion/game_ad.h"
#include "promotion/load_promotionad.h"
#include "promotion/promotion_pages.h"
#include "common/parental_gate.h"

namespace pawlour {
namespace {

// A file of data/; empty when it cannot be read (the test then fails on what it expected).
std::string ReadData(const std::string& relative) {
    // The reason for a failed read lands in `why` and is dropped; the caller sees only an empty
    // string, the same as for an empty file.
    std::string why;
    return ReadFileCapped(std::string(PAWLOUR_DATA_DIR) + "/" + relative, kArtFileCap, why).value_or("");
}

// Both arguments go into the markup unescaped, so a quote or an angle bracket in them would change
// the page's structure. Tests that need odd characters write their page out by hand.
std::string StorePage(const std::string& image, const std::string& name) {
    return "<html><body><img src=\"" + image + "\" class=c itemprop=image width=256 alt=\"Cover art\">"
           "<h1 itemprop=\"name\"><span>" + name + "</span></h1></body></html>";
}

// The sheet at /sheet; store pages at /store/apps/details?id=ID from `pages` (an unknown id
// gets the not-found page with 404); pictures at /img/NAME.
class StoreServer {
public:
    // The handlers read these three on the server's threads without taking `mutex_`. Fill them
    // before a client can send its first request, and leave them alone while requests may be
    // running.
    std::string sheet;
    std::map<std::string, std::string> pages;   // id -> page
    std::map<std::string, std::string> images;  // name -> bytes

    // The routes are registered and the port is bound before the thread starts, so `Origin()` is
    // valid as soon as the constructor returns. The closing loop waits until the server accepts
    // connections, so that an early `stop()` or a first request does not meet a server that is
    // still starting.
    StoreServer() {
        server_.Get("/sheet", [this](const httplib::Request&, httplib::Response& res) {
            // Counted on arrival, before the answer is sent: a test that sees the count at 1
            // cannot assume that the client already has the sheet.
            Count("/sheet");
            res.set_content("<html><body><p>" + sheet + "</p></body></html>", "text/html");
        });
        server_.Get("/store/apps/details", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.has_param("id") ? req.get_param_value("id") : "<none>";
            Count("id=" + id);
            if (id == "stall") {
                // The wait gives up `mutex_` while it sleeps, so other requests can still be
                // counted. The handler returns only when the destructor sets `stopping_`, which
                // makes this id outlast any client time-out.
                std::unique_lock lock(mutex_);
                release_.wait(lock, [this] { return stopping_; });
                return;
            }
            if (id == "huge") {
                // 50u << 20 is 52,428,800 bytes, fifty times the 1,048,576 that `Strip` allows a
                // download.
                res.set_content(std::string(50u << 20, 'x'), "text/html");
                return;
            }
            auto it = pages.find(id);
            if (it == pages.end()) {
                res.status = 404;
                res.set_content(ReadData("promotion/not-found.html"), "text/html");
                return;
            }
            // `rfind` with position 0 matches only at the start, so it is a prefix test:
            // `gone.app` gets its page with 404, `good.app` gets 200.
            res.status = id.rfind("gone", 0) == 0 ? 404 : 200;  // a store page with an error status
            res.set_content(it->second, "text/html");
        });
        // The bracketed part of the pattern becomes `matches[1]`, the key into `images`:
        // `/img/one` looks up `one`. A name that was not filled in gives a bare 404, which is how
        // a test makes a picture download fail.
        server_.Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            auto it = images.find(req.matches[1]);
            if (it == images.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // `listen_after_bind` blocks until `stop()` is called, hence a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters. A handler stalled on `release_` has to be let go first, because the
    // listening call waits for its running handlers before it returns, and `join` would then wait
    // for ever. The flag is set under the mutex so that a handler between its check and its sleep
    // cannot miss the wake-up.
    ~StoreServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Keys are `/sheet` or `id=` followed by the id. The lookup inserts a zero for a key not seen
    // before, so asking about a request that never came gives 0, and the method cannot be const.
    [[nodiscard]] int Requests(const std::string& what) {
        std::lock_guard lock(mutex_);
        return counts_[what];
    }
    // Returns a copy made under the lock, since handler threads may append while the test
    // compares. Ids stand in order of arrival, repeats included.
    [[nodiscard]] std::vector<std::string> StoreRequests() {
        std::lock_guard lock(mutex_);
        return order_;
    }

private:
    void Count(const std::string& what) {
        std::lock_guard lock(mutex_);
        ++counts_[what];
        // Only store requests enter the ordered list, without their prefix: `id=aaa` is stored as
        // `aaa`, and `id=` as an empty string.
        if (what.rfind("id=", 0) == 0) order_.push_back(what.substr(3));
    }
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool stopping_ = false;
    std::map<std::string, int> counts_;
    std::vector<std::string> order_;
};

// A runtime with one loader, one tile template and a strip to fill, pointed at a `StoreServer`.
// Members are destroyed in reverse order, so `useOpener` ends before the `opened` it refers to,
// and `rt` goes last. Tests declare the server before the strip, so the server outlives the
// downloads made from it.
struct Strip {
    Runtime rt;
    LogCapture log;
    RecordingUrlOpener opened;
    UrlOpenerScope useOpener{opened};
    GameObject* parent = nullptr;
    LoadPromotionad* loader = nullptr;

    Strip(const StoreServer& server, bool testMode = false, int adCount = 10, double timeout = 5.0) {
        ServiceSettings s;
        s.sheetUrl = server.Origin() + "/sheet";
        s.storeOrigin = server.Origin();
        s.promotionTestPackage = "com.test.one";
        s.download.timeoutSeconds = timeout;
        // One mebibyte, 1,048,576 bytes: the `huge` page must stay above this for its test to mean
        // anything.
        s.download.maxBytes = 1u << 20;
        rt.UseServices(std::make_unique<OutsideServices>(s));
        GameObject& templates = rt.Create("Templates");
        // The template tile hangs under an inactive parent and outside `PromoStrip`, so it is not
        // itself counted by `Tiles()`.
        templates.SetActive(false);
        GameObject& tile = rt.Create("AdTile", &templates);
        tile.Add<BoxCollider>().size = {1.5f, 1.5f, 1.f};
        tile.Add<UIButton>();
        GameObject& img = rt.Create("AdPicture", &tile);
        // Tests compare the texture with this sprite's address to tell whether a cover has
        // replaced it. The address is that of a member, so a `Strip` must stay where it was built.
        img.Add<UIRawImage>().texture = &placeholder;
        GameObject& name = rt.Create("AdName", &tile);
        name.Add<UIText>();
        GameAd& ad = tile.Add<GameAd>();
        ad.Img = &img;
        ad.Name = &name;
        ad.ShowText = true;
        parent = &rt.Create("PromoStrip");
        parent->Add<TileRow>();
        GameObject& holder = rt.Create("Promotion");
        // The holder stays inactive until all the loader's fields are set, so the loader does not
        // come alive with a null `Prefeb` or `Parent`.
        holder.SetActive(false);
        loader = &holder.Add<LoadPromotionad>();
        loader->Prefeb = &tile;
        loader->Parent = parent;
        loader->EnableTestCase = testMode;
        loader->AdCount = adCount;
        holder.SetActive(true);
    }
    // Frames of game time, with real time passing so that downloads can arrive.
    void Run(double seconds) {
        // `seconds` is real time, not game time. Every pass adds one `kFrameTime` to the game and
        // sleeps at least 2 ms, so the two clocks run at different rates; use `rt.Advance` to
        // cover a given span of game time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            rt.Frame(Runtime::kFrameTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Runs until `done` holds (or `limit` seconds of real time pass).
    template <class F>
    bool RunUntil(F done, double limit = 10.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        // The condition is tested before the deadline and before a frame is drawn, so a condition
        // that already holds returns true without advancing the game, even with no time left.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            rt.Frame(Runtime::kFrameTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Lists the tiles in child order, leaving out objects marked as removed. The pointers belong
    // to the runtime; fetch the list again after running frames.
    [[nodiscard]] std::vector<GameAd*> Tiles() const {
        std::vector<GameAd*> tiles;
        for (GameObject* o : parent->Children())
            if (!o->IsRemoved()) tiles.push_back(o->Get<GameAd>());
        return tiles;
    }

    Sprite placeholder{"wait", "wait.svg", {1.3f, 1.3f}, {0.5f, 0.5f}, nullptr};
};

std::string Cover() { return ReadData("promotion/covers/kittycafe.png"); }

TEST(PromotionStripTest, TestModeMakesOneTileForItsIdAndReadsNoSheet) {
    StoreServer server;
    server.pages["com.test.one"] = StorePage(server.Origin() + "/img/one", "One");
    server.images["one"] = Cover();
    Strip strip(server, /*testMode=*/true);
    // The size check comes first and short-circuits, so index 0 is not touched while the strip is
    // empty. A changed texture means that the cover has arrived.
    ASSERT_TRUE(strip.RunUntil([&] { return strip.Tiles().size() == 1 && strip.Tiles()[0]->Img->Get<UIRawImage>()->texture != &strip.placeholder; }));
    // Half a second more gives a wrong second tile, or a late request for the sheet, the time to
    // show up before the counts are checked.
    strip.Run(0.5);
    EXPECT_EQ(strip.Tiles().size(), 1u);
    EXPECT_EQ(strip.Tiles()[0]->BundleId, "com.test.one");
    EXPECT_EQ(strip.Tiles()[0]->Name->Get<UIText>()->text, "One");
    EXPECT_EQ(server.Requests("/sheet"), 0);
}

// The sheet's index rules: which ids are asked for, in order.
TEST(PromotionStripTest, SheetPartsGiveTheIdsTheIndexRulesTake) {
    struct Case {
        const char* name;
        std::string sheet;
        int adCount;
        std::vector<std::string> asked;
    };
    // The first row splits into x, aaa1, bbb2, ccc3 and end. The expected ids come from index 1 up
    // to, but not including, the last two parts, each without its last character: aaa and bbb.
    // `AdCount` bounds the index rather than the number of ids, so 2 leaves index 1 alone, and a
    // lone `a` shortens to the empty id.
    const std::vector<Case> cases = {
        {"five parts, AdCount 10", "x@aaa1@bbb2@ccc3@end", 10, {"aaa", "bbb"}},
        {"five parts, AdCount 2", "x@aaa1@bbb2@ccc3@end", 2, {"aaa"}},
        {"a one-character part asks for the empty id", "x@a@bbb2@ccc3@end", 10, {"", "bbb"}},
        {"AdCount 0 loads none", "x@aaa1@bbb2@ccc3@end", 0, {}},
        {"no at sign, no ids", "just text", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts the request list empty. It has no pages, so every id
        // gets a 404, but the request is recorded all the same.
        StoreServer server;
        server.sheet = c.sheet;
        Strip strip(server, false, c.adCount);
        ASSERT_TRUE(strip.RunUntil([&] { return server.Requests("/sheet") == 1; }));
        strip.rt.Advance(2.5f);  // the loader's wait after the sheet
        // The result is ignored on purpose: after a time-out the comparison below fails and prints
        // both lists. For a case that expects no ids this returns at once, and the short run after
        // it is what would catch an unwanted request.
        strip.RunUntil([&] { return server.StoreRequests().size() >= c.asked.size(); }, 5.0);
        strip.Run(0.3);
        EXPECT_EQ(server.StoreRequests(), c.asked);
    }
}

// What the sheet and a store page say is one clean line wherever the game writes it: a line
// break in an id or a cover address writes no second, forged line; a huge id is not a huge
// line; bytes that are not UTF-8 never reach the log or a tile's name.
TEST(PromotionStripTest, OutsideTextIsOneCleanLineInTheLogAndOnTheTile) {
    StoreServer server;
    const std::string forged = "Something wrong with URL: Please Check This BundleId=> forged";
    // The trailing at sign adds an empty last part, so `end` and that part are the two left out.
    // Three ids remain: one with a line break, one of 100,001 characters, and `odd.app`.
    server.sheet = "x@bad\n" + forged + ";@" + std::string(100000, 'y') + "!;@odd.app;@end@";
    server.pages["odd.app"] = "<html><body><img src=\"&#10;" + forged + "\" class=c itemprop=image width=256 "
                              "alt=\"Cover art\"><h1 itemprop=\"name\"><span>Kitty&#10;\xff Caf\xc3\xa9</span></h1>"
                              "</body></html>";
    Strip strip(server);
    ASSERT_TRUE(strip.RunUntil([&] { return !strip.Tiles().empty() && !strip.Tiles()[0]->Name->Get<UIText>()->text.empty(); }, 15.0));
    strip.Run(0.3);
    // The line break, given as `&#10;`, is shown as a backslash and an n. The lone `\xff` byte
    // becomes the replacement character U+FFFD, and the valid two-byte é is kept.
    EXPECT_EQ(strip.Tiles()[0]->Name->Get<UIText>()->text, "Kitty\\n\xef\xbf\xbd Caf\xc3\xa9");
    // The two lines expected next both end in the forged text, so zero here means that no line
    // consists of that text alone.
    EXPECT_EQ(strip.log.Count(forged), 0);
    EXPECT_EQ(strip.log.Count("Something wrong with URL: Please Check This BundleId=> bad\\n" + forged), 1);
    EXPECT_EQ(strip.log.Count("not an http or https address: \\n" + forged), 1);
    for (const std::string& line : strip.log.Lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_LE(line.size(), 600u) << line.substr(0, 80);
    }
}

TEST(PromotionStripTest, PagesThatAreNoTileAreSkippedAndTheNextIdFollows) {
    StoreServer server;
    // Nine parts with the empty last one, so indexes 1 to 6 are taken, which is all the ids up to
    // `good.app`. That one stands last so that its tile proves the loader got past each failure
    // before it.
    server.sheet = "x@unknown.id;@changed.layout;@gone.app;@huge;@bad id!;@good.app;@end@";
    server.pages["changed.layout"] = "<html><body><div class=cover></div><h2>Changed</h2></body></html>";
    server.pages["gone.app"] = StorePage(server.Origin() + "/img/gone", "Gone");  // 404 with a store page
    server.pages["good.app"] = StorePage(server.Origin() + "/img/good", "Good");
    server.images["good"] = Cover();
    Strip strip(server);
    ASSERT_TRUE(strip.RunUntil([&] { return strip.Tiles().size() == 2; }, 15.0));
    strip.Run(0.5);
    const auto tiles = strip.Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->BundleId, "gone.app");  // parsed whatever its status
    EXPECT_EQ(tiles[1]->BundleId, "good.app");  // in id order
    EXPECT_EQ(strip.log.Count("Something wrong with URL: Please Check This BundleId=> unknown.id"), 1);
    EXPECT_EQ(strip.log.Count("Something wrong with URL: Please Check This BundleId=> bad id!"), 1);
    // The server decodes the query before counting, so a request for this id would appear here
    // with its plain space.
    EXPECT_EQ(server.Requests("id=bad id!"), 0);  // not a package name: never asked for
    EXPECT_EQ(server.Requests("id=huge"), 1);     // asked for, capped, no tile
}

TEST(PromotionStripTest, NoServerOrOneThatNeverAnswersEndsWithoutTiles) {
    StoreServer server;
    server.sheet = "x@stall;@good.app;@end@";
    server.pages["good.app"] = StorePage(server.Origin() + "/img/good", "Good");
    Strip strip(server, false, 10, /*timeout=*/1.0);
    // `stall` gets no answer while the server lives, so reaching `good.app` depends on the client
    // giving up after its one second.
    ASSERT_TRUE(strip.RunUntil([&] { return strip.Tiles().size() == 1; }, 10.0));  // after the stall's time-out
    EXPECT_EQ(strip.Tiles()[0]->BundleId, "good.app");

    // A refused connection, and a sheet address that redirects to a file.
    for (const std::string& sheet : {std::string("http://127.0.0.1:1/sheet"), server.Origin() + "/to-file"}) {
        SCOPED_TRACE(sheet);
        ServiceSettings s;
        s.sheetUrl = sheet;
        Runtime rt;
        rt.UseServices(std::make_unique<OutsideServices>(s));
        GameObject& parent = rt.Create("PromoStrip");
        GameObject& holder = rt.Create("Promotion");
        LoadPromotionad& loader = holder.Add<LoadPromotionad>();
        loader.Parent = &parent;
        loader.Prefeb = &parent;
        loader.AdCount = 10;
        // Goes on while a download is pending or game time is below 1.5 s; the second half keeps
        // the loop from ending before the first request has been made. The cap of 400 passes, at
        // least 0.8 s of sleeping, ends the loop even if a download stays pending.
        for (int i = 0; i < 400 && rt.Services().Http().Pending() + (rt.Time().time < 1.5 ? 1 : 0) > 0; ++i) {
            rt.Frame(Runtime::kFrameTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Runs past the loader's wait after the sheet, so a tile made late would be counted.
        rt.Advance(3.f);
        EXPECT_EQ(parent.ChildCount(), 0);
    }
}

TEST(PromotionTileTest, PictureGateFailuresKeepTheTemplatePictureAndTheTapStillWorks) {
    struct Case {
        const char* name;
        std::string image;  // "" : the download fails
    };
    // The length is passed because the data contains NUL bytes: built from the literal alone, the
    // string would stop after the first eight.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
    // Every chunk whole, but the pixels are not a zlib stream: only the decoder, on its
    // worker thread, finds out.
    std::string undecodable(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06"
        "\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x08\x49\x44\x41\x54\x78\x9c\xff\xff\xff\xff\x00\x00\xf7\xa8"
        "\x95\xb6\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        65);
    const std::vector<Case> cases = {{"not an image", "<html>hello</html>"}, {"a 20000 x 20000 PNG", huge},
                                     {"a PNG whose pixels do not decode", undecodable}, {"a failed download", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreServer server;
        server.pages["com.test.one"] = StorePage(server.Origin() + "/img/x", "One");
        if (!c.image.empty()) server.images["x"] = c.image;
        Strip strip(server, true);
        // The name's text is the sign that the picture step is over. The checks below run no
        // further frame, so they rely on the error being logged and the tap being live by the time
        // the text is set.
        ASSERT_TRUE(strip.RunUntil([&] { return !strip.Tiles().empty() && !strip.Tiles()[0]->Name->Get<UIText>()->text.empty(); }));
        GameAd& tile = *strip.Tiles()[0];
        EXPECT_EQ(tile.Img->Get<UIRawImage>()->texture, &strip.placeholder);
        EXPECT_TRUE(tile.Name->ActiveSelf());
        EXPECT_FALSE(strip.log.Lines().empty());  // the request's or the picture's error
        tile.Object().Get<UIButton>()->Click();
        ASSERT_NE(ParentalGate::Showing(), nullptr);
    }
}

TEST(PromotionTileTest, TapBeforeThePictureDoesNothingAfterItAsksTheGateThatOpensTheStorePage) {
    StoreServer server;
    server.pages["com.test.one"] = StorePage(server.Origin() + "/img/one", "One");
    server.images["one"] = Cover();
    Strip strip(server, true);
    ASSERT_TRUE(strip.RunUntil([&] { return !strip.Tiles().empty(); }));
    GameAd& tile = *strip.Tiles()[0];
    tile.Object().Get<UIButton>()->Click();  // the picture is still on its way
    strip.rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(ParentalGate::Showing(), nullptr);
    ASSERT_TRUE(strip.RunUntil([&] { return tile.Img->Get<UIRawImage>()->texture != &strip.placeholder; }));
    tile.Object().Get<UIButton>()->Click();
    strip.rt.Frame(Runtime::kFrameTime);
    ParentalGate* gate = ParentalGate::Showing();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(strip.opened.opened.empty());
    // For factors 5 and 6 the answer is 30, typed as key 3 and then key 10, since the zero key has
    // number 10 and the other digits their own value.
    const std::string answer = std::to_string(gate->First() * gate->Second());
    for (char digit : answer) gate->OnClickKey(digit == '0' ? 10 : digit - '0');
    strip.rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(strip.opened.opened, std::vector<std::string>{server.Origin() + "/store/apps/details?id=com.test.one"});
}

// The executable on the main menu, with a services file naming a loopback server: the bad
// id is warned of once, and nothing else; with the store gone the menu still runs to its end.
TEST(PromotionStripTest, MainMenuWarnsOfTheUnknownIdOnlyAndLivesWithoutTheStore) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::string dir = ::testing::TempDir() + "promotion-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string services = dir + "/services.json", out = dir + "/out.txt";
    auto run = [&](const std::string& origin) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // written and closed before the command reads it.
        std::ofstream(services) << "{\"sheet_url\": \"" << origin << "/sheet\", \"store_origin\": \"" << origin
                                << "\", \"download_timeout_seconds\": 2}";
        // `timeout` turns a hang into a non-zero exit status, which fails the checks below. Error
        // output is joined to the same file, so warnings are found on whichever stream they are
        // written.
        const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + dir +
                                    "/settings.db' --services '" + services +
                                    "' --headless --scene MainMenu --seconds 20 >'" + out + "' 2>&1";
        // `system` returns a wait status, not an exit code, so callers must go through `WIFEXITED`
        // and `WEXITSTATUS`.
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return std::make_pair(status, lines);
    };
    // Keeps the address beyond the block: leaving it destroys the server, and the second run then
    // finds nothing listening there.
    std::string gone;
    {
        StoreServer server;
        server.sheet = "Apps@good.one;@good.two;@missing.app;@good.three;@end@";
        for (const char* id : {"good.one", "good.two", "good.three"})
            server.pages[id] = StorePage(server.Origin() + "/img/" + id, id);
        const auto [status, lines] = run(server.Origin());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        int warnings = 0;
        for (const std::string& line : lines) warnings += line.find("Please Check This BundleId") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Something wrong with URL: Please Check This BundleId=> missing.app"), lines.end());
        // `good.three` follows the missing id in the sheet, so its request shows that the warning
        // did not end the loading.
        EXPECT_EQ(server.Requests("id=good.three"), 1);
        gone = server.Origin();
    }
    const auto [status, lines] = run(gone);  // the same file; the server is gone
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pawlour
