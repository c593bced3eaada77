// Running the pawlour executable from a test: its exit code, standard output and standard
// error, with the settings kept in a file of the test's own.
#pragma once

#include <sys/wait.h>
#include "tests/build_tree_paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace pawlour::apptest {

/// What a run of the executable left.
struct ExeRun {
    int code = -1;            ///< exit code; -1 when it did not exit normally
    std::string out, err;     ///< standard output and standard error
    /// The lines of `text`, without their breaks.
    [[nodiscard]] static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

/// Runs `pawlour ARGS` (ARGS as a shell would split them) inside `dir`, with its settings
/// in dir/settings.db, for at most two minutes; `env`, when given, is what env(1) changes in
/// its environment ("-u WAYLAND_DISPLAY DISPLAY=:9").
inline ExeRun RunPawlour(const TempDir& dir, const std::string& args, const std::string& env = "") {
    const std::string command = "cd '" + dir.Path() + "' && timeout 120 env " + env + " " + std::string(PAWLOUR_BINARY) +
                                " --settings settings.db " + args + " >'" + dir.File("run.out") + "' 2>'" +
                                dir.File("run.err") + "'";
    const int status = std::system(command.c_str());
    ExeRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWhole(dir.File("run.out"));
    run.err = ReadWhole(dir.File("run.err"));
    return run;
}

}  // namespace pawlour::apptest
