#pragma once

// The game built beside the tests and the checkout it was built from. Like the data folder
// (platform/build_tree.h), the paths are compiled into build_tree_paths.cpp alone.
#include "platform/build_tree.h"

namespace apptest {
[[nodiscard]] const char* BuiltGame();
[[nodiscard]] const char* SourceDir();
}  // namespace apptest

#define PAWLOUR_BINARY (::apptest::BuiltGame())
#define PAWLOUR_SOURCE_DIR (::apptest::SourceDir())
