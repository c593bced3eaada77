// The settings that hold the child's progress: the coin total and every item lock's name
// (stored as 1 once the item is opened). Starting the game afresh clears exactly these.
#pragma once

#include <array>
#include <string_view>

namespace pawlour {

/// Every key of the child's progress. A new padlock's name belongs here too (a test holds
/// this list against the locks of the scene files).
inline constexpr std::array<std::string_view, 8> kProgressKeys = {
    "TotalScore", "LockLashes4", "LockBlush4", "LockLipstick4", "LockHair4", "LockDresses4", "LockBags4", "LockHearts"};

/// Clears the progress keys in one change: all of them go, or none.
void ClearProgress();

}  // namespace pawlour
