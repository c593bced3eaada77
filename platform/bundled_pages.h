// Pages bundled with the game, answered through the HTTP client: the sample sheet and store
// pages in data/promotion/, so that a machine without network still shows a filled
// promotion strip, read by exactly the code that reads the real pages.
//
// An address "bundled:PATH" names the file PATH under the bundle's folder; a query
// "?id=X" names the file PATH/X.html (X URL-decoded), as the store's details addresses
// do. The answer comes like a download's: on the main thread at the next Deliver, never
// inside Get, within the request's size cap, and not at all once its ticket is dropped. A
// file that is not there answers 404 with the bundle's not-found.html as its body, as the
// store answers an id it does not know. No address can reach outside the folder: ".."
// and a slash inside the id are refused. Every other address goes to the network client.
#pragma once

#include <memory>
#include <string>

#include "platform/http.h"

namespace pawlour {

/// `network`, with the "bundled:" addresses answered from `folder`.
[[nodiscard]] std::unique_ptr<HttpClient> WithBundledPages(std::unique_ptr<HttpClient> network, std::string folder);

}  // namespace pawlour
