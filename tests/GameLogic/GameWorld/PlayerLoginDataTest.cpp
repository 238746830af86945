// What the player's own client is told of itself after a login
// (tagPlayerLoginData, 549 bytes): a player filled by hand, its bytes written
// out here field by field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/IGameLogic.h"
#include "PlayerFeatureWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The logic object of the map: the GameServer gave it line 9.
struct LineNine : IGameLogic
{
    int32_t RunLogicPass(int32_t) override { return 0; }
    void CreateGameWorldControlers(int32_t) override {}
    void ApplySetting(const MapServerSetting&) override {}
    int32_t GetLineID() const override { return 9; }
    void SetMapServerPrepared() override {}
};

// The sample map (101, data map 101; copy n on line 1 + n) under a logic
// object on line 9.
class LoginDataWorld : public PlayerFeatureWorld
{
public:
    LoginDataWorld()
    {
        LoadSampleMap();
        Manager()->CreateGameWorlds(2);
    }
};

std::unique_ptr<LoginDataWorld> MakeWorld()
{
    GameWorldManager::SetGameLogicFactory([](GameWorldManager*) -> IGameLogic* { return new LineNine(); });
    auto world = std::make_unique<LoginDataWorld>();
    GameWorldManager::SetGameLogicFactory(nullptr);
    return world;
}

// Every field its own value; the wide ones of the data record carry high
// bytes that the login data cuts away.
void FillRecord(Player& player, DWORD familyID)
{
    tagDBPlayer& r = player.GetPlayerData();
    SetFixedText(r.AccID, 65, "acc01");
    SetFixedText(r.PlayerName, 33, "Hero");
    r.AccState = 3;
    r.GMLevel = 4;
    r.Sex = 0x105;
    r.Job = 0x206;
    r.ReincarnationLv = 7;
    r.LV = 0x10008;
    r.LVEx = 9;
    r.LV2 = 10;
    r.ExpPoint = 11;
    r.TotalExp = 12;
    r.FamilyID = familyID;
    SetFixedText(r.FamilyName, 33, "Clan");
    r.TeamHornor = 14;
    r.FamilyHornor = 15;
    r.FamilyActiveValue = 16;
    r.LastWeekFamilyActiveValue = 0xEEEE; // not shown
    r.CountryHornor = 17;
    r.CountryLastWeekHornor = 18;
    r.Mate = 19;
    r.Gold = 20;
    r.GoldPaper = 21;
    r.Silver = 22;
    r.SilverPaper = 23;
    r.FightPoint = 24;
    r.HappyPoint = 25;
    r.RealMapID = 101;
    r.MapID = 5555; // the map's own data map ID is shown
    r.CopyMapID = 1;
    r.PosX = 26;
    r.PosY = 27;
    r.RebornMapID = 28;
    r.RebornPosX = 29;
    r.RebornPosY = 30;
    r.State = 0x31F;
    r.HP = 32;
    r.XP = 33;
    r.HPRestoreSetting = 34;
    r.MPRestoreSetting = 35;
    r.FreePoint = 36;
    r.FreeSkillPoint = 37;
    r.BaseSTR = 38;
    r.BasePNE = 39;
    r.BasePHY = 40;
    r.BaseCON = 41;
    r.TotalSTR = 0xDDDD; // the player's current totals are shown instead
    SetFixedText(r.Setting, 100, "keys=1;2");
    r.PKValue = 42;
    r.Reserved430 = 43;
    r.BackpackLV = 44;
    r.WarehouseLV = 45;
    SetFixedText(r.WarehousePsw, 15, "secret"); // never shown
    r.TeamID = 46;
    r.UseGoldType = 47;
    r.UseSilverType = 48;
    r.AttackMode = 49;
    r.LastWeekOnlineTime = 50;
    r.FriendFavor = 51;
    r.Energy = 52;
    r.EquipShowSwitch = 53;
    r.LuckValue = 54;
    r.ExAttr1 = 55;
    r.ExAttr2 = 56;
    r.ExAttr3 = 57;
    r.ExAttr4 = 58;
    r.ExAttr5 = 59;
    r.Faction = 0x13C;
    r.InfamyValue = 61;
    r.OfficialRank = 62;
    r.ChangeCoinPointTotal = 63;
    r.VIPLv = 64;
    r.VIPLvForPhone = 65;
    r.ExAttr6 = 66;
    r.ExAttr7 = 67;
    r.ExAttr8 = 68;
    r.ExAttr9 = 69;
    r.ExAttr10 = 70;
    r.ModelMark = 71;
    r.ExAttr11 = 72;
    r.ExAttr12 = 73;
    r.ExAttr13 = 74;
    r.ExAttr14 = 75;
    r.OperateInfo = 76;
    SetFixedText(r.Operate, 15, "op");
    r.ServerID = 77;
    r.ExAttr15 = 78;
    r.ExAttr16 = 79;
    r.ExAttr17 = 80;
    r.ExAttr18 = 81;
    r.ExAttr19 = 82;
    r.ExAttr20 = 83;
    r.HPEx = 84;
    r.Face = 85;
    r.FacePic = 86;
    r.RoleType = 87;
    PlayerScriptValues& values = player.GetScriptValues();
    values.STR = 88;
    values.PNE = 89;
    values.PHY = 90;
    values.CON = 91;
    values.FamilyLV = 0x15C;
}

std::string Expected(DWORD playerID, DWORD familyID, const std::string& familyName)
{
    Bytes b;
    b.u8(1).u8(2).text("acc01", 65).u32(playerID).text("Hero", 33);
    b.u8(3).u8(4).u8(5).u8(6);          // AccState, GMLevel, Sex, Job
    b.u16(7).u16(8).u16(9).u16(10);     // ReincarnationLv, LV, LVEx, LV2
    b.u32(11).u32(12).u32(familyID).text(familyName, 33);
    b.u32(14).u32(15).u32(16).u32(0);   // hornors, active value, zero
    b.u32(17).u32(18).u32(19).u32(20).u32(21).u32(22).u32(23).u32(24).u32(25);
    b.u8(9);                            // the server's line
    b.u16(101).u16(26).u16(27);         // data map, place
    b.u16(28).u16(29).u16(30);          // reborn place
    b.u8(0x1F).u32(32).u32(33).u16(34).u16(35).u32(36).u32(37);
    b.u32(38).u32(39).u32(40).u32(41);  // base attributes
    b.u32(88).u32(89).u32(90).u32(91);  // the player's totals
    b.text("keys=1;2", 100).u16(42).u16(43).u8(44).u8(45).u32(46).u8(47).u8(48).u8(49).u32(50);
    b.u8(2);                            // the client line of copy 1
    b.u8(0x5C);                         // FamilyLV
    b.u32(51).u32(52).u32(53).u32(54);
    b.u32(55).u32(56).u32(57).u32(58).u32(59);
    b.u8(0x3C).u32(61).u8(62).u32(63).u8(64).u8(65);
    b.u32(66).u32(67).u32(68).u32(69).u32(70).u32(71);
    b.u32(72).u32(73).u32(74).u32(75);
    b.u32(76).text("op", 15).u32(77);
    b.u32(78).u32(79).u32(80).u32(81).u32(82).u32(83);
    b.u32(84).u32(85).u32(86).u32(87);
    return b;
}
} // namespace

TEST(PlayerLoginData, TheClientIsToldItsPlayerInTheRecordsBytes)
{
    struct Case
    {
        const char* what;
        DWORD familyID;
        std::string familyName;
    };
    const Case cases[] = {
        {"in a family", 13, "Clan"},
        {"out of a family the stale name is not shown", 0, ""},
    };
    for (const Case& c : cases)
    {
        auto world = MakeWorld();
        Player* player = world->MakePlayer(3, 1234);
        FillRecord(*player, c.familyID);
        player->Sync_ClientPlayerLogin();
        const std::string expected = Expected(1234, c.familyID, c.familyName);
        ASSERT_EQ(expected.size(), 549u);
        const std::vector<PlayerFeatureWorld::Sent> sent = {{1234, expected, 0, 1}};
        EXPECT_EQ(world->Packets, sent) << c.what;
    }
}

TEST(PlayerLoginData, AnEmptyPlayerSendsNothing)
{
    auto world = MakeWorld();
    Player* player = world->MakePlayer(3, 1234);
    player->SetID(0);
    LogCapture log;
    player->Sync_ClientPlayerLogin();
    EXPECT_TRUE(world->Packets.empty());
    EXPECT_TRUE(log.Texts(lsError).empty()) << "not even tried on the send path";
}
