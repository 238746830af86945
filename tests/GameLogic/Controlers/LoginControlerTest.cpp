// The error callbacks of the script engines and the logger: the kick of a
// player whose packet does not decode, the check of a queued ask's player,
// and the server state and last script error that a script error or the
// logger's error event leaves for the GameServer and the map manager.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "RoutingWorld.h"
#include "GameLogic/Controlers/LoginControler.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/tagScriptAsk.h"
#include "foundation/DateTime.h"
#include "foundation/ILogger.h"
#include "tests/common/SharedBlock.h"

namespace
{
constexpr size_t kBlockSize = 2196;
constexpr size_t kLastScriptError = 1104;
constexpr size_t kLastScriptErrorTime = 2179;

class LoginControlerTest : public RoutingWorld
{
protected:
    void SetUp() override
    {
        RoutingWorld::SetUp();
        m_Login = m_Controls.GetLoginControler();
        m_Manager->SetServerState(3);
        m_Log.Clear();
    }
    // The block the map manager made before the server started.
    void MakeBlock()
    {
        const std::string name = UniqueBlockName("LoginMap");
        m_Block = std::make_unique<ForeignBlock>(MapServerData::BlockName(name, 1001), kBlockSize);
        m_Manager->SetMapName(name);
        m_Manager->SetMapID(1001);
        m_Manager->CreateMapServerData();
        ASSERT_NE(m_Manager->GetMapServerData()->GetData(), nullptr);
    }
    void TearDown() override
    {
        SetDateTimeSource(nullptr);
        RoutingWorld::TearDown();
        m_Block.reset();
    }
    std::string Field(size_t offset, size_t size)
    {
        return std::string(reinterpret_cast<char*>(m_Block->Bytes()) + offset, size);
    }

    LoginControler* m_Login = nullptr;
    std::unique_ptr<ForeignBlock> m_Block;
};
} // namespace

TEST_F(LoginControlerTest, APacketThatDoesNotDecodeKicksItsPlayer)
{
    Player* p = CopyPlayer(42);
    const BYTE data[] = {1, 2, 0xFF};
    m_Login->OnPlayerPackError(p->GetIndex(), data, 3);
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"LoginControler::OnPlayerPackError,playerIndex = " +
                                                            std::to_string(p->GetIndex()) +
                                                            ", playerId = 42, MapServerKick pack = 01 02 FF "});
    EXPECT_EQ(Kicks(), (std::vector<std::pair<int, int>>{{42, 14}}));

    m_Log.Clear();
    m_Login->OnPlayerPackError(300, data, 3);
    Player* empty = AddPlayer(0, 1, 1);
    m_Login->OnPlayerPackError(empty->GetIndex(), data, 3);
    EXPECT_EQ(m_Log.Texts(lsError),
              (std::vector<std::string>{"LoginControler::OnPlayerPackError, curPlayer = NULL, playerIndex = 300",
                                        "LoginControler::OnPlayerPackError, curPlayer = Empty, playerIndex = " +
                                            std::to_string(empty->GetIndex())}));
    EXPECT_EQ(Kicks().size(), 1u);
}

TEST_F(LoginControlerTest, AQueuedAskRunsOnlyForAPlayerStillHere)
{
    Player* on = CopyPlayer(42);
    Player* off = CopyPlayer(43);
    off->GetConnection().SetIsLoginOff(1);
    Player* empty = AddPlayer(0, 1, 1);
    EXPECT_TRUE(m_Login->IsPlayerAskValid(on->GetIndex()));
    EXPECT_FALSE(m_Login->IsPlayerAskValid(off->GetIndex()));
    EXPECT_FALSE(m_Login->IsPlayerAskValid(empty->GetIndex()));
    EXPECT_TRUE(m_Login->IsPlayerAskValid(300)) << "no player there: the script runs";
}

TEST_F(LoginControlerTest, AScriptErrorAboutAPlayerSetsTheScriptErrorState)
{
    Player* p = CopyPlayer(42);
    SetFixedText(p->GetPlayerData().PlayerName, 33, "Ann");
    SetFixedText(p->GetPlayerData().AccID, 65, "acc42");
    m_Manager->SetMapID(1001);
    tagScriptAsk ask;
    ask.Object = p->GetIndex();
    m_Login->OnPyError(ask, "boom");
    EXPECT_EQ(m_Manager->GetServerState(), 4);
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"OnPyError, MapID = 1001"});
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"OnPyError:boom ->PlayerID = 42, SessionID = 42, "
                                                             "PlayerName = Ann, accid = acc42"});

    // Without a player only the map line: the state stays.
    m_Manager->SetServerState(3);
    m_Log.Clear();
    ask.Object = 300;
    m_Login->OnPyError(ask, "boom");
    EXPECT_EQ(m_Manager->GetServerState(), 3);
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"OnPyError, MapID = 1001"});
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});
}

TEST_F(LoginControlerTest, AScriptErrorLineIsPublishedWithItsTime)
{
    MakeBlock();
    SetDateTimeSource([] { return EncodeDateTime(2026, 3, 5, 7, 8, 9); });
    // What an earlier, longer error left.
    std::memset(m_Block->Bytes() + kLastScriptError, 'x', 1024);
    m_Block->Bytes()[kBlockSize - 1] = 'L';
    m_Login->OnScriptError("[a.py][#1 t] : bad");
    EXPECT_EQ(m_Manager->GetServerState(), 4);
    EXPECT_EQ(Field(kLastScriptError, 20), std::string("[a.py][#1 t] : bad\0\0", 20));
    EXPECT_EQ(Field(kLastScriptError + 1000, 24), std::string(24, '\0')) << "the rest of the field is cleared";
    EXPECT_EQ(Field(kLastScriptErrorTime, 17), "2026-03-05T07:08L") << "16 bytes of the time, the last byte untouched";

    // A text that fills the field has no end mark.
    m_Login->OnScriptError(std::string(1500, 'y'));
    EXPECT_EQ(Field(kLastScriptError, 1024), std::string(1024, 'y'));
    EXPECT_EQ(Field(kLastScriptError + 1024, 4), std::string(4, '\0')) << "the next field is left alone";
}

TEST_F(LoginControlerTest, TheLoggersErrorEventSetsItsState)
{
    MakeBlock();
    std::memcpy(m_Block->Bytes() + kLastScriptErrorTime, "2000-01-01T00:00", 16);
    GetLog()->SystemError("disk %s", "full");
    EXPECT_EQ(m_Manager->GetServerState(), 5);
    EXPECT_EQ(Field(kLastScriptError, 10), std::string("disk full\0", 10));
    EXPECT_EQ(Field(kLastScriptErrorTime, 16), "2000-01-01T00:00") << "the time is not written";
    // The call stack of the thread that logged.
    EXPECT_EQ(m_Log.Texts(lsError).size(), 1u);
}

// Once the pass runs, an error event from another thread waits for the next
// pass: the state and the block change on the pass's thread.
TEST_F(LoginControlerTest, AnEventFromAnotherThreadWaitsForThePass)
{
    MakeBlock();
    m_Login->OnProcess(0);
    std::thread other([] { GetLog()->Fatal("from afar"); });
    other.join();
    EXPECT_EQ(m_Manager->GetServerState(), 3);
    EXPECT_EQ(Field(kLastScriptError, 1), std::string(1, '\0'));
    m_Login->OnProcess(0);
    EXPECT_EQ(m_Manager->GetServerState(), 5);
    EXPECT_EQ(Field(kLastScriptError, 10), std::string("from afar\0", 10));
}

TEST_F(LoginControlerTest, TheHooksAreLeftWhenTheControlerGoes)
{
    EXPECT_EQ(GetLog()->ErrorHook.Obj, m_Login);
    {
        GameControlerManager second;
        second.Init();
        EXPECT_EQ(GetLog()->ErrorHook.Obj, second.GetLoginControler()) << "the last one made is bound";
    }
    EXPECT_EQ(GetLog()->ErrorHook.Func, nullptr);
    GetLog()->SystemError("after");
    EXPECT_EQ(m_Manager->GetServerState(), 3);
}

// Between the passes of several hosted maps no map is current: an error then
// concerns no player of any map.
TEST_F(LoginControlerTest, WithoutACurrentMapNoPlayerIsConcerned)
{
    Player* p = CopyPlayer(42);
    tagScriptAsk ask;
    ask.Object = p->GetIndex();
    GetGameWorldUniverse()->SetCurGameWorldManager(nullptr);
    m_Login->OnPyError(ask, "boom");
    const bool valid = m_Login->IsPlayerAskValid(p->GetIndex());
    GetGameWorldUniverse()->SetCurGameWorldManager(m_Manager);
    EXPECT_TRUE(valid);
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"OnPyError, MapID = 0"});
    EXPECT_EQ(m_Manager->GetServerState(), 3);
}
