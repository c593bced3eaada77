// Fuzz targets of what the outside services read: the services file and the remote
// configuration's answer (with the cache it keeps of a good one).
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "platform/remote_config.h"
#include "platform/service_settings.h"
#include "tests/fuzz/fuzz_target.h"

namespace pawlour::fuzz {
namespace {

void Services(std::string_view bytes) {
    std::string error;
    if (!ParseServiceSettings(std::string(bytes), "fuzz.json", error))
        FuzzCheck(error.find('\n') == std::string::npos, "a services file error is one line");
}

// An HTTP client whose every download answers 200 with the same body, or fails.
class OneAnswer : public HttpClient {
public:
    OneAnswer(std::string body, bool ok) : body_(std::move(body)), ok_(ok) {}
    HttpTicket Get(const std::string& url, const HttpLimits&, Callback done) override {
        HttpResult r;
        r.status = ok_ ? HttpResult::Status::Ok : HttpResult::Status::Failed;
        r.httpCode = ok_ ? 200 : 0;
        r.body = ok_ ? body_ : "";
        r.finalUrl = url;
        r.error = ok_ ? "" : "refused";
        auto ticket = std::make_shared<int>(0);
        due_.push_back({std::weak_ptr<void>(ticket), std::move(done), r});
        return ticket;
    }
    void Deliver() override {
        auto due = std::move(due_);
        due_.clear();
        for (auto& d : due)
            if (!d.ticket.expired()) d.done(d.result);
    }
    [[nodiscard]] int Pending() const override { return static_cast<int>(due_.size()); }

private:
    struct Due {
        std::weak_ptr<void> ticket;
        Callback done;
        HttpResult result;
    };
    std::string body_;
    bool ok_;
    std::vector<Due> due_;
};

// Fetches once; returns the completions' origins.
std::vector<ConfigOrigin> Fetch(HttpClient& http, const std::string& cache) {
    RemoteConfig config(http, "http://config.invalid/", HttpLimits{}, cache);
    std::vector<ConfigOrigin> origins;
    config.AddFetchCompleted([&](const ConfigResponse& r) { origins.push_back(r.requestOrigin); });
    config.FetchConfigs({}, {});
    http.Deliver();
    config.Deliver();
    (void)config.GetBool("EnableGameAds", false);
    return origins;
}

// Whatever the server answers, a fetch completes once; a good answer is kept and comes
// back, as Cached, when the next fetch fails.
void RemoteAnswer(std::string_view bytes) {
    const std::string cache = ScratchDir() + "/remote-config.json";
    std::filesystem::remove(cache);
    OneAnswer answer{std::string(bytes), true};
    const auto first = Fetch(answer, cache);
    FuzzCheck(first.size() == 1, "a fetch completes exactly once");
    OneAnswer refused{"", false};
    const auto second = Fetch(refused, cache);
    FuzzCheck(second.size() == 1, "a failed fetch completes exactly once");
    FuzzCheck((first[0] == ConfigOrigin::Remote) == (second[0] == ConfigOrigin::Cached),
              "a good answer, and only a good one, is kept");
}

// The kept answer damaged on the disk (a crash, a full disk, an edit): with the server gone
// the fetch still completes once, from the kept answer only when it is a JSON object, and
// a lookup answers.
void RemoteConfigCache(std::string_view bytes) {
    const std::string cache = ScratchDir() + "/remote-config.json";
    std::ofstream(cache, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    OneAnswer refused{"", false};
    const auto origins = Fetch(refused, cache);
    FuzzCheck(origins.size() == 1, "a failed fetch completes exactly once");
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    const bool usable = bytes.size() <= HttpLimits{}.maxBytes && !doc.is_discarded() && doc.is_object();
    FuzzCheck((origins[0] == ConfigOrigin::Cached) == usable,
              "a kept answer is used when, and only when, it is a JSON object");
}

}  // namespace

PAWLOUR_FUZZ_TARGET(services, Services);
PAWLOUR_FUZZ_TARGET(remote_config_cache, RemoteConfigCache);
PAWLOUR_FUZZ_TARGET(remote_config, RemoteAnswer);

}  // namespace pawlour::fuzz
