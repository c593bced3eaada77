/*
 * Returns two folder paths that the build supplies as macros.
 */
#include "platform/build_tree.h"

namespace pawlour {
const char* BuildTreeDataDir() { return PAWLOUR_BUILD_TREE_DATA; }
const char* BuildTreeBinaryDir() { return PAWLOUR_BUILD_TREE_BINARY; }
}  // namespace pawlour
