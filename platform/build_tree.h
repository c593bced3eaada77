#pragma once

// The data folder of the checkout this program was built from, for a game run from its build
// tree and for the tests, and the build folder itself (where its executables are). The paths
// are compiled into build_tree.cpp alone, not onto every file's command line, so that two
// checkouts at different paths build the same objects and a compiler cache can share them.
namespace pawlour {
[[nodiscard]] const char* BuildTreeDataDir();
[[nodiscard]] const char* BuildTreeBinaryDir();
}  // namespace pawlour

#define PAWLOUR_DATA_DIR (::pawlour::BuildTreeDataDir())
