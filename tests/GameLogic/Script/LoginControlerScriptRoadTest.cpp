// The error callbacks on the script road of a player's client packets: the
// map's login controller checks each queued packet's player before its script
// runs, and kicks the player of a packet that does not decode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameLogic/Controlers/GameControlerManager.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"

namespace
{
const char* kRegistry = "[ClientPackets]\n"
                        "ScriptName=client_packets.py\n"
                        "RegisterPackCount=1\n"
                        "PacketCMD_1=1\n"
                        "PacketSubCMD_1=2\n"
                        "PacketCallFunc_1=OnChooseRole\n";

class LoginControlerScriptRoad : public ::testing::Test, public IPlayerPacketSink
{
protected:
    void SetUp() override
    {
        m_OldSink = Player::GetPacketSink();
        Player::SetPacketSink(this);
        m_Loader = GetClientScriptLoader();
        ASSERT_TRUE(m_Loader->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", kRegistry),
                                   std::string(MS_SCRIPT_TEST_DIR) + "/py/"));
        ASSERT_EQ(PutTestPathsFirst(), "");
        ASSERT_EQ(RunPython("import client_packets\nclient_packets.Reset()\n"), "");
        m_Manager = m_World.Manager();
        m_Controls.Init();
    }
    void TearDown() override
    {
        m_Loader->Process(0, 0, 0);
        Player::SetPacketSink(m_OldSink);
    }
    void OnPlayerSend(Player& player, const char* data, int length, int /*option*/, int destination) override
    {
        if (destination == 3)
            Kicks.emplace_back(player.GetID(), std::string(data, size_t(length)));
    }

    Player* MakePlayer(int id)
    {
        Player* p = m_Manager->GetPlayerManager()->AddPlayer(DWORD(id));
        p->SetID(id);
        p->SetIndexInGameServer(id);
        return p;
    }
    // The packet as the client dispatcher queues it for its script.
    void Dispatch(int32_t index, DWORD tick, const Bytes& packet)
    {
        std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
        ASSERT_EQ(m_Controls.GetServerPacketParse().OnRecvPacket(index, tick, exact.data(),
                                                                  static_cast<int32_t>(exact.size())),
                  1);
    }

    std::vector<std::pair<int, std::string>> Kicks;
    WorldFixture m_World;
    GameWorldManager* m_Manager = nullptr;
    GameControlerManager m_Controls;
    TempDir m_Dir;
    TempDir m_ProgramDir;
    ScriptLoader* m_Loader = nullptr;
    IPlayerPacketSink* m_OldSink = nullptr;
};
} // namespace

TEST_F(LoginControlerScriptRoad, OnlyThePacketsOfPlayersStillHereRunTheirScripts)
{
    Player* on = MakePlayer(42);
    Player* off = MakePlayer(43);
    const int onIndex = on->GetIndex();
    // Logged off after its packet was queued: skipped, and not kicked.
    Dispatch(off->GetIndex(), 10, Bytes().u8(1).u8(2).i32(43));
    off->GetConnection().SetIsLoginOff(1);
    Dispatch(onIndex, 11, Bytes().u8(1).u8(2).i32(42));
    // No player at the index: the script runs all the same.
    Dispatch(300, 12, Bytes().u8(1).u8(2).i32(7));
    m_Loader->Process(0, 0, 0);

    EXPECT_EQ(RunPython("import client_packets\n"
                        "got = client_packets.received\n"
                        "assert got == [('ChooseRole', " + std::to_string(onIndex) + ", 11, 42), "
                        "('ChooseRole', 300, 12, 7)], got\n"),
              "");
    EXPECT_TRUE(Kicks.empty());
}

TEST_F(LoginControlerScriptRoad, APacketThatDoesNotDecodeKicksItsPlayer)
{
    Player* p = MakePlayer(42);
    Dispatch(p->GetIndex(), 10, Bytes().u8(1).u8(2).i32(42).u8(0));
    m_Loader->Process(0, 0, 0);
    EXPECT_EQ(Kicks, (std::vector<std::pair<int, std::string>>{{42, Bytes().u8(1).u8(14)}}));
    EXPECT_EQ(RunPython("import client_packets\nassert client_packets.received == []\n"), "");
}

// The script host's error lines reach the map's login controller: the server
// state tells the GameServer of a script error.
TEST_F(LoginControlerScriptRoad, AnErrorLineOfTheScriptHostSetsTheScriptErrorState)
{
    m_Manager->SetServerState(3);
    CPythonScriptEx::GetInstance()->AddLog("Sys", "informed", false);
    EXPECT_EQ(m_Manager->GetServerState(), 3);
    CPythonScriptEx::GetInstance()->AddLog("Sys", "broken", true);
    EXPECT_EQ(m_Manager->GetServerState(), 4);
}
