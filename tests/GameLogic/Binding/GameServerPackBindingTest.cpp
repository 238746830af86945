// The shell's handlers of the GameServer's packets, bound on a dispatcher over
// a map with three copies: the family wars reach the copies, a refused packet
// reaches the packet-error slot, and a player's last payment order is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "GameLogic/Controlers/GameServerPackBinding.h"
#include "GameLogic/GameWorld/Dungeon/FamilyVS.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "foundation/ILogger.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
class GameServerPackBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = m_Fixture.Manager();
        m_Manager->CreateGameWorlds(3);
    }

    BYTE Dispatch(const std::string& packet)
    {
        std::vector<BYTE> exact(packet.begin(), packet.end());
        return m_Parse.OnRecvPacket(4, 100, exact.data(), static_cast<int32_t>(exact.size()));
    }

    static std::string Wars(int count)
    {
        Bytes b;
        b.u8(8).u8(2).u8(static_cast<BYTE>(count));
        for (int i = 0; i < count; ++i)
            b.u32(10 + i).u8(1).text("Oak", 33).u32(20 + i).u8(2).text("Ash", 33);
        return b;
    }

    WorldFixture m_Fixture;
    GameWorldManager* m_Manager = nullptr;
    ServerToServerPacketParse m_Parse;
};
} // namespace

TEST_F(GameServerPackBindingTest, TheFamilyWarsAndTheOpeningReachTheCopies)
{
    std::vector<std::string> errors;
    GameServerPackBinding::Bind(m_Parse, m_Manager, [&](int32_t index, const BYTE* data, int32_t length) {
        EXPECT_EQ(index, 4);
        errors.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    });
    EXPECT_EQ(Dispatch(Wars(2)), 1);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(1)->GetGameFB()->GetFamilyVS()->GetFamilyID(), 11u);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(1)->GetFBFirstOpen(), 1);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(2)->GetFBFirstOpen(), 0);

    // The GameServer's count is checked against the copies before any is touched.
    LogCapture log;
    EXPECT_EQ(Dispatch(Wars(4)), 1);
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{"GameControlerManager::OnMInitFamilyWarFB FBCnt = 4 > GameWorldCount = 3"});
    EXPECT_TRUE(log.Texts(lsSystemError).empty()) << "the GameServer's packet is refused, the map is in no error";
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(1)->GetGameFB()->GetFamilyVS()->GetFamilyID(), 11u);

    m_Manager->GetGameWorldByIndex(0)->SetFBFirstOpen(0);
    EXPECT_EQ(Dispatch(Bytes().u8(8).u8(5).u8(0)), 1);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(0)->GetFBFirstOpen(), 1);
    EXPECT_EQ(Dispatch(Bytes().u8(8).u8(3).i32(1).i32(2)), 1) << "the end of a war is taken";
    EXPECT_TRUE(errors.empty());

    const std::string four = Bytes().u8(8).u8(5).u8(0).u8(0);
    EXPECT_EQ(Dispatch(four), 1);
    EXPECT_EQ(errors, std::vector<std::string>{four});
}

TEST_F(GameServerPackBindingTest, ALastOrderIsKeptByAnOnlinePlayer)
{
    GameServerPackBinding::Bind(m_Parse, m_Manager, nullptr);
    Player* player = m_Manager->GetPlayerManager()->AddPlayer(5);
    player->SetID(77);
    m_Manager->GetPlayerManager()->RegistPlayer(player);
    LogCapture log;
    EXPECT_EQ(Dispatch(Bytes().u8(4).u8(6).u32(77).text("ORD-9", 40)), 1);
    EXPECT_EQ(std::string(player->GetPlayerData().LastOrderId), "ORD-9");
    // The longest order the field keeps: its last byte ends the text.
    EXPECT_EQ(Dispatch(Bytes().u8(4).u8(6).u32(77).raw(std::string(40, 'o'))), 1);
    EXPECT_EQ(std::string(player->GetPlayerData().LastOrderId), std::string(39, 'o'));

    // Not on this map, or logged off: the order is logged and nothing kept.
    player->GetConnection().SetIsLoginOff(1);
    EXPECT_EQ(Dispatch(Bytes().u8(4).u8(6).u32(77).text("ORD-10", 40)), 1);
    EXPECT_EQ(Dispatch(Bytes().u8(4).u8(6).u32(78).text("ORD-11", 40)), 1);
    EXPECT_EQ(std::string(player->GetPlayerData().LastOrderId), std::string(39, 'o'));
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{
                  "PlayerID = 77  IsLoginOff! when GameControlerManager::OnLMUpdataLastOrderId  got  orderid = ORD-10",
                  "PlayerID = 78  IsLoginOff! when GameControlerManager::OnLMUpdataLastOrderId  got  orderid = ORD-11"}));

    // Without a packet-error slot of the owner's, a refused packet is logged.
    EXPECT_EQ(Dispatch(Bytes().u8(8).u8(5)), 1);
    EXPECT_EQ(log.Count("OnPackError playerIndex = 4, pack = 08 05 ", lsError), 1);
}
