// Where the game's data is: given on the command line, installed beside the executable, in
// the build tree the executable was built in, or in the desktop's shared data folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pawlour {

/// The folders that may hold the data, in the order they are tried: `given` (--data) alone
/// when it is set; else `<exe>/../share/pawlour` (an installed tree, wherever it was moved),
/// the build tree's data/ when `exe` lies in that build tree, and `<dir>/pawlour` for each
/// absolute folder of `xdgDataDirs` (/usr/local/share:/usr/share when unset or empty).
[[nodiscard]] std::vector<std::string> DataFolderCandidates(const std::string& given, const std::filesystem::path& exe,
                                                            const char* xdgDataDirs);

/// The first candidate that holds a build list (build.json), for the running executable and
/// $XDG_DATA_DIRS. None: `error` is one line naming every place looked in.
[[nodiscard]] std::optional<std::string> FindDataFolder(const std::string& given, std::string& error);

}  // namespace pawlour
