// The game's version as the about page shows it: one place, kept equal to the project's
// version in CMakeLists.txt.
#pragma once

#include <string_view>

namespace pawlour {

inline constexpr std::string_view kGameVersion = "0.3.0";

}  // namespace pawlour
