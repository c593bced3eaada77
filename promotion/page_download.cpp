/*
 * Starts a download whose callback captures `this`, so the object must stay put until the answer
 * arrives.
 */
#include "promotion/page_download.h"

#include "platform/runtime.h"
#include "platform/services.h"

namespace pawlour {

void PageDownload::Start(const std::string& url, const HttpLimits& limits) {
    ticket = Runtime::Current().Services().Http().Get(url, limits, [this](const HttpResult& r) {
        result = r;
        done = true;
    });
}

}  // namespace pawlour
