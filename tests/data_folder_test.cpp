// Where the game looks for its data, and the manual page that tells a parent about it.
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/build_tree.h"
#include "tests/exe_fixture.h"

namespace pawlour {
namespace {

using apptest::ExeRun;
using apptest::ReadWhole;
using apptest::RunPawlour;
using apptest::TempDir;
using Candidates = std::vector<std::string>;

struct CandidateCase {
    const char* what;
    std::string given;
    std::filesystem::path exe;
    const char* xdgDataDirs;
    Candidates expected;
};

TEST(DataFolderTest, PlacesAreTriedInOrder) {
    const std::string buildTree = BuildTreeDataDir();
    const std::filesystem::path builtExe = std::filesystem::path(BuildTreeBinaryDir()) / "pawlour";
    const std::string besideBuilt = (builtExe.parent_path().parent_path() / "share" / "pawlour").string();
    const std::vector<CandidateCase> cases = {
        {"--data alone, when given", "/my/data", "/opt/game/bin/pawlour", "/x", {"/my/data"}},
        {"an installed tree, then the shared folders", "", "/opt/game/bin/pawlour", "/a:/b/",
         {"/opt/game/share/pawlour", "/a/pawlour", "/b/pawlour"}},
        {"run from the build tree: its data after the place beside it", "", builtExe, "/a",
         {besideBuilt, buildTree, "/a/pawlour"}},
        {"no XDG_DATA_DIRS: the desktop's defaults", "", "/opt/game/bin/pawlour", nullptr,
         {"/opt/game/share/pawlour", "/usr/local/share/pawlour", "/usr/share/pawlour"}},
        {"an empty XDG_DATA_DIRS: the defaults too", "", "/opt/game/bin/pawlour", "",
         {"/opt/game/share/pawlour", "/usr/local/share/pawlour", "/usr/share/pawlour"}},
        {"relative and empty entries are ignored", "", "/opt/game/bin/pawlour", "rel/dir::/c",
         {"/opt/game/share/pawlour", "/c/pawlour"}},
        {"no known executable: the shared folders alone", "", "", "/a", {"/a/pawlour"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DataFolderCandidates(c.given, c.exe, c.xdgDataDirs), c.expected) << c.what;
}

TEST(DataFolderTest, FindsTheFirstFolderWithABuildList) {
    TempDir dir;
    std::string error;
    // A folder without build.json is no data folder.
    EXPECT_FALSE(FindDataFolder(dir.Path(), error));
    EXPECT_EQ(error, "no game data (a folder with build.json) in " + dir.Path());
    EXPECT_EQ(FindDataFolder(BuildTreeDataDir(), error), std::optional<std::string>(BuildTreeDataDir()));
    // The tests run from the build tree, so without --data its data answers.
    EXPECT_EQ(FindDataFolder("", error), std::optional<std::string>(BuildTreeDataDir())) << error;
}

// Every option the game takes is in its manual page, and the page names no option it lacks.
TEST(ManualPageTest, NamesEveryOptionOfTheHelp) {
    TempDir dir;
    const ExeRun help = RunPawlour(dir, "--help");
    ASSERT_EQ(help.code, 0) << help.err;
    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> inHelp, inPage;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it)
        inHelp.insert(it->str());
    // The page writes a dash as \- so that it prints as one.
    std::string page = ReadWhole(std::string(PAWLOUR_SOURCE_DIR) + "/dist/pawlour.6");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    for (std::sregex_iterator it(page.begin(), page.end(), option), end; it != end; ++it) inPage.insert(it->str());
    EXPECT_GT(inHelp.size(), 10u);
    EXPECT_EQ(inPage, inHelp);
}

}  // namespace
}  // namespace pawlour
