// Reading a store details page of the size the store serves (about 300 KB of markup, many
// pictures and scripts): parse it and pick its cover picture and name.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/html.h"
#include "promotion/promotion_pages.h"

namespace pawlour {
namespace {

std::string LargeStorePage() {
    std::string page = "<!DOCTYPE html><html><head><title>An app</title>";
    for (int i = 0; i < 40; ++i)
        page += "<script>var config" + std::to_string(i) + " = {\"a\": [1, 2, 3], \"b\": \"" +
                std::string(900, 'x') + "\"};</script>";
    page += "</head><body>";
    for (int i = 0; i < 600; ++i) {
        page += "<div class=\"row r" + std::to_string(i) + "\"><a href=\"/store/apps/details?id=com.other" +
                std::to_string(i) + "\"><img src=\"https://img.example/" + std::to_string(i) +
                ".png\" class=\"icon\" width=\"64\" height=\"64\" alt=\"Icon\"></a><span>Another app " +
                std::to_string(i) + "</span><p>" + std::string(120, 'y') + "</p></div>";
        if (i == 300)
            page += "<img src=\"https://img.example/cover.png\" class=\"cover\" itemprop=\"image\" width=\"256\" "
                    "alt=\"Cover art\"><h1 itemprop=\"name\"><span>The App</span></h1>";
    }
    page += "</body></html>";
    return page;
}

void BM_ParseStorePage(benchmark::State& state) {
    const std::string page = LargeStorePage();
    for (auto _ : state) {
        const HtmlDocument doc = HtmlDocument::Parse(page);
        auto listing = PickStoreListing(doc);
        if (!listing || listing->name != "The App") {
            state.SkipWithError("the cover or the name was not found");
            return;
        }
        benchmark::DoNotOptimize(listing);
    }
    state.counters["page_kb"] = static_cast<double>(page.size()) / 1024.0;
}
BENCHMARK(BM_ParseStorePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
