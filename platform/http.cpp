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

// libcurl's global state is set up by whichever worker downloads first (the others wait for
// it here), so a game that never downloads never pays for it.
void InitCurlOnce() {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;  // a failure shows in curl_easy_init, which then gives no handle
}

// Sets every option of one download; the first option libcurl refuses is named in `error`
// (one line), and the download does not start: a refused limit or protocol list would
// otherwise let it run weaker than asked.
template <class Value>
bool SetOption(CURL* curl, CURLoption option, const char* name, Value value, std::string& error) {
    const CURLcode code = curl_easy_setopt(curl, option, value);
    if (code == CURLE_OK) return true;
    error = std::string("libcurl refused the option ") + name + ": " + curl_easy_strerror(code);
    return false;
}

#define PAWLOUR_SET(option, value) SetOption(curl, option, #option, value, error)

bool SetOptions(CURL* curl, Job& job, Transfer& t, std::string& error) {
    return PAWLOUR_SET(CURLOPT_URL, job.url.c_str()) &&
           // Only the web: neither the first address nor a redirect may name a file or anything else.
           PAWLOUR_SET(CURLOPT_PROTOCOLS_STR, "http,https") &&
           PAWLOUR_SET(CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
           PAWLOUR_SET(CURLOPT_FOLLOWLOCATION, 1L) &&
           PAWLOUR_SET(CURLOPT_MAXREDIRS, job.limits.maxRedirects) &&
           PAWLOUR_SET(CURLOPT_TIMEOUT_MS, static_cast<long>(job.limits.timeoutSeconds * 1000.0)) &&
           PAWLOUR_SET(CURLOPT_NOSIGNAL, 1L) &&  // time-outs without signals: we run on threads
           PAWLOUR_SET(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes)) &&
           PAWLOUR_SET(CURLOPT_WRITEFUNCTION, &OnBody) &&
           PAWLOUR_SET(CURLOPT_WRITEDATA, &t) &&
           PAWLOUR_SET(CURLOPT_XFERINFOFUNCTION, &OnProgress) &&
           PAWLOUR_SET(CURLOPT_XFERINFODATA, &t) &&
           PAWLOUR_SET(CURLOPT_NOPROGRESS, 0L) &&
           PAWLOUR_SET(CURLOPT_ACCEPT_ENCODING, "") &&  // what curl can decode
           PAWLOUR_SET(CURLOPT_USERAGENT, "Pawlour");
}

#undef PAWLOUR_SET

void RunTransfer(Job& job, const std::atomic<bool>& stopping) {
    HttpResult& r = job.result;
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a download";
        return;
    }
    Transfer t{&job, &stopping};
    if (!SetOptions(curl, job, t, r.error)) {
        curl_easy_cleanup(curl);
        r.status = HttpResult::Status::Failed;
        return;
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpCode);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
    char* last = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last) r.finalUrl = last;
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        r.status = StatusOf(code, t.tooBig);
        r.error = r.status == HttpResult::Status::TooBig
                      ? "the answer is larger than " + std::to_string(job.limits.maxBytes) + " bytes"
                      : curl_easy_strerror(code);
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
