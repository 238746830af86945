// What the scripts read and set on a player: data-record fields, the setters
// that tell the client and the GameServer, and the small lookups.
#include <gtest/gtest.h>

#include <string>

#include "SightWorld.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// Builds the two records that a changed value can cause, so the tests compare whole packets byte
// for byte. The client's names the player by ID and has a 16-bit code, the GameServer's has no ID
// and an 8-bit code.
class PlayerScriptAccessTest : public SightWorld
{
protected:
    // The refresh record a player's client gets.
    static std::string Refresh(uint32_t id, uint16_t code, uint32_t value, uint32_t valueEx = 0)
    {
        return Bytes().u8(4).u8(0x18).u32(id).u8(1).u16(code).u32(value).u32(valueEx).b;
    }
    static std::string GameServerRefresh(uint8_t code, uint32_t value, uint32_t valueEx = 0)
    {
        return Bytes().u8(1).u8(2).u8(code).u32(value).u32(valueEx).b;
    }
};
} // namespace

TEST_F(PlayerScriptAccessTest, RecordFieldsAndAccountFlags)
{
    Player* p = AddPlayer(7, 5, 5);
    PlayerScriptAccess& access = p->GetScriptAccess();
    EXPECT_EQ(access.GetGold(), 0);
    EXPECT_EQ(access.GetAccID(), "");
    EXPECT_EQ(access.GetCreateRoleTime(), "");
    p->GetPlayerData().Gold = 0xFFFFFFFF;
    p->GetPlayerData().PKValue = 0xFFFF;
    p->GetPlayerData().MapID = 7;
    // All 32 bits set read as -1 when signed, while 0xFFFF in a 16-bit field comes out as 65535. A
    // script therefore sees gold above 2147483647 as negative.
    EXPECT_EQ(access.GetGold(), -1) << "32-bit fields are signed";
    EXPECT_EQ(access.GetPKValue(), 0xFFFF) << "16-bit fields are unsigned";
    EXPECT_EQ(access.GetDBMapID(), 7);

    // Texts too long for their field are cut without an error: 40 characters become 29 here, and
    // the 21 of the address below become 19, losing the last two digits of the port.
    access.SetLoginTime(std::string(40, 't'));
    EXPECT_EQ(access.GetLoginTime(), std::string(29, 't'));
    access.SetIP("123.123.123.123:65535");
    EXPECT_EQ(access.GetIP(), "123.123.123.123:655");
    access.SetTotalSTR(12);
    EXPECT_EQ(access.GetTotalSTR(), 12);

    p->GetAccountData().Adult = 1;
    p->GetAccountData().TelLockState = 2;
    EXPECT_EQ(access.IsAdult(), 1);
    EXPECT_EQ(access.GetTelLockState(), 2);
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "none of these tells anyone";
}

TEST_F(PlayerScriptAccessTest, SettersThatTellTheClientAndTheGameServer)
{
    Player* p = AddPlayer(7, 5, 5);
    PlayerScriptAccess& access = p->GetScriptAccess();
    // Drops whatever adding the player sent, so that the positions below count from the first
    // setter.
    m_Recorder.Reset();
    access.SetFace(3);
    access.SetFacePic(4);
    access.SetGMLevel(2);
    access.SetBaseCON(9);
    access.SetFightPower(100, 2, false);
    // Five setters make seven packets. Face and face picture each go to the client and then to the
    // GameServer, which gives four; GM level, base CON and fight power with false go to the client
    // alone.
    ASSERT_EQ(m_Recorder.Packets.size(), 7u);
    const std::string expected[] = {Refresh(7, 6, 3),       GameServerRefresh(6, 3), Refresh(7, 5, 4),
                                    GameServerRefresh(5, 4), Refresh(7, 80, 2),      Refresh(7, 97, 9),
                                    Refresh(7, 83, 100, 2)};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(m_Recorder.Packets[i].Bytes, expected[i]) << i;
    const DWORD facePic = p->GetPlayerData().FacePic;
    const DWORD fightPowerEx = p->GetPlayerData().FightPowerEx;
    EXPECT_EQ(facePic, 4u);
    EXPECT_EQ(fightPowerEx, 2u);

    m_Recorder.Reset();
    // With true as the last argument the GameServer is told too, in a second packet with
    // destination 6.
    access.SetFightPower(5, 6, true);
    ASSERT_EQ(m_Recorder.Packets.size(), 2u);
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, GameServerRefresh(83, 5, 6));
    EXPECT_EQ(m_Recorder.Packets[1].Destination, 6);

    LogCapture log;
    // This setter merely logs an error, and the type stays 0.
    access.SetBasePlayerType(3);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Player::SetBasePlayerType function obsolete!"});
    EXPECT_EQ(access.GetBasePlayerType(), 0);
}

TEST_F(PlayerScriptAccessTest, PingKillsAndTheCopysProperty)
{
    Player* p = AddPlayer(7, 5, 5);
    PlayerScriptAccess& access = p->GetScriptAccess();
    // Ping is the total reply time divided by the number of replies. Without replies the divisor
    // is 0, and the result must be 0 instead of a division by zero; 1000 over 3 gives 333.
    EXPECT_EQ(access.GetPing(), 0);
    p->GetScriptValues().TotalOnlineReplyTick = 1000;
    p->GetScriptValues().OnlineReplyCount = 3;
    EXPECT_EQ(access.GetPing(), 333);
    // INT32_MIN divided by -1 would be 2147483648, one more than a 32-bit int can hold. That
    // division is undefined in C++ and traps on x86, so it needs its own answer.
    p->GetScriptValues().TotalOnlineReplyTick = INT32_MIN;
    p->GetScriptValues().OnlineReplyCount = -1;
    EXPECT_EQ(access.GetPing(), INT32_MIN) << "no value the scripts store stops the server";

    PlayerKillList& kills = p->GetKillList();
    kills.Add(9);
    kills.Add(9);
    EXPECT_EQ(kills.GetCount(9), 2);
    EXPECT_EQ(kills.GetCount(8), 0);
    kills.Clear();
    EXPECT_EQ(kills.GetCount(9), 0);

    // The property is set on the copy the player's index names, here the fixture's world. Index 5
    // has no copy, so the second value goes nowhere.
    p->SetCopyMapID(0);
    access.SetCurrentFBProperty(44);
    EXPECT_EQ(m_World->GetPropertyID(), 44);
    p->SetCopyMapID(5);
    access.SetCurrentFBProperty(45);
    EXPECT_EQ(m_World->GetPropertyID(), 44) << "no copy of that index: nothing changes";
}

TEST_F(PlayerScriptAccessTest, TheGMAddressTestTrimsBothSides)
{
    Player* p = AddPlayer(7, 5, 5);
    // The leading space is kept on the player's side, and the list entry below ends in a line
    // break, so a match needs both trimmed. The first test fails because the list is still empty.
    p->GetScriptAccess().SetIP(" 10.0.0.1");
    EXPECT_FALSE(p->IsPlayerInPermitIP());
    tagDBGMIP ip;
    const Bytes record = Bytes().text("acc", 65).text("10.0.0.1\r\n", 20).u32(0);
    // 65 bytes of account, 20 of address and 4 for the number make 89, which ReadData returns.
    ASSERT_EQ(ip.ReadData(record.data(), 0, record.size()), 89);
    p->GetGMIPList().Add(ip);
    EXPECT_TRUE(p->IsPlayerInPermitIP());
    // One digit more than the listed address: the whole text has to match, not just its beginning.
    p->GetScriptAccess().SetIP("10.0.0.11");
    EXPECT_FALSE(p->IsPlayerInPermitIP());
}
