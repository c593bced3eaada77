// The HTTP client against a real server on loopback, and the services file that configures
// it: every download ends, in the way its failure deserves, on the main thread.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <chrono>
#include <thread>

#include "platform/http.h"
#include "platform/service_settings.h"
#include "tests/loopback_server.h"

namespace pawlour {
namespace {

using Status = HttpResult::Status;
using Clock = std::chrono::steady_clock;

// Delivers until `done` or `seconds` of wall time have passed; returns whether it got done.
template <class F>
bool DeliverUntil(HttpClient& http, F done, double seconds = 10.0) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        http.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct Case {
    const char* path;
    Status status;
    long httpCode;
};

TEST(HttpClientTest, EachKindOfAnswerEndsAsItShould) {
    nettest::LoopbackServer server;
    server.SetConfig("{\"EnableGameAds\": true}");
    const Case cases[] = {
        {"/config", Status::Ok, 200},
        {"/status500", Status::HttpError, 500},
        {"/missing", Status::HttpError, 404},
        {"/flood", Status::TooBig, 200},
        {"/trickle", Status::TooBig, 200},
        {"/loop", Status::TooManyRedirects, 302},
        {"/to-file", Status::BadUrl, 302},
        {"/stall", Status::Timeout, 0},
    };
    auto http = HttpClient::MakeCurl();
    HttpLimits limits;
    limits.maxBytes = 64 * 1024;
    std::vector<std::optional<HttpResult>> results(std::size(cases));
    std::vector<HttpTicket> tickets;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Long enough for a busy machine; short for the server that never answers.
        limits.timeoutSeconds = cases[i].status == Status::Timeout ? 0.5 : 20.0;
        tickets.push_back(http->Get(server.Url(cases[i].path), limits,
                                    [&results, i](const HttpResult& r) { results[i] = r; }));
    }
    ASSERT_TRUE(DeliverUntil(
        *http, [&] { return std::all_of(results.begin(), results.end(), [](auto& r) { return r.has_value(); }); },
        60.0));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(results[i]->status, cases[i].status) << results[i]->error;
        EXPECT_EQ(results[i]->httpCode, cases[i].httpCode);
        EXPECT_EQ(results[i]->Ok(), results[i]->error.empty());
        if (!results[i]->Ok() && results[i]->status != Status::HttpError) {
            EXPECT_TRUE(results[i]->body.empty());
        }
    }
    EXPECT_EQ(results[0]->body, "{\"EnableGameAds\": true}");
    EXPECT_EQ(results[0]->contentType, "application/json");
    // The floods were cut off, not read to their end. The server compresses, so what it has
    // produced runs ahead of what the client decoded and refused at the cap, and by how much
    // depends on how the two threads were scheduled (half the flood, on a busy machine).
    EXPECT_LT(server.FloodSent(), nettest::LoopbackServer::kFloodBytes);
    EXPECT_EQ(http->Pending(), 0);
}

TEST(HttpClientTest, RefusedAndNonWebAddressesFail) {
    auto http = HttpClient::MakeCurl(1);
    std::optional<HttpResult> refused, file, ftp;
    auto a = http->Get(nettest::LoopbackServer::DeadUrl(), {}, [&](const HttpResult& r) { refused = r; });
    auto b = http->Get("file:///etc/passwd", {}, [&](const HttpResult& r) { file = r; });
    auto c = http->Get("ftp://127.0.0.1/x", {}, [&](const HttpResult& r) { ftp = r; });
    ASSERT_TRUE(DeliverUntil(*http, [&] { return refused && file && ftp; }));
    EXPECT_EQ(refused->status, Status::Failed);
    EXPECT_FALSE(refused->error.empty());
    EXPECT_EQ(file->status, Status::BadUrl);
    EXPECT_EQ(ftp->status, Status::BadUrl);
}

// A limit libcurl will not take fails that download with one line naming the option; the
// download never runs without it.
TEST(HttpClientTest, ALimitLibcurlRefusesFailsTheDownload) {
    struct Refused {
        const char* option;
        HttpLimits limits;
    };
    const Refused cases[] = {
        {"CURLOPT_MAXREDIRS", {.maxRedirects = -5}},
        {"CURLOPT_MAXFILESIZE_LARGE", {.maxBytes = SIZE_MAX}},
    };
    nettest::LoopbackServer server;
    server.SetConfig("{}");
    auto http = HttpClient::MakeCurl(1);
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.option);
        std::optional<HttpResult> result;
        auto ticket = http->Get(server.Url("/config"), c.limits, [&](const HttpResult& r) { result = r; });
        ASSERT_TRUE(DeliverUntil(*http, [&] { return result.has_value(); }));
        EXPECT_EQ(result->status, Status::Failed);
        EXPECT_TRUE(result->body.empty());
        EXPECT_NE(result->error.find(c.option), std::string::npos) << result->error;
        EXPECT_EQ(result->error.find('\n'), std::string::npos) << result->error;
    }
}

TEST(HttpClientTest, AnswersComeOnlyInDeliverAndNotAfterTheTicketIsDropped) {
    nettest::LoopbackServer server;
    server.SetConfig("{}");
    auto http = HttpClient::MakeCurl(2);
    int kept = 0, dropped = 0;
    auto ticket = http->Get(server.Url("/config"), {}, [&](const HttpResult&) { ++kept; });
    http->Get(server.Url("/config"), {}, [&](const HttpResult&) { ++dropped; }).reset();
    // Long enough for a loopback answer to finish on a worker: it still waits for the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(kept, 0);
    ASSERT_TRUE(DeliverUntil(*http, [&] { return http->Pending() == 0; }));
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST(HttpClientTest, ClosingTheClientAbortsAStalledDownloadAtOnce) {
    nettest::LoopbackServer server;
    const auto start = Clock::now();
    {
        auto http = HttpClient::MakeCurl(1);
        HttpLimits limits;
        limits.timeoutSeconds = 30;
        auto ticket = http->Get(server.Url("/stall"), limits, [](const HttpResult&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
}

TEST(ServiceSettingsTest, DefaultsPlayOffline) {
    std::string error;
    auto s = ParseServiceSettings("{}", "services.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->remoteConfigUrl, "");
    EXPECT_FALSE(s->IsAndroid());
    EXPECT_FALSE(s->networkReachable.has_value());
    EXPECT_DOUBLE_EQ(s->download.timeoutSeconds, 5.0);
}

TEST(ServiceSettingsTest, TheProjectsFileReadsAndNamesNoRemoteAddress) {
    std::string error;
    auto s = LoadServiceSettings(std::string(PAWLOUR_DATA_DIR) + "/services.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->remoteConfigUrl, "");
}

TEST(ServiceSettingsTest, ABadFileIsOneLineNamingFileAndKey) {
    struct Bad {
        const char* text;
        const char* line;
    } cases[] = {
        {"{", "s.json: not a JSON document"},
        {"[1]", "s.json: the services file must be a JSON object"},
        {"{\"remote_config_ur\": \"\"}", "s.json: unknown key \"remote_config_ur\""},
        {"{\"remote_config_url\": 3}", "s.json: key \"remote_config_url\": bad value"},
        {"{\"download_max_bytes\": -1}", "s.json: key \"download_max_bytes\": bad value"},
        // A time-out libcurl would read as none, or one no child would wait for.
        {"{\"download_timeout_seconds\": 0.0004}", "s.json: key \"download_timeout_seconds\": bad value"},
        {"{\"download_timeout_seconds\": 0.09}", "s.json: key \"download_timeout_seconds\": bad value"},
        {"{\"download_timeout_seconds\": 60.5}", "s.json: key \"download_timeout_seconds\": bad value"},
        {"{\"download_timeout_seconds\": 1e300}", "s.json: key \"download_timeout_seconds\": bad value"},
        {"{\"download_timeout_seconds\": \"5\"}", "s.json: key \"download_timeout_seconds\": bad value"},
        {"{\"network_reachable\": \"yes\"}", "s.json: key \"network_reachable\": bad value"},
        {"{\"simulated_second\": {\"result\": \"Won\"}}", "s.json: simulated_second.result: bad value"},
        {"{\"simulated_primary\": {\"delay\": 1}}", "s.json: simulated_primary.delay: unknown key"},
    };
    for (const Bad& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseServiceSettings(c.text, "s.json", error)) << c.text;
        EXPECT_EQ(error, c.line);
    }
    for (double edge : {kMinDownloadTimeout, kMaxDownloadTimeout}) {
        std::string error;
        const auto s = ParseServiceSettings("{\"download_timeout_seconds\": " + std::to_string(edge) + "}", "s.json", error);
        ASSERT_TRUE(s) << error;
        EXPECT_DOUBLE_EQ(s->download.timeoutSeconds, edge);
    }
    std::string error;
    EXPECT_FALSE(LoadServiceSettings("/nonexistent/services.json", error));
    EXPECT_EQ(error, "/nonexistent/services.json: no such services file");
}

}  // namespace
}  // namespace pawlour
