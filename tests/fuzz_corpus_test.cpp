// Every fuzz target on every file of its corpus (tests/fuzz/corpus/NAME/): the seeds, and each
// input that ever made a target fail, which must never fail again.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/log.h"
#include "tests/fuzz/fuzz_target.h"

namespace pawlour {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpusTest, EveryTargetRunsItsWholeCorpus) {
    const fs::path corpora = fs::path(PAWLOUR_SOURCE_DIR) / "tests/fuzz/corpus";
    ASSERT_FALSE(fuzz::Targets().empty());
    fuzz::OnFailedCheck() = [](const char* what) { throw std::runtime_error(what); };
    for (const auto& [name, target] : fuzz::Targets()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_directory(corpora / name)) << "every target has a corpus";
        size_t inputs = 0;
        for (const auto& file : fs::directory_iterator(corpora / name)) {
            std::ifstream in(file.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            LogCapture quiet;
            try {
                target(bytes.str());  // a sanitizer report stops the whole program here
            } catch (const std::exception& e) {
                ADD_FAILURE() << file.path() << ": " << e.what();
            }
            ++inputs;
        }
        EXPECT_GT(inputs, 0u);
    }
}

}  // namespace
}  // namespace pawlour
