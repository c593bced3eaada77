// Libraries opened at their first use: a missing library or symbol is a one-line reason,
// never a crash.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/shared_library.h"

namespace pawlour {
namespace {

TEST(SharedLibraryTest, FindsFunctionsAndNamesWhatIsMissing) {
    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.Ok()) << libc.Error();
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(libc.Find(length, "strlen"));
    EXPECT_EQ(length("paws"), 4u);
    EXPECT_FALSE(libc.Find(length, "no_such_function_here"));
    EXPECT_EQ(length, nullptr);
    EXPECT_EQ(libc.Error(), "libc.so.6 has no no_such_function_here");

    SharedLibrary missing("libno-such-library.so.0");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().rfind("libno-such-library.so.0 cannot be opened (", 0), 0u) << missing.Error();
    EXPECT_FALSE(missing.Find(length, "strlen"));
    EXPECT_EQ(length, nullptr);
}

}  // namespace
}  // namespace pawlour
