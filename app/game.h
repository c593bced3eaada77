// Runs the game as the command line asks.
#pragma once

#include "app/options.h"

namespace pawlour {

/// Runs the game; returns the process exit code (0 normal end, 2 bad data or scene name).
int RunGame(const Options& options);

}  // namespace pawlour
