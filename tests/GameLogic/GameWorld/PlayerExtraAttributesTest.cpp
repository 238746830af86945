// The values the scripts keep in a player's data record and give their own
// meaning: what each setter stores, the refresh or record it sends and to
// whom, the values refused because the record's field is too narrow, and the
// round trip of the record's bytes through a save and a load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayerClientNotices.h"
#include "SelfAndViewerWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "foundation/GameDefine.h"

namespace
{
using Sent = SentPacket;

class PlayerExtraAttributesTest : public SelfAndViewerWorld
{
protected:
    PlayerExtraAttributes& Extra() { return m_Self->GetExtraAttributes(); }
};
} // namespace

TEST_F(PlayerExtraAttributesTest, EachSetterStoresItsValueAndTellsWhoMustKnow)
{
    PlayerExtraAttributes& x = Extra();
    struct Case
    {
        const char* Name;
        std::function<void()> Set;
        std::function<int64_t()> Get;
        int64_t Stored;
        std::vector<Sent> Expected;
    };
    const Case cases[] = {
        {"SetFriendFavor", [&] { x.SetFriendFavor(-5); }, [&] { return x.GetFriendFavor(); }, -5,
         Own(91, 0xFFFFFFFB)},
        {"SetTeamPrivity", [&] { x.SetTeamPrivity(9); }, [&] { return x.GetTeamPrivity(); }, 9, {}},
        {"SetEquipShowSwitch", [&] { x.SetEquipShowSwitch(3); }, [&] { return x.GetEquipShowSwitch(); }, 3,
         All(100, 3)},
        {"SetLuckValue", [&] { x.SetLuckValue(65535); }, [&] { return x.GetLuckValue(); }, 65535,
         Own(101, 65535)},
        {"SetFaction", [&] { x.SetFaction(255); }, [&] { return x.GetFaction(); }, 255, All(107, 255)},
        {"SetInfamyValue", [&] { x.SetInfamyValue(-1); }, [&] { return x.GetInfamyValue(); }, -1,
         All(108, 0xFFFFFFFF)},
        {"SetOfficialRank", [&] { x.SetOfficialRank(7); }, [&] { return x.GetOfficialRank(); }, 7,
         Join(All(109, 7), {GameServer(109, 7)})},
        {"SetIsFindByLabel", [&] { x.SetIsFindByLabel(1); }, [&] { return x.GetIsFindByLabel(); }, 1,
         Join(Own(110, 1), {GameServer(110, 1)})},
        {"SetIsCloseFriendLabel", [&] { x.SetIsCloseFriendLabel(255); },
         [&] { return x.GetIsCloseFriendLabel(); }, 255, Join(Own(111, 255), {GameServer(111, 255)})},
        {"SetModelMark", [&] { x.SetModelMark(0xFFFFFFFF); }, [&] { return x.GetModelMark(); }, 0xFFFFFFFF,
         All(119, 0xFFFFFFFF)},
        {"SetRoleType", [&] { x.SetRoleType(4); }, [&] { return x.GetRoleType(); }, 4, {}},
        {"SetVsRoomId", [&] { x.SetVsRoomId(77); }, [&] { return x.GetVsRoomId(); }, 77, {}},
        {"SetOperateInfo", [&] { x.SetOperateInfo(5); }, [&] { return x.GetOperateInfo(); }, 5,
         Join(Own(145, 5), {GameServer(145, 5)})},
        // The energy goes to the client in a record of its own (3, 45).
        {"SetEnergy", [&] { x.SetEnergy(300); }, [&] { return x.GetEnergy(); }, 300,
         {{kSelf, Bytes().u8(3).u8(0x2D).u32(300).b, 1}}},
        {"SetReceivedSalary", [&] { x.SetReceivedSalary(8); }, [&] { return x.GetReceivedSalary(); }, 8, {}},
        {"SetReceivedSalary notify", [&] { x.SetReceivedSalary(9, true); }, [&] { return x.GetReceivedSalary(); },
         9, Own(98, 9)},
        // The extra attributes: the client alone, or with broadcast the
        // viewers and the player; with toGameServer then the GameServer.
        {"SetExAttr3", [&] { x.SetExAttr3(7); }, [&] { return x.GetExAttr3(); }, 7, Own(104, 7)},
        {"SetExAttr3 both", [&] { x.SetExAttr3(8, true, true); }, [&] { return x.GetExAttr3(); }, 8,
         Join(All(104, 8), {GameServer(104, 8)})},
        {"SetExAttr1", [&] { x.SetExAttr1(0xFFFFFFFF, true); }, [&] { return x.GetExAttr1(); }, 0xFFFFFFFF,
         All(102, 0xFFFFFFFF)},
        {"SetExAttr6", [&] { x.SetExAttr6(1, false, true); }, [&] { return x.GetExAttr6(); }, 1,
         Join(Own(114, 1), {GameServer(114, 1)})},
        {"SetExAttr10", [&] { x.SetExAttr10(2); }, [&] { return x.GetExAttr10(); }, 2, Own(118, 2)},
        {"SetExAttr11", [&] { x.SetExAttr11(3); }, [&] { return x.GetExAttr11(); }, 3, Own(121, 3)},
        {"SetExAttr14", [&] { x.SetExAttr14(4, true); }, [&] { return x.GetExAttr14(); }, 4, All(124, 4)},
        {"SetExAttr15", [&] { x.SetExAttr15(5); }, [&] { return x.GetExAttr15(); }, 5, {}},
        {"SetExAttr20", [&] { x.SetExAttr20(0x80000000); }, [&] { return x.GetExAttr20(); }, 0x80000000, {}},
    };
    for (const Case& c : cases)
    {
        c.Set();
        EXPECT_EQ(Taken(), c.Expected) << c.Name;
        EXPECT_EQ(c.Get(), c.Stored) << c.Name;
    }
}

// The salary's parts go to the client each cut to 16 bits; nothing is
// stored.
TEST_F(PlayerExtraAttributesTest, SalaryDetailAndEnergyRecords)
{
    PlayerClientNotices(*m_Self).Sync_SalaryDetail(1, 2, 70000, -1, 5);
    PlayerClientNotices(*m_Self).Sync_EnergyRefresh(-2);
    EXPECT_EQ(Taken(), (std::vector<Sent>{
                           {kSelf, Bytes().u8(3).u8(0x2F).u16(1).u16(2).u16(4464).u16(0xFFFF).u16(5).b, 1},
                           {kSelf, Bytes().u8(3).u8(0x2D).u32(0xFFFFFFFE).b, 1},
                       }));
    EXPECT_EQ(Extra().GetEnergy(), 0);
    EXPECT_EQ(Extra().GetReceivedSalary(), 0);
}

// A value that the record's field cannot hold is refused: the field keeps
// what it held, nobody is told, and a warning names the setter and the value.
TEST_F(PlayerExtraAttributesTest, AValueWiderThanItsFieldIsRefusedWithAWarning)
{
    PlayerExtraAttributes& x = Extra();
    x.SetLuckValue(12);
    x.SetFaction(34);
    x.SetOfficialRank(56);
    Taken();
    struct Case
    {
        const char* Warning;
        std::function<void()> Set;
        std::function<int32_t()> Get;
        int32_t Kept;
    };
    const Case cases[] = {
        {"Player::SetLuckValue refused 65536 ", [&] { x.SetLuckValue(65536); }, [&] { return x.GetLuckValue(); }, 12},
        {"Player::SetLuckValue refused 70000 ", [&] { x.SetLuckValue(70000); }, [&] { return x.GetLuckValue(); }, 12},
        {"Player::SetLuckValue refused -1 ", [&] { x.SetLuckValue(-1); }, [&] { return x.GetLuckValue(); }, 12},
        {"Player::SetFaction refused 256 ", [&] { x.SetFaction(256); }, [&] { return x.GetFaction(); }, 34},
        {"Player::SetFaction refused 300 ", [&] { x.SetFaction(300); }, [&] { return x.GetFaction(); }, 34},
        {"Player::SetFaction refused -1 ", [&] { x.SetFaction(-1); }, [&] { return x.GetFaction(); }, 34},
        {"Player::SetOfficialRank refused 257 ", [&] { x.SetOfficialRank(257); },
         [&] { return x.GetOfficialRank(); }, 56},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        c.Set();
        EXPECT_EQ(Taken(), std::vector<Sent>{}) << c.Warning;
        EXPECT_EQ(c.Get(), c.Kept) << c.Warning;
        EXPECT_EQ(log.Count(c.Warning, lsWarning), 1) << c.Warning;
    }
    // The whole 32-bit field of the faction stays as it was.
    EXPECT_EQ(m_Self->GetPlayerData().Faction, 34u);
    // The edges themselves fit.
    x.SetLuckValue(0);
    x.SetFaction(0);
    EXPECT_EQ(Taken(), Join(Own(101, 0), All(107, 0)));
}

// The values the setters store are the bytes a save carries, at the record's
// offsets, and a load of those bytes gives the same values back.
TEST_F(PlayerExtraAttributesTest, TheSavedRecordCarriesTheValuesAndALoadGivesThemBack)
{
    PlayerExtraAttributes& x = Extra();
    x.SetFriendFavor(-2);
    x.SetEnergy(0x01020304);
    x.SetLuckValue(65535);
    x.SetExAttr1(0xFFFFFFFF);
    x.SetFaction(200);
    x.SetInfamyValue(0x11223344);
    x.SetOfficialRank(255);
    x.SetIsFindByLabel(1);
    x.SetIsCloseFriendLabel(2);
    x.SetModelMark(0xA0B0C0D0);
    x.SetExAttr14(0x7FFFFFFF);
    x.SetExAttr20(0x80000001);
    const std::string saved = m_Self->GetPlayerDataBuffer();
    ASSERT_EQ(saved.size(), 846u);
    struct Field
    {
        const char* Name;
        size_t Offset;
        std::string Bytes;
    };
    const Field fields[] = {
        {"FriendFavor", 570, Bytes().u32(0xFFFFFFFE).b},
        {"Energy", 582, Bytes().u32(0x01020304).b},
        {"LuckValue", 594, Bytes().u16(0xFFFF).b},
        {"ExAttr1", 596, Bytes().u32(0xFFFFFFFF).b},
        {"Faction", 616, Bytes().u32(200).b},
        {"InfamyValue", 620, Bytes().u32(0x11223344).b},
        {"OfficialRank, IsFindByLabel, IsCloseFriendLabel", 624, Bytes().u8(255).u8(1).u8(2).b},
        {"ModelMark", 673, Bytes().u32(0xA0B0C0D0).b},
        {"ExAttr14", 737, Bytes().u32(0x7FFFFFFF).b},
        {"ExAttr20", 822, Bytes().u32(0x80000001).b},
    };
    for (const Field& f : fields)
        EXPECT_EQ(saved.substr(f.Offset, f.Bytes.size()), f.Bytes) << f.Name;

    // Loaded into a player of its own, the record reads back the same.
    Player* other = AddPlayer(3, 30, 30);
    int pos = 0;
    other->GetPlayerData().Read(reinterpret_cast<const BYTE*>(saved.data()), pos, int(saved.size()));
    ASSERT_EQ(pos, 846);
    PlayerExtraAttributes& y = other->GetExtraAttributes();
    EXPECT_EQ(y.GetFriendFavor(), -2);
    EXPECT_EQ(y.GetEnergy(), 0x01020304);
    EXPECT_EQ(y.GetLuckValue(), 65535);
    EXPECT_EQ(y.GetExAttr1(), 0xFFFFFFFFu);
    EXPECT_EQ(y.GetFaction(), 200);
    EXPECT_EQ(y.GetInfamyValue(), 0x11223344);
    EXPECT_EQ(y.GetOfficialRank(), 255);
    EXPECT_EQ(y.GetIsFindByLabel(), 1);
    EXPECT_EQ(y.GetIsCloseFriendLabel(), 2);
    EXPECT_EQ(y.GetModelMark(), 0xA0B0C0D0u);
    EXPECT_EQ(y.GetExAttr14(), 0x7FFFFFFFu);
    EXPECT_EQ(y.GetExAttr20(), 0x80000001u);
    EXPECT_EQ(other->GetPlayerDataBuffer(), saved);
}

// A saved faction field holding more than a byte (written by an older
// server) reads as its low byte, the byte the faction is.
TEST_F(PlayerExtraAttributesTest, AWideSavedFactionReadsAsItsLowByte)
{
    std::string saved = m_Self->GetPlayerDataBuffer();
    const std::string wide = Bytes().u32(300).b;
    saved.replace(616, 4, wide);
    int pos = 0;
    m_Self->GetPlayerData().Read(reinterpret_cast<const BYTE*>(saved.data()), pos, int(saved.size()));
    EXPECT_EQ(Extra().GetFaction(), 44);
}

// The operate text and the server ID come only with the login.
TEST_F(PlayerExtraAttributesTest, OperateTextAndServerIDAreReadFromTheRecord)
{
    std::string saved = m_Self->GetPlayerDataBuffer();
    saved.replace(783, 15, Bytes().text("op-15-bytes-xyz", 15).b);
    saved.replace(798, 4, Bytes().u32(0xFEDCBA98).b);
    int pos = 0;
    m_Self->GetPlayerData().Read(reinterpret_cast<const BYTE*>(saved.data()), pos, int(saved.size()));
    // The reader keeps the last byte of the text field for its end.
    EXPECT_EQ(Extra().GetOperate(), "op-15-bytes-xy");
    EXPECT_EQ(Extra().GetServerID(), 0xFEDCBA98u);
}

// The player object's values: the rates come back at 100 and the per-exp
// value at 0 when the pooled object is cleared for the next player.
TEST_F(PlayerExtraAttributesTest, ThePlayerObjectsValuesAfterAClear)
{
    PlayerExtraAttributes& x = Extra();
    x.SetFaBaoExpRate(150);
    x.SetPerExp(7);
    x.SetFamilyMoney(-3);
    m_Self->GetStateAccess().SetProficiencyRate(40);
    EXPECT_EQ(x.GetFaBaoExpRate(), 150);
    EXPECT_EQ(x.GetPerExp(), 7);
    EXPECT_EQ(x.GetFamilyMoney(), -3);
    EXPECT_EQ(Taken(), std::vector<Sent>{});
    m_Self->Clear();
    EXPECT_EQ(x.GetFaBaoExpRate(), 100);
    EXPECT_EQ(m_Self->GetStateAccess().GetProficiencyRate(), 100);
    EXPECT_EQ(x.GetPerExp(), 0);
}
