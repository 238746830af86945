// The console's commands, each run on a map with its copies, as the main
// thread runs them while the map is up.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "server/ConsoleCommands.h"
#include "server/ConsoleDumps.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagScriptAsk.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace
{
// Feeds single console lines to ConsoleCommands and checks their effect on the world's managers,
// the log and the files written. The fixture points the process-wide application path at a
// temporary folder, loads a sample map with two copies and selects a settings row that keeps 7
// players. Run answers true for a line it handles itself; any other line becomes the current
// command and is queued for the scripts. The login reserve shows which settings were applied, and
// captured info lines show what the dumps print.
constexpr const char* kMapArg = "T_1";

// A settings table of one row, T_1, with its keep count.
std::string SettingsWithKeepCount(int keep)
{
    return std::string("MapName\tedtKeepPlayerCount\n") + kMapArg + "\t" + std::to_string(keep) + "\n";
}

class ConsoleCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path must be saved before it is replaced. TearDown puts it back; otherwise later
        // tests in the same process would go on using this test's folder.
        m_SavedAppPath = GetAppPath();
        SetAppPath(m_App.Path());
        m_World.LoadSampleMap();
        m_World.Manager()->CreateGameWorlds(2);
        m_App.Write("MapServerSetting.txt", SettingsWithKeepCount(7));
        CConfigEx* config = m_World.Manager()->GetConfigEx();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // selected row.
        ASSERT_TRUE(config->LoadFromFile(m_App.Path() + "MapServerSetting.txt"));
        ASSERT_TRUE(config->SelectConfig(kMapArg));
    }
    void TearDown() override { SetAppPath(m_SavedAppPath); }

    int32_t Reserve() { return m_World.Manager()->GetPlayerManager()->GetLoginReserve(); }
    void SetReserve(int32_t v) { m_World.Manager()->GetPlayerManager()->SetLoginReserve(v); }

    // The info lines written by running one console line.
    std::vector<std::string> InfoOf(const std::string& line)
    {
        LogCapture capture;
        // The capture must exist before the command runs. As true is expected, this helper suits
        // only lines that the console handles itself.
        EXPECT_TRUE(m_Commands.Run(line)) << line;
        return capture.Texts(lsInfo);
    }

    TempDir m_App;
    std::string m_SavedAppPath;
    WorldFixture m_World;
    // Must stay below m_World: members are initialised in the order of declaration, and this one
    // asks m_World for its manager.
    ConsoleCommands m_Commands{m_World.Manager(), kMapArg};
};

} // namespace

TEST_F(ConsoleCommandsTest, ApplySettingAppliesTheTableInMemory)
{
    // 99 is in neither the table nor the file, so the result tells the cases apart: 7 means the
    // table in memory, 3 the file, and 99 that nothing was applied.
    SetReserve(99);
    // The file changes, but the table in memory is what applies.
    m_App.Write("MapServerSetting.txt", SettingsWithKeepCount(3));
    EXPECT_TRUE(m_Commands.Run("ApplySetting"));
    EXPECT_EQ(Reserve(), 7);
}

TEST_F(ConsoleCommandsTest, ReloadConfigReadsTheFileAgainAndAppliesWhatTheTableHolds)
{
    struct Case
    {
        const char* why;
        bool fileThere;
        std::string content;
        int32_t reserve;
    };
    // The order matters, as all cases share one table. The first loads 3, and the next two expect
    // that same 3 because their reload fails: one row has three fields under two columns, the
    // other file is gone. The last file loads but has no T_1 row, which gives the default 5 and
    // not the 8 of Other_2.
    const Case cases[] = {
        {"a changed file", true, SettingsWithKeepCount(3), 3},
        {"a damaged file keeps the table in force", true, "MapName\tedtKeepPlayerCount\nT_1\t4\textra\n", 3},
        {"a missing file keeps it too", false, "", 3},
        {"a file without the map's row leaves no row: the defaults", true,
         "MapName\tedtKeepPlayerCount\nOther_2\t8\n", 5},
    };
    for (const Case& c : cases)
    {
        // Without this the missing-file case would find the file of the round before. Removing a
        // file that is not there only returns false, which is what happens in the round after it.
        fs::remove(m_App.Path() + "MapServerSetting.txt");
        if (c.fileThere)
            m_App.Write("MapServerSetting.txt", c.content);
        // Reset in each round, so that a 3 has to be applied anew and cannot be left over from the
        // previous case.
        SetReserve(99);
        // The command counts as handled even when the file is damaged or missing.
        EXPECT_TRUE(m_Commands.Run("ReloadConfig"));
        EXPECT_EQ(Reserve(), c.reserve) << c.why;
    }
}

TEST_F(ConsoleCommandsTest, ProfilingAndScriptTracingAreSwitched)
{
    EXPECT_TRUE(m_Commands.Run("EnableProfile"));
    EXPECT_TRUE(IsProfileEnabled());
    EXPECT_TRUE(m_Commands.Run("DisableProfile"));
    EXPECT_FALSE(IsProfileEnabled());

    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    // The host is shared by the whole process, so the test compares with the state it found.
    // DebugPython is a toggle, and the second run restores that state.
    const bool before = host->IsTracing();
    EXPECT_TRUE(m_Commands.Run("DebugPython"));
    EXPECT_NE(host->IsTracing(), before);
    EXPECT_TRUE(m_Commands.Run("DebugPython"));
    EXPECT_EQ(host->IsTracing(), before);
}

TEST_F(ConsoleCommandsTest, ScriptStateLogsTheClientScripts)
{
    const auto lines = InfoOf("ScriptState");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("-----------------ScriptLoader::LogScriptState"), std::string::npos) << lines[0];
}

TEST_F(ConsoleCommandsTest, AnyOtherLineGoesToTheScriptsAsTheCurrentCommand)
{
    TempDir program;
    ScriptLoader* loader = GetClientScriptLoader();
    ASSERT_TRUE(loader->Load(program.Path(), GetProgramDir() + "Script.ini", GetProgramDir() + "Script/"));
    // Commands are matched exactly: "DumpFBStat" is one letter short of DumpFBState and is not
    // taken for it. Blanks, backspaces and the empty line are handed on as typed, neither trimmed
    // nor dropped.
    const std::string cases[] = {"Save", "save ", "sa\bve", "", "DumpFBStat", "quit"};
    for (const std::string& line : cases)
    {
        EXPECT_FALSE(m_Commands.Run(line)) << line;
        EXPECT_EQ(m_World.Manager()->GetCurrentCMD(), line);
        ASSERT_EQ(loader->GameSysQueue.Count(), 1) << line;
        tagScriptAsk ask;
        // Popping empties the queue again, so the count of 1 holds for each line in turn.
        ASSERT_TRUE(loader->GameSysQueue.PacketPop(&ask));
        EXPECT_EQ(ask.Function, "OnCMD") << line;
    }
}

TEST_F(ConsoleCommandsTest, TheProfileDumpWritesItsThreeListsToFiles)
{
    tm when{};
    // tm counts years from 1900 and months from 0, so the 2 below means March.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 7;
    // -1 lets mktime work out daylight saving itself, so the local time comes back as 05:06:07 in
    // the name.
    when.tm_isdst = -1;
    EXPECT_EQ(ConsoleDumps::ProfileDumpName(2, std::mktime(&when)), "ProfileDump_type_2_2026-03-04 05-06-07.txt");

    EXPECT_TRUE(m_Commands.Run("DumpProfile"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_App.Path() + "ProfileDump"))
    {
        names.push_back(entry.path().filename().string());
        EXPECT_EQ(TempDir::Read(entry.path().string()).rfind("TID\tName\tLastCountValue\tAvgValue\tTotalValue\tCallTimes\n", 0),
                  0u)
            << names.back();
    }
    // A directory is listed in no fixed order. The names first differ in their type digit, so
    // sorting puts type 0, 1 and 2 at the matching index.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(names[static_cast<size_t>(type)].rfind("ProfileDump_type_" + std::to_string(type) + "_", 0), 0u)
            << names[static_cast<size_t>(type)];
}

TEST_F(ConsoleCommandsTest, AProfileDumpThatCannotBeWrittenIsLogged)
{
    // A file where the folder must be.
    m_App.Write("ProfileDump", "x");
    LogCapture capture;
    EXPECT_TRUE(m_Commands.Run("DumpProfile"));
    // The folder cannot be made while a plain file has its name, and the failure of one list does
    // not stop the others.
    EXPECT_EQ(capture.Lines("OnDumpProfile exception:").size(), 3u) << "each list reports and the next is tried";
}

TEST_F(ConsoleCommandsTest, TheDumpsOfAnEmptyMap)
{
    EXPECT_EQ(InfoOf("DumpOnlinePlayer"),
              (std::vector<std::string>{
                  "----CMD DumpOnlinePlayer----Count(0)",
                  "Index, ID, Name, InitOK, MapLoadOK, Pos(LineID, MapID, X, Y), From(LineID, MapID, X, Y), "
                  "GameServerInitOK, IsFirstLoginInMap, FBRegistered, ChangeMapNeedInit",
                  "-----------------------",
              }));
    // Copies that nobody has opened are still listed, one line each, and both count as free.
    EXPECT_EQ(InfoOf("DumpFBState"), (std::vector<std::string>{
                                                "----CMD DumpFBState----",
                                                "GameWorldCount(2)  FreeMapCopyCount(2) PlayerCount(0) OnlineCount(0)",
                                                "GameWorldAt(0) is Empty",
                                                "GameWorldAt(1) is Empty",
                                                "-----------------------",
                                            }));
}

TEST_F(ConsoleCommandsTest, TheDumpsOfAMapWithAPlayer)
{
    Player* player = m_World.Manager()->GetPlayerManager()->AddPlayer(7);
    tagDBPlayer& data = player->GetPlayerData();
    player->SetID(77);
    std::strncpy(data.PlayerName, "Ann", sizeof data.PlayerName);
    data.RealMapID = 101;
    data.MapID = 101;
    // Puts the player in the second copy, since copies are numbered from 0; the FB dump then
    // counts one player at index 1.
    data.CopyMapID = 1;
    data.PosX = 10;
    data.PosY = 20;
    data.FromMapID = 5;
    data.FromPosX = 1;
    data.FromPosY = 2;
    player->GetLifeState().FromLineID = 3;
    player->GetLifeState().ChangeMapNeedInit = 1;
    player->SetMapLoadOK(true);
    m_World.Manager()->GetPlayerManager()->RegistPlayer(player);
    m_World.Manager()->GetPlayerManager()->RegistFBPlayer(player);
    GameWorld* copy = m_World.Manager()->GetGameWorldByIndex(1);
    // Only copy 1 is touched, so the dump below shows one line with details beside one that is
    // empty.
    copy->SetFBFirstOpen(1);
    copy->GetGameFB()->SetFBStep(3);

    const auto online = InfoOf("DumpOnlinePlayer");
    ASSERT_EQ(online.size(), 4u);
    EXPECT_EQ(online[0], "----CMD DumpOnlinePlayer----Count(1)");
    EXPECT_EQ(online[2], "0, 77, Ann, 0, 1, Pos(2, 101, 10, 20), FromPos(3, 5, 1, 2), 0, 0, 1, 1");

    const auto fb = InfoOf("DumpFBState");
    // Title, totals, one line for each of the two copies and the closing rule; the assertion also
    // guards the indexing below.
    ASSERT_EQ(fb.size(), 5u);
    EXPECT_EQ(fb[1], "GameWorldCount(2)  FreeMapCopyCount(2) PlayerCount(20) OnlineCount(1)");
    EXPECT_EQ(fb[2], "GameWorldAt(0) is Empty");
    EXPECT_EQ(fb[3], "GameWorldAt(1) Index(1) OpenState(0) FBFirstOpen(1) FBStep(3) PlayerCnt(1)");
}
