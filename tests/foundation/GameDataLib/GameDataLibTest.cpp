/*
 * Loads the game data library at run time and calls it through the GameData_ wrappers, checking
 * what they answer before, during and after a binding. The binding belongs to the process, so the
 * fixture frees the library before and after each test. Failed loads are checked by the log lines
 * that LogCapture gathers. The longest test follows a whole life of the library, from loading
 * through map files and shared state to the ordered release; the last one leaves the release out
 * and checks that the shared memory objects still disappear.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "foundation/GameDataLib.h"
#include "platform/brindlemoor/core/SysTableShareData.h"
#include "tests/common/LogCapture.h"
#include "tests/common/OwnDataRoot.h"

namespace
{
const std::string kBin = std::string(MS_BIN_DIR) + "/";

// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists to make the registration run before main.
const auto* const g_Env = ::testing::AddGlobalTestEnvironment(new OwnDataRoot("gamedatalib"));

class GameDataLibTest : public ::testing::Test
{
protected:
    void SetUp() override { FreeGameDataLib(); }
    // A test may have freed the library already or never bound it, so FreeGameDataLib has to bear
    // a call with nothing loaded.
    void TearDown() override { FreeGameDataLib(); }

    // Wrappers with a result must give null, and the others must simply return, the lock calls
    // included; one that went through an unbound entry would crash the test.
    void ExpectUnbound()
    {
        EXPECT_EQ(GameData_GetGameDataPtr(), nullptr);
        EXPECT_EQ(GameData_GetBrindlemoor(), nullptr);
        EXPECT_EQ(GetSysTableShareData(), nullptr);
        EXPECT_EQ(GameData_GetMapFileLoader(), nullptr);
        // Calls without a result do nothing.
        GameData_ReleaseGameDataPtr();
        GameData_RegPyInterface();
        GameData_FreeBrindlemoor();
        GameData_ShareLock();
        GameData_ReleaseShareLock();
        GameData_WaitForShareLock();
    }

    LogCapture m_Log;
};

TEST_F(GameDataLibTest, UnboundWrappersAnswerNull)
{
    ExpectUnbound();
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(GameDataLibTest, AMissingLibraryIsReportedWithItsName)
{
    EXPECT_FALSE(LoadGameDataLib("NoSuchLibrary.so"));
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"LoadLibrary(NoSuchLibrary.so) failed! Error Code = 2"});
    ExpectUnbound();

    // A file that is there but no library.
    std::string fake = std::string(std::getenv("MAPSERVER_ROOT")) + "/Fake.so";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the load is tried.
    std::ofstream(fake) << "not a library";
    m_Log.Clear();
    EXPECT_FALSE(LoadGameDataLib(fake));
    // The error code tells the two failures apart: 2 for a file that is not there, 8 for one that
    // is no library.
    EXPECT_EQ(m_Log.Texts(lsSystemError), std::vector<std::string>{"LoadLibrary(" + fake + ") failed! Error Code = 8"});
}

TEST_F(GameDataLibTest, EachMissingEntryIsReportedAndNothingStaysBound)
{
    EXPECT_FALSE(LoadGameDataLib("PartialGameData.so"));
    // The lookup goes on after the first missing name, so one load reports both. The entries that
    // were found are dropped again, so that the wrappers are never half bound.
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              (std::vector<std::string>{"GetProcAddress() failed! Func name = ShareLock, Error Code = 2",
                                        "GetProcAddress() failed! Func name = GetMapFileLoader, Error Code = 2"}));
    ExpectUnbound();
}

TEST_F(GameDataLibTest, TheLibraryAnswersThroughTheWrappers)
{
    ASSERT_TRUE(LoadGameDataLib("Brindlemoor.so"));
    EXPECT_TRUE(LoadGameDataLib("Brindlemoor.so")); // loaded once

    IMapFileLoader* maps = GameData_GetMapFileLoader();
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps, GameData_GetMapFileLoader());
    ASSERT_TRUE(maps->LoadMapList(kBin + "Map/MapID.txt", 0));
    const tagMapListRecord* map = maps->FindByName("SampleMap");
    ASSERT_NE(map, nullptr);

    IGameData* data = GameData_GetGameDataPtr();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, GameData_GetGameDataPtr());
    ASSERT_TRUE(data->GetMapCellData()->LoadCells(kBin + "Map/" + map->GetMapName() + ".col", 0));
    EXPECT_EQ(data->GetMapCellData()->GetWidth(), 40);
    // The library writes to the program's logger.
    EXPECT_FALSE(data->GetMapCellData()->LoadCells(kBin + "Map/None.col", 0));
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"Cell file " + kBin + "Map/None.col cannot be opened: No such file or directory"});
    data->SetCurMap(map->GetDataMapID());

    ISysTableShareData* share = GetSysTableShareData();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share, GameData_GetBrindlemoor());
    EXPECT_EQ(share->GetGameDataInitState(), sdlNone);

    // The start-up of the data: requested, received (tables from the files
    // beside the executable), shared.
    GameData_ShareLock();
    share->SetGameDataInitState(sdlLoading);
    GameData_ReleaseShareLock();
    ASSERT_TRUE(data->AddSysData(nullptr, 0));
    // The test only set sdlLoading; AddSysData itself moves the state on.
    EXPECT_EQ(share->GetGameDataInitState(), sdlLoaded);
    EXPECT_EQ(data->GetRefreshPointTable()->Count(), 3);
    EXPECT_NE(data->GetNPCTable()->Find(1002), nullptr);
    // The lock was given back above, so this wait has to return.
    GameData_WaitForShareLock();
    GameData_RegPyInterface();

    // The shutdown order.
    GameData_FreeBrindlemoor();
    // Must come before FreeGameDataLib, because the wrapper does nothing once the library is
    // unbound.
    GameData_ReleaseGameDataPtr();
    FreeGameDataLib();
    ExpectUnbound();
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

// Opens without O_CREAT, so that asking does not create the object. Any failure to open counts as
// absent.
bool ShareObjectExists(const std::string& suffix)
{
    int fd = shm_open(("/" + SysTableShareData::DefaultName() + suffix).c_str(), O_RDONLY, 0);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

// As when the process ends without the shutdown order (the multi-map mode's
// "quit", an exit on a failed start): the library goes with its shared tables
// still attached, and they go with it, lock object and all.
TEST_F(GameDataLibTest, ALibraryLetGoWithItsSharedTablesAttachedTakesThemAlong)
{
    ASSERT_TRUE(LoadGameDataLib("Brindlemoor.so"));
    ASSERT_NE(GetSysTableShareData(), nullptr);
    GameData_ShareLock();
    GameData_ReleaseShareLock();
    // Both objects must be seen to exist first, or their absence after the library is freed would
    // prove nothing.
    ASSERT_TRUE(ShareObjectExists(""));
    ASSERT_TRUE(ShareObjectExists(".lock"));
    FreeGameDataLib();
    EXPECT_FALSE(ShareObjectExists(""));
    EXPECT_FALSE(ShareObjectExists(".lock"));
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}
} // namespace
