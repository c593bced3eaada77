/*
 * Turns the command line into the process exit code, running the game only if parsing yields
 * options.
 */
#include "app/game.h"
#include "app/options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = pawlour::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return pawlour::RunGame(*options);
}
