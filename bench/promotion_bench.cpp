// Reading a store details page of the size the store serves (about 300 KB of markup, many
// pictures and scripts), with the cover picture and the name half way down: parse its whole
// tree, pick its cover picture and name through XPath and tell whether it is the store's
// not-found page, as the loader's worker does (BM_ParseStorePageWholeTree).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/html.h"
#include "promotion/promotion_pages.h"

namespace pawlour {
namespace {

std::string LargeStorePage() {
    constexpr int kRows = 830;
    std::string page = "<!DOCTYPE html><html><head><title>An app</title>";
    for (int i = 0; i < 40; ++i)
        page += "<script>var config" + std::to_string(i) + " = {\"a\": [1, 2, 3], \"b\": \"" +
                std::string(900, 'x') + "\"};</script>";
    page += "</head><body>";
    for (int i = 0; i < kRows; ++i) {
        page += "<div class=\"row r" + std::to_string(i) + "\"><a href=\"/store/apps/details?id=com.other" +
                std::to_string(i) + "\"><img src=\"https://img.example/" + std::to_string(i) +
                ".png\" class=\"icon\" width=\"64\" height=\"64\" alt=\"Icon\"></a><span>Another app " +
                std::to_string(i) + "</span><p>" + std::string(120, 'y') + "</p></div>";
        if (i == kRows / 2)
            page += "<img src=\"https://img.example/cover.png\" class=\"cover\" itemprop=\"image\" width=\"256\" "
                    "alt=\"Cover art\"><h1 itemprop=\"name\"><span>The App</span></h1>";
    }
    page += "</body></html>";
    return page;
}

void BM_ParseStorePageWholeTree(benchmark::State& state) {
    const std::string page = LargeStorePage();
    for (auto _ : state) {
        const HtmlDocument doc = HtmlDocument::Parse(page);
        const bool notFound = doc.TextContent() == kStoreNotFoundText;
        auto listing = PickStoreListing(doc);
        if (notFound || !listing || listing->name != "The App") {
            state.SkipWithError("the cover or the name was not found");
            return;
        }
        benchmark::DoNotOptimize(listing);
    }
    state.counters["page_kb"] = static_cast<double>(page.size()) / 1024.0;
}
BENCHMARK(BM_ParseStorePageWholeTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
