// The manager's constructor ends the process with exit code 1 when the pack
// configuration beside the program is missing or invalid.
#include <gtest/gtest.h>

#include <filesystem>

#include "posix/ProgramPath.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace
{
// A copy of the probe in a folder of its own, beside the libraries it loads.
std::string PlaceProbe(const TempDir& dir)
{
    namespace fs = std::filesystem;
    const std::string bin = GetProgramDir();
    // A hard link is a program of its own folder too; a copy where none can be made.
    std::error_code ec;
    fs::create_hard_link(bin + "gameworld_manager_probe", dir.Path() + "gameworld_manager_probe", ec);
    if (ec)
        fs::copy_file(bin + "gameworld_manager_probe", dir.Path() + "gameworld_manager_probe");
    for (const char* lib : {"Logvane.so", "Tollgrove.so"})
        fs::create_symlink(bin + lib, dir.Path() + lib);
    return dir.Path() + "gameworld_manager_probe";
}
} // namespace

TEST(GameWorldManager, ThePackConfigurationDecidesWhetherTheMapMayStart)
{
    struct Case
    {
        const char* name;
        const char* ini;   // null: no file
        int exitCode;
    };
    const Case cases[] = {
        {"no file", nullptr, 1},
        {"no pack types", "[RolePackConfig]\nPackTypeCnt=0\n", 1},
        {"too many slots", "[RolePackConfig]\nPackTypeCnt=2\nPackCnt00=2000\nPackCnt01=1\n", 1},
        {"a valid file", "[RolePackConfig]\nPackTypeCnt=2\nPackCnt00=100\nPackCnt01=50\n", 0},
    };
    for (const Case& c : cases)
    {
        TempDir dir;
        const std::string probe = PlaceProbe(dir);
        if (c.ini)
            dir.Write("MapServerConfig.ini", c.ini);
        const ChildResult r = RunChild(probe, {}, {"MAPSERVER_ROOT=" + dir.Path()});
        EXPECT_EQ(r.ExitCode, c.exitCode) << c.name << "\n" << r.Err;
    }
}

TEST(GameWorldUniverse, TheProcessEndsCleanlyWithMapsFullOfObjects)
{
    // The universe goes at exit, with no manager current: each map must still
    // take its copies, NPCs and players with it.
    const ChildResult r = RunChild(GetProgramDir() + "gameworld_manager_probe", {"universe"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
}
