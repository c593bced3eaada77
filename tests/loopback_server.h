// A real HTTP server on 127.0.0.1 for the network tests: it answers, fails, stalls,
// redirects and floods, as a bad network would.
//
//   /config      the body given to SetConfig, as JSON (404 until one is given)
//   /status500   an internal server error
//   /garbage     bytes that are no JSON
//   /flood       50 MB announced with Content-Length
//   /trickle     50 MB in chunks, no length announced
//   /loop        a redirect to itself, for ever
//   /to-file     a redirect to a file: address
//   /stall       accepts, reads the request and never answers (until the server stops)
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace pawlour::nettest {

class LoopbackServer {
public:
    static constexpr size_t kFloodBytes = 50u << 20;

    LoopbackServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            if (config_.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(config_, "application/json");
        });
        server_.Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{\"EnableGameAds\": true}", "application/json");
        });
        server_.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG\r\n\x1a\n\xff\xfe{{{", 14), "application/json");
        });
        server_.Get("/flood", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kFloodBytes, "application/json",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return Flood(offset, length, sink);
                                     });
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                if (offset >= kFloodBytes) {
                    sink.done();
                    return true;
                }
                return Flood(offset, kFloodBytes - offset, sink);
            });
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            release_.wait(lock, [this] { return stopping_; });
            res.status = 503;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be missed, and the join would wait for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void SetConfig(std::string body) {
        std::lock_guard lock(mutex_);
        config_ = std::move(body);
    }
    /// Bytes of the flood routes written to the network so far.
    [[nodiscard]] size_t FloodSent() const { return floodSent_.load(); }

    /// An address on which nothing listens: a port that was free a moment ago.
    [[nodiscard]] static std::string DeadUrl() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/config";
    }

private:
    bool Flood(size_t, size_t length, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, ' ');
        const size_t n = std::min(length, block.size());
        if (!sink.write(block.data(), n)) return false;
        floodSent_ += n;
        return true;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable release_;
    bool stopping_ = false;
    std::string config_;
    std::atomic<size_t> floodSent_{0};
};

}  // namespace pawlour::nettest
