#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/fuzz_target.h"

namespace pawlour::fuzz {
namespace {
// Kept alive to the very end: the exit handler that removes the folder still needs its name.
const std::string* g_scratch = nullptr;
}  // namespace

std::string ScratchDir() {
    if (!g_scratch) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pawlour-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        g_scratch = new std::string(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*g_scratch, ec);
        });
    }
    return *g_scratch;
}

}  // namespace pawlour::fuzz
