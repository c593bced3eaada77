#include "app/data_folder.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/build_tree.h"

namespace pawlour {
namespace {

namespace fs = std::filesystem;

// The desktop's default shared data folders, used when XDG_DATA_DIRS is unset or empty.
constexpr const char* kDefaultXdgDataDirs = "/usr/local/share:/usr/share";

// True when `exe` sits at the top of the build tree, where the build puts its executables.
bool RunFromBuildTree(const fs::path& exe) {
    std::error_code ec;
    return !exe.empty() && fs::equivalent(exe.parent_path(), BuildTreeBinaryDir(), ec);
}

void AddXdgDataDirs(const char* xdgDataDirs, std::vector<std::string>& into) {
    std::istringstream dirs(xdgDataDirs && *xdgDataDirs ? xdgDataDirs : kDefaultXdgDataDirs);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // Relative entries are to be ignored: they would mean a different folder from every
        // working directory.
        if (dir.empty() || dir.front() != '/') continue;
        into.push_back((fs::path(dir) / "pawlour").lexically_normal().string());
    }
}

fs::path RunningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

bool HoldsData(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / "build.json", ec);
}

}  // namespace

std::vector<std::string> DataFolderCandidates(const std::string& given, const fs::path& exe,
                                              const char* xdgDataDirs) {
    if (!given.empty()) return {given};
    std::vector<std::string> candidates;
    if (!exe.empty()) candidates.push_back((exe.parent_path() / ".." / "share" / "pawlour").lexically_normal().string());
    if (RunFromBuildTree(exe)) candidates.push_back(BuildTreeDataDir());
    AddXdgDataDirs(xdgDataDirs, candidates);
    return candidates;
}

std::optional<std::string> FindDataFolder(const std::string& given, std::string& error) {
    const auto candidates = DataFolderCandidates(given, RunningExecutable(), std::getenv("XDG_DATA_DIRS"));
    for (const std::string& folder : candidates)
        if (HoldsData(folder)) return folder;
    error = "no game data (a folder with build.json) in";
    for (size_t i = 0; i < candidates.size(); ++i) error += (i ? ", " : " ") + candidates[i];
    return std::nullopt;
}

}  // namespace pawlour
