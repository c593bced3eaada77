// The libFuzzer entry of pawlour_fuzz: one program for every target, which it runs is said
// by PAWLOUR_FUZZ_TARGET in the environment. `pawlour_fuzz -list` prints the targets' names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/log.h"
#include "tests/fuzz/fuzz_target.h"

namespace {
const pawlour::fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp((*argv)[i], "-list") == 0) {
            for (auto& [name, target] : pawlour::fuzz::Targets()) std::printf("%s\n", name.c_str());
            std::exit(0);
        }
    }
    const char* name = std::getenv("PAWLOUR_FUZZ_TARGET");
    auto it = name ? pawlour::fuzz::Targets().find(name) : pawlour::fuzz::Targets().end();
    if (it == pawlour::fuzz::Targets().end()) {
        std::fprintf(stderr, "pawlour_fuzz: set PAWLOUR_FUZZ_TARGET to one of:");
        for (auto& [n, target] : pawlour::fuzz::Targets()) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    g_target = &it->second;
    pawlour::Log::SetSink([](pawlour::LogLevel, std::string_view) {});  // millions of runs say nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (*g_target)(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
