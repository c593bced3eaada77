#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/outside_text.h"
#include "platform/shared_library.h"

namespace pawlour {

bool IsWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

namespace {

struct Job {
    std::string url;
    HttpLimits limits;
    HttpClient::Callback done;
    std::weak_ptr<void> ticket;  ///< expired: nobody wants the answer any more
    HttpResult result;
};

// What a transfer's callbacks see.
struct Transfer {
    Job* job;
    const std::atomic<bool>* stopping;
    bool tooBig = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t.job->result.body.size() + n > t.job->limits.maxBytes) {
        t.tooBig = true;
        return 0;  // curl stops with a write error
    }
    t.job->result.body.append(data, n);
    return n;
}

// Called often during a transfer: aborts it when the client closes or the caller left.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    return (t.stopping->load() || t.job->ticket.expired()) ? 1 : 0;
}

HttpResult::Status StatusOf(CURLcode code, bool tooBig) {
    if (tooBig) return HttpResult::Status::TooBig;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpResult::Status::Timeout;
        case CURLE_TOO_MANY_REDIRECTS: return HttpResult::Status::TooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpResult::Status::BadUrl;
        case CURLE_FILESIZE_EXCEEDED: return HttpResult::Status::TooBig;
        default: return HttpResult::Status::Failed;
    }
}

// libcurl's functions, from the library opened at the first download
// (platform/shared_library.h says why not at the start).
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    std::string error;  ///< why there is no libcurl; empty when every function is there
};

Curl LoadCurl() {
    static SharedLibrary lib("libcurl.so.4");  // the ABI of every libcurl since 7.16
    Curl c;
    const bool found = lib.Find(c.globalInit, "curl_global_init") && lib.Find(c.init, "curl_easy_init") &&
                       lib.Find(c.setopt, "curl_easy_setopt") && lib.Find(c.perform, "curl_easy_perform") &&
                       lib.Find(c.getinfo, "curl_easy_getinfo") && lib.Find(c.cleanup, "curl_easy_cleanup") &&
                       lib.Find(c.strerror, "curl_easy_strerror");
    if (!found) {
        c.error = lib.Error();
        return c;
    }
    c.globalInit(CURL_GLOBAL_DEFAULT);
    return c;
}

// Opened once, by whichever worker downloads first; the others wait for it here.
const Curl& CurlLibrary() {
    static const Curl curl = LoadCurl();
    return curl;
}

void RunTransfer(Job& job, const std::atomic<bool>& stopping) {
    HttpResult& r = job.result;
    const Curl& lib = CurlLibrary();
    if (!lib.error.empty()) {
        r.status = HttpResult::Status::Failed;
        r.error = lib.error;
        return;
    }
    CURL* curl = lib.init();
    if (!curl) {
        r.error = "could not start a download";
        return;
    }
    Transfer t{&job, &stopping};
    lib.setopt(curl, CURLOPT_URL, job.url.c_str());
    // Only the web: neither the first address nor a redirect may name a file or anything else.
    lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.setopt(curl, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
    lib.setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.limits.timeoutSeconds * 1000.0));
    lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we run on threads
    lib.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
    lib.setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    lib.setopt(curl, CURLOPT_WRITEDATA, &t);
    lib.setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    lib.setopt(curl, CURLOPT_XFERINFODATA, &t);
    lib.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // what curl can decode
    lib.setopt(curl, CURLOPT_USERAGENT, "Pawlour");
    const CURLcode code = lib.perform(curl);
    lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpCode);
    char* type = nullptr;
    if (lib.getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
    char* last = nullptr;
    if (lib.getinfo(curl, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last) r.finalUrl = last;
    lib.cleanup(curl);

    if (code != CURLE_OK) {
        r.status = StatusOf(code, t.tooBig);
        r.error = r.status == HttpResult::Status::TooBig
                      ? "the answer is larger than " + std::to_string(job.limits.maxBytes) + " bytes"
                      : lib.strerror(code);
        r.body.clear();
    } else if (r.httpCode >= 300 || r.httpCode == 0) {
        r.status = HttpResult::Status::HttpError;
        r.error = "HTTP status " + std::to_string(r.httpCode);
    } else {
        r.status = HttpResult::Status::Ok;
    }
}

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(int workers) : workerCount_(std::max(1, workers)) {}

    ~CurlHttpClient() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stoppingFlag_ = true;  // running transfers abort at their next progress step
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }

    HttpTicket Get(const std::string& url, const HttpLimits& limits, Callback done) override {
        auto ticket = std::make_shared<int>(0);
        auto job = std::make_unique<Job>();
        job->url = url;
        job->limits = limits;
        job->done = std::move(done);
        job->ticket = ticket;
        std::lock_guard lock(mutex_);
        if (!IsWebAddress(url)) {
            job->result.status = HttpResult::Status::BadUrl;
            job->result.error = "not an http or https address: " + CleanOutsideText(url);
            finished_.push_back(std::move(job));
        } else {
            queue_.push_back(std::move(job));
            StartWorkersLocked();
            wake_.notify_one();
        }
        ++pending_;
        return ticket;
    }

    void Deliver() override {
        std::deque<std::unique_ptr<Job>> done;
        {
            std::lock_guard lock(mutex_);
            done.swap(finished_);
            pending_ -= static_cast<int>(done.size());
        }
        for (auto& job : done)
            if (!job->ticket.expired()) job->done(job->result);
    }

    int Pending() const override {
        std::lock_guard lock(mutex_);
        return pending_;
    }

private:
    // Threads start with the first download, so a game that downloads nothing has none.
    void StartWorkersLocked() {
        if (!workers_.empty()) return;
        for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { Work(); });
    }

    void Work() {
        for (;;) {
            std::unique_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (!job->ticket.expired()) RunTransfer(*job, stoppingFlag_);
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(job));
        }
    }

    const int workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queue_;     ///< waiting for a worker
    std::deque<std::unique_ptr<Job>> finished_;  ///< waiting for Deliver
    std::vector<std::thread> workers_;
    int pending_ = 0;
    bool stopping_ = false;
    std::atomic<bool> stoppingFlag_{false};  ///< read by running transfers
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::MakeCurl(int workers) { return std::make_unique<CurlHttpClient>(workers); }

}  // namespace pawlour
