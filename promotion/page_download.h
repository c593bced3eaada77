// A download that a timed sequence waits for: start it, then
//
//     co_await WaitUntil([d = &download] { return d->done; });
//
// The result arrives on the main thread at the start of a frame. The download lives in the
// sequence's frame, so a sequence that ends early (its scene left) drops it, and its answer
// goes nowhere. What is then read from it beside the game (a page parsed, a picture decoded)
// is waited for in the same way:
//
//     co_await WaitUntil([f = &reading] { return Ready(*f); });
#pragma once

#include <chrono>
#include <future>
#include <string>

#include "platform/http.h"

namespace pawlour {

struct PageDownload {
    HttpTicket ticket;   ///< keeps the answer wanted
    bool done = false;   ///< the result is in
    HttpResult result;

    /// Starts downloading `url` through the game's HTTP client.
    void Start(const std::string& url, const HttpLimits& limits);
};

/// Whether work done beside the game has its answer, without waiting for it.
template <class T>
[[nodiscard]] bool Ready(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace pawlour
