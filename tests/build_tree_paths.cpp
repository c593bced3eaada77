/*
 * Turns two path macros into functions that other tests can call.
 */
#include "tests/build_tree_paths.h"

namespace apptest {
const char* BuiltGame() { return PAWLOUR_BUILT_GAME; }
const char* SourceDir() { return PAWLOUR_BUILD_SOURCES; }
}  // namespace apptest
