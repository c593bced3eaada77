// HTTP downloads for the game: the remote settings, and later the promotion strip's sheet
// page, store pages and cover images.
//
// What it must do:
//   - never block a frame: a download runs on a worker thread, and its result reaches the
//     game on the main thread, at the start of a frame (Runtime::Frame calls Deliver);
//   - refuse what is not http or https before anything is sent (no file:, ftp:, ...), also
//     when a redirect points there;
//   - end every download: a time-out for the whole transfer (connecting, a server that
//     accepts and never answers, a slow trickle), a limit on redirects, and a size cap
//     checked while the body arrives, so a flood is cut off and never held whole;
//   - say how it failed, in one word the caller can branch on (Status) and one line for
//     people (`error`);
//   - let its caller go away: a download's answer is tied to a Ticket the caller keeps; when
//     the ticket is dropped (its component removed with its scene) the transfer is aborted
//     at its next progress step and no callback runs.
//
// How: a fixed pool of worker threads takes requests from one queue; each runs one libcurl
// easy transfer at a time, with the protocols, redirect limit, time-out and a write callback
// that stops at the cap. Finished results go to a second queue under the same mutex;
// Deliver() swaps it out and runs the callbacks in the order the downloads finished.
// Destroying the client aborts what is running and joins the workers.
//
// Usage (a component that wants a page):
//
//     ticket_ = Runtime::Current().Services().Http().Get(url, limits,
//         [this](const HttpResult& r) { if (r.Ok()) Read(r.body); });
//
// `this` is safe there: the callback runs only while `ticket_`, a member, is alive.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pawlour {

/// How far one download may go.
struct HttpLimits {
    double timeoutSeconds = 5.0;         ///< whole transfer, connection included
    long maxRedirects = 5;               ///< redirects followed; one more is an error
    std::size_t maxBytes = 1 << 20;      ///< body size cap; a longer body is an error
};

/// What came of one download.
struct HttpResult {
    enum class Status {
        Ok,          ///< a 2xx answer with its whole body
        BadUrl,      ///< not an http or https address (also a redirect elsewhere)
        Failed,      ///< no connection: refused, unknown host, reset
        Timeout,     ///< the time-out ran out
        HttpError,   ///< the server answered with a status of 300 or more
        TooBig,      ///< the body passed maxBytes
        TooManyRedirects,
    };
    Status status = Status::Failed;
    long httpCode = 0;        ///< the last HTTP status received, 0 when none
    std::string body;         ///< the body (Ok, and the page of an HttpError answer)
    std::string contentType;  ///< the Content-Type header, when given
    std::string finalUrl;     ///< the address after redirects
    std::string error;        ///< one line for people; empty when Ok

    [[nodiscard]] bool Ok() const { return status == Status::Ok; }
};

/// Keeps a download's answer wanted. Dropping the last copy cancels the download.
using HttpTicket = std::shared_ptr<void>;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;

    /// Starts downloading `url` within `limits` and returns at once. `done` runs on the
    /// main thread, in a later Deliver() (never inside Get), while the returned ticket is
    /// kept; a refused address is delivered the same way, with BadUrl.
    [[nodiscard]] virtual HttpTicket Get(const std::string& url, const HttpLimits& limits, Callback done) = 0;
    /// Runs the callbacks of the downloads finished since the last call, on the calling
    /// (main) thread. Callbacks may start new downloads.
    virtual void Deliver() = 0;
    /// How many downloads are queued or running.
    [[nodiscard]] virtual int Pending() const = 0;

    /// The real client: libcurl on `workers` threads.
    [[nodiscard]] static std::unique_ptr<HttpClient> MakeCurl(int workers = 4);
};

/// True when `url` starts with http:// or https:// (any case).
[[nodiscard]] bool IsWebAddress(const std::string& url);

}  // namespace pawlour
