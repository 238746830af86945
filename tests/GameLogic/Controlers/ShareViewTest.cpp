// The map server's side of the block shared with the map manager: what a
// refresh publishes where the manager reads it, the administrator command it
// hands to the scripts, the manager's stop and error-reset requests, and a
// block that another account planted.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "ControlerWorld.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/Controlers/ShareViewUpdater.h"
#include "ShareDefine/MapServerData.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/OwnDataRoot.h"
#include "tests/common/SharedBlock.h"

namespace
{
// The game tables that the program's worlds lock while they load live under
// the data root: a root of the program's own, gone with it.
const auto* const g_OwnDataRoot = ::testing::AddGlobalTestEnvironment(new OwnDataRoot("controlers"));

constexpr size_t kBlockSize = 2196;
constexpr int32_t kRealMapID = 1001;

// The map manager made the block before the server started.
class ShareViewTest : public ControlerWorld
{
protected:
    void SetUp() override
    {
        ControlerWorld::SetUp();
        m_MapName = UniqueBlockName("ViewMap");
        m_Block = std::make_unique<ForeignBlock>(MapServerData::BlockName(m_MapName, kRealMapID), kBlockSize);
        m_Manager->SetMapName(m_MapName);
        m_Manager->SetMapID(kRealMapID);
        m_Manager->CreateMapServerData();
        ASSERT_NE(m_Manager->GetMapServerData()->GetData(), nullptr);
    }
    void TearDown() override
    {
        ControlerWorld::TearDown();
        m_Block.reset();
    }
    uint8_t* Bytes() { return m_Block->Bytes(); }
    std::string Field(size_t offset, size_t size) { return std::string(reinterpret_cast<char*>(Bytes()) + offset, size); }

    std::string m_MapName;
    std::unique_ptr<ForeignBlock> m_Block;
    ShareViewUpdater m_View;
};

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
} // namespace

// What one refresh writes, read at the offsets the manager reads; what the
// manager owns is left as it wrote it.
TEST_F(ShareViewTest, ARefreshPublishesTheMapWhereTheManagerReadsIt)
{
    std::memset(Bytes(), 0xEE, kBlockSize);
    m_Block->PutLE32(68, 0);   // no stop request
    m_Block->PutLE32(2128, 0); // no error reset request
    Bytes()[80] = 0;           // no command
    m_Manager->SetServerState(mssRunning);

    ASSERT_TRUE(m_View.Update(1001, {30, 77, 2.5f}));
    struct Int
    {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Int ints[] = {
        {"online players", 4, 0},
        {"player capacity (edtMapPlayerCount's default)", 8, 2000},
        {"frames per second", 12, 30},
        {"server state", 24, mssRunning},
        {"alive", 28, 1},
        {"reserved: not written", 32, 0xEEEEEEEEu},
        {"console window", 36, 77},
        {"process ID", 40, static_cast<uint32_t>(getpid())},
        {"players held", 56, 0},
        {"backup cost (2.5f)", 64, FloatBits(2.5f)},
        {"stop request: the manager's", 68, 0},
        {"quest-reload option: the manager's", 72, 0xEEEEEEEEu},
        {"reserved: not written", 76, 0xEEEEEEEEu},
        {"error reset request: the manager's", 2128, 0},
    };
    for (const Int& i : ints)
        EXPECT_EQ(m_Block->GetLE32(i.offset), i.value) << i.what << " at " << i.offset;
    for (size_t f = 0; f < 7; ++f)
        EXPECT_LE(Bytes()[2132 + f], 1) << "logger flag " << f;
    EXPECT_EQ(Field(1104, 4), "\xEE\xEE\xEE\xEE") << "the last script error is not the refresh's";
    EXPECT_EQ(Field(2139, 20), std::string(20, '\xEE')) << "status texts only in the error state";
    EXPECT_EQ(Bytes()[kBlockSize - 1], 0xEE);
}

// In the logger's error state the two status texts are written cut to 19
// bytes and padded with zeros; the 20th byte of each stays the manager's.
TEST_F(ShareViewTest, TheErrorStatePublishesTheLoggersTextsIn19Bytes)
{
    std::memset(Bytes() + 2139, 'x', 40);
    m_Manager->SetServerState(mssCError);
    ASSERT_TRUE(m_View.Update(1001, {}));
    const std::string text1 = GetLog()->GetStatusText1().substr(0, 19);
    const std::string text2 = GetLog()->GetStatusText2().substr(0, 19);
    EXPECT_EQ(Field(2139, 19), text1 + std::string(19 - text1.size(), '\0'));
    EXPECT_EQ(Bytes()[2158], 'x');
    EXPECT_EQ(Field(2159, 19), text2 + std::string(19 - text2.size(), '\0'));
    EXPECT_EQ(Bytes()[2178], 'x');
    EXPECT_EQ(m_Block->GetLE32(24), uint32_t(mssCError));
}

// A command that fills all 1024 bytes is taken as 1024 characters, never
// more, and the field is cleared; a refresh 900 ms later writes nothing.
TEST_F(ShareViewTest, TheAdministratorCommandGoesToTheScriptsOnceAndIsCleared)
{
    std::memset(Bytes() + 80, 'c', 1024);
    Bytes()[1104] = 'N'; // the next field: never part of the command
    ASSERT_TRUE(m_View.Update(2000, {1, 0, 0}));
    tagScriptAsk ask;
    ASSERT_TRUE(Loader()->m_DebugQueue.PacketPop(&ask));
    EXPECT_EQ(ask.Text, "Administrator Cmd\r\n" + std::string(1024, 'c'));
    EXPECT_EQ(ask.Value, 1) << "a debug request of kind 1";
    EXPECT_EQ(Loader()->m_DebugQueue.Count(), 0);
    EXPECT_EQ(Field(80, 1024), std::string(1024, '\0'));

    m_Block->PutText(80, "print 1");
    EXPECT_FALSE(m_View.Update(2900, {2, 0, 0}));
    EXPECT_EQ(m_Block->GetLE32(12), 1u) << "nothing written 900 ms later";
    EXPECT_EQ(Loader()->m_DebugQueue.Count(), 0);
    EXPECT_EQ(Field(80, 7), "print 1") << "taken at the next refresh";
    EXPECT_TRUE(m_View.Update(3001, {2, 0, 0}));
    EXPECT_EQ(Loader()->m_DebugQueue.Count(), 1);
}

// The manager's requests, taken by the saving controller at every pass.
TEST_F(ShareViewTest, TheManagersRequestsAreTakenOnceAndCleared)
{
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t stateBefore;
        bool stop;
        int32_t stateAfter;
    };
    const Case cases[] = {
        {"stop request", 68, mssRunning, true, mssRunning},
        {"error reset from connecting", 2128, mssConnecting, false, mssRunning},
        {"error reset from initialising", 2128, mssIniting, false, mssRunning},
        {"error reset from the error state", 2128, mssCError, false, mssRunning},
    };
    for (const Case& c : cases)
    {
        m_Manager->SetStopRequested(false);
        m_Manager->SetServerState(c.stateBefore);
        m_Block->PutLE32(c.offset, 0xFFFFFFFFu);
        m_Controls.ProcessServerControlers(100);
        EXPECT_EQ(m_Manager->GetStopRequested(), c.stop) << c.what;
        EXPECT_EQ(m_Manager->GetServerState(), c.stateAfter) << c.what;
        EXPECT_EQ(m_Block->GetLE32(c.offset), 0u) << c.what << ": cleared";
    }
    // Nothing asked: nothing changes.
    m_Manager->SetStopRequested(false);
    m_Manager->SetServerState(mssIniting);
    m_Controls.ProcessServerControlers(200);
    EXPECT_FALSE(m_Manager->GetStopRequested());
    EXPECT_EQ(m_Manager->GetServerState(), mssIniting);
}

// The map manager cuts the block while the server runs: the next pass and
// the next refresh neither die of it (SIGBUS) nor write into it, and the cut
// is reported once.
TEST_F(ShareViewTest, ABlockCutWhileTheServerRunsIsNoLongerWritten)
{
    m_Block->PutLE32(68, 0);
    ASSERT_TRUE(m_View.Update(1001, {30, 77, 2.5f}));
    m_Block->Truncate(64);
    m_Controls.ProcessServerControlers(1100);
    EXPECT_FALSE(m_View.Update(2002, {30, 77, 2.5f}));
    m_Controls.ProcessServerControlers(2100);
    EXPECT_FALSE(m_Manager->GetStopRequested());
    EXPECT_EQ(m_Log.Count("is no longer whole (64 of 2196 bytes): it is no longer written", lsError), 1);
    EXPECT_EQ(m_Manager->GetMapServerData()->GetData(), nullptr);
}

namespace
{
// A block that another account left, or one open to others, carrying a stop
// request and a command.
class PlantedViewTest : public ControlerWorld, public ::testing::WithParamInterface<ForeignMaking>
{
};
} // namespace

TEST_P(PlantedViewTest, APlantedBlockNeitherStopsTheServerNorReachesTheScripts)
{
    const std::string map = UniqueBlockName("PlantedMap");
    const std::string name = MapServerData::BlockName(map, kRealMapID);
    std::string bytes(kBlockSize, '\0');
    bytes[68] = 1;
    std::memcpy(&bytes[80], "import os", 9);
    const std::string skip = PlantObject(name, bytes, GetParam());
    if (!skip.empty())
        GTEST_SKIP() << skip;
    m_Manager->SetMapName(map);
    m_Manager->SetMapID(kRealMapID);
    m_Manager->CreateMapServerData();

    ShareViewUpdater view;
    EXPECT_FALSE(view.Update(1001, {}));
    m_Controls.ProcessServerControlers(1001);
    EXPECT_FALSE(m_Manager->GetStopRequested());
    EXPECT_EQ(Loader()->m_DebugQueue.Count(), 0);
    EXPECT_EQ(m_Log.Count("is refused: it is " + RefusalReason(GetParam()), lsSystemError), 1);
    RemoveBlock(name);
}

INSTANTIATE_TEST_SUITE_P(ShareView, PlantedViewTest, ::testing::ValuesIn(ForeignMakings()),
                         [](const ::testing::TestParamInfo<ForeignMaking>& info) { return info.param.what; });
