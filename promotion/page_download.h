// A download that a timed sequence waits for: start it, then
//
//     co_await WaitUntil([d = &download] { return d->done; });
//
// The result arrives on the main thread at the start of a frame. The download lives in the
// sequence's frame, so a sequence that ends early (its scene left) drops it, and its answer
// goes nowhere.
#pragma once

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

}  // namespace pawlour
