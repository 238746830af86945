// What a player's client is told of its sight: the records of the sight
// announcer, written out byte by byte, and the packets a client receives as
// objects come into its sight, change course and leave it. The sample NPC
// type 1002 is the wolf; the sample item 2001 the potion; the sample skills
// 5002 and 5003 show their buffs, 5001 does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SightWorld.h"
#include "TestObj.h"
#include "WorldScripts.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Sight/SightAnnouncer.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/Player/tagAreaPlayerAppearEx.h"
#include "GameLogic/GameWorld/Player/tagDBPlayer.h"
#include "GameLogic/GameWorld/Objects/tagObjMove.h"
#include "GameLogic/GameWorld/Player/tagPlayerDisappear.h"
#include "GameLogic/GameWorld/NPC/tagPlayerSummonNPCAppear.h"
#include "GameLogic/GameWorld/NPC/tagTruckAppearView.h"
#include "RecordImage.h"
#include "foundation/Base64.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/foundation/FakeClock.h"

namespace
{
template <class Record>
std::string Written(const Record& record)
{
    std::string out;
    record.Write(out);
    return out;
}

// ---------------------------------------------------------------------------
// The records

TEST(SightRecords, ObjMove)
{
    tagObjMove record;
    record.ObjID = 0x01020304;
    record.ObjType = gotNPC;
    record.MoveType = 3;
    record.Speed = 0x0506;
    record.FromPosX = 0x0708;
    record.FromPosY = 0x090A;
    record.DestPosX = 0x0B0C;
    record.DestPosY = 0x0D0E;
    EXPECT_EQ(Written(record), std::string(Bytes()
                                               .u8(0x05)
                                               .u8(0x01)
                                               .u32(0x01020304)
                                               .u8(2)
                                               .u8(3)
                                               .u16(0x0506)
                                               .u16(0x0708)
                                               .u16(0x090A)
                                               .u16(0x0B0C)
                                               .u16(0x0D0E)));
    EXPECT_EQ(Written(record).size(), size_t(tagObjMove::Length));
}

TEST(SightRecords, PlayerDisappearSaysNoMoreIDsThanItsCountByteCan)
{
    tagPlayerDisappear two;
    two.PlayerIDs = {7, 0x01020304};
    EXPECT_EQ(Written(two), std::string(Bytes().u8(0x04).u8(0x05).u8(2).u32(7).u32(0x01020304)));

    tagPlayerDisappear many;
    Bytes expected;
    expected.u8(0x04).u8(0x05).u8(255);
    for (DWORD id = 1; id <= 300; ++id)
    {
        many.PlayerIDs.push_back(id);
        if (id <= 255)
            expected.u32(id);
    }
    EXPECT_EQ(many.GetCount(), 255);
    EXPECT_EQ(many.GetLength(), 3 + 4 * 255);
    EXPECT_EQ(Written(many), expected.b);
}

TEST(SightRecords, PlayerSummonNPCAppear)
{
    tagPlayerSummonNPCAppear record;
    record.OwnerID = 0x0A0B0C0D;
    record.Country = 3;
    record.ObjID = 12;
    record.NPCID = 1002;
    record.PosX = 30;
    record.PosY = 31;
    record.HP = 0xFFFFFFFE;
    record.HPEx = 1;
    record.MaxHP = 900;
    record.MaxHPEx = 2;
    record.Speed = 400;
    record.LV = 0x0102;
    record.OwnerName = "Ann";
    EXPECT_EQ(Written(record), std::string(Bytes()
                                               .u8(0x04)
                                               .u8(0x08)
                                               .u32(0x0A0B0C0D)
                                               .u8(3)
                                               .u32(12)
                                               .u32(1002)
                                               .u16(30)
                                               .u16(31)
                                               .u32(0xFFFFFFFE)
                                               .u32(1)
                                               .u32(900)
                                               .u32(2)
                                               .u16(400)
                                               .u16(0x0102)
                                               .u8(3)
                                               .raw("Ann")));
    EXPECT_EQ(record.GetLength(), 43);

    // The name's length is one byte: a longer name is cut to 255 bytes.
    record.OwnerName = std::string(300, 'n');
    const std::string bytes = Written(record);
    EXPECT_EQ(bytes.size(), 40u + 255u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[39]), 255);
}

TEST(SightRecords, TruckAppearView)
{
    tagTruckAppearView record;
    record.ObjID = 70;
    record.NPCID = 3001;
    record.Appear = 0x0102;
    record.HP = 5000;
    record.HPEx = 1;
    record.IsAlive = 1;
    record.PosX = 40;
    record.PosY = 41;
    record.Country = 2;
    record.Name = "Cart";
    record.Speed = 600;
    record.OwnerID = 7;
    EXPECT_EQ(Written(record), std::string(Bytes()
                                               .u8(0x04)
                                               .u8(0x16)
                                               .u32(70)
                                               .u32(3001)
                                               .u16(0x0102)
                                               .u32(5000)
                                               .u32(1)
                                               .u16(0)
                                               .u8(1)
                                               .u16(40)
                                               .u16(41)
                                               .u8(2)
                                               .u16(4)
                                               .raw("Cart")
                                               .u16(600)
                                               .u32(7)));
    EXPECT_EQ(record.GetLength(), 40);
}

// Every field at its place; the family name, the buffs and the worn items
// behind their lengths and counts.
TEST(SightRecords, AreaPlayerAppearExWithFamilyBuffsAndEquipment)
{
    tagAreaPlayerAppearEx record;
    record.PlayerID = 0x01020304;
    record.PlayerName = std::string(33, 'N');
    record.IsAlive = 1;
    record.PosX = 10;
    record.PosY = 11;
    record.Speed = 12;
    record.ReincarnationLv = 13;
    record.LV = 14;
    record.Job = 15;
    record.Face = 16;
    record.FacePic = 17;
    record.TeamLV = 18;
    record.TeamID = 19;
    record.HP = 20;
    record.HPEx = 21;
    record.MaxHP = 22;
    record.MaxHPEx = 23;
    record.PlayerState = 24;
    record.IsHideMask = 25;
    record.Country = 26;
    record.FamilyID = 27;
    record.FamilyName = "Fam";
    record.Buffs = {{1, 5002, 28, 29, 30}, {4, 5003, 31, 32, 33}};
    record.Equips = {2001, 2002};
    record.Visible = 1;
    record.EquipShowSwitch = 34;
    record.FamilyMemberLV = 35;
    record.Faction = 36;
    record.OfficialRank = 37;
    record.CurGradID = 38;
    record.ModelMark = 39;
    record.PKValue = 40;
    record.GMLevel = 41;
    record.BattleValEx1 = 42;
    record.ExAttr1 = 43;
    record.ExAttr2 = 44;
    record.ExAttr3 = 45;
    record.ExAttr4 = 46;
    record.ExAttr5 = 47;
    record.ServerID = 48;
    record.State = 49;
    record.ExAttr15 = 50;
    record.ExAttr16 = 51;
    record.ExAttr17 = 52;
    record.ExAttr18 = 53;
    record.ExAttr19 = 54;
    record.ExAttr20 = 55;
    const std::string expected = Bytes()
                                     .u8(0x04)
                                     .u8(0x34)
                                     .u32(0x01020304)
                                     .raw(std::string(33, 'N'))
                                     .u8(1)
                                     .u16(10)
                                     .u16(11)
                                     .u16(12)
                                     .u16(13)
                                     .u16(14)
                                     .u8(15)
                                     .u32(16)
                                     .u32(17)
                                     .u8(18)
                                     .u32(19)
                                     .u32(20)
                                     .u32(21)
                                     .u32(22)
                                     .u32(23)
                                     .u8(24)
                                     .u8(25)
                                     .u8(26)
                                     .u32(27)
                                     .u8(3)
                                     .raw("Fam")
                                     .u8(2)
                                     .u8(1)
                                     .u16(5002)
                                     .u32(28)
                                     .u32(29)
                                     .u8(30)
                                     .u8(4)
                                     .u16(5003)
                                     .u32(31)
                                     .u32(32)
                                     .u8(33)
                                     .u8(2)
                                     .u32(2001)
                                     .u32(2002)
                                     .u8(1)
                                     .u32(34)
                                     .u8(35)
                                     .u8(36)
                                     .u8(37)
                                     .u32(38)
                                     .u32(39)
                                     .u16(40)
                                     .u8(41)
                                     .u32(42)
                                     .u32(43)
                                     .u32(44)
                                     .u32(45)
                                     .u32(46)
                                     .u32(47)
                                     .u32(48)
                                     .u8(49)
                                     .u32(50)
                                     .u32(51)
                                     .u32(52)
                                     .u32(53)
                                     .u32(54)
                                     .u32(55);
    EXPECT_EQ(Written(record), expected);
    EXPECT_EQ(record.GetLength(), 162 + 3 + 2 * 12 + 2 * 4);
}

TEST(SightRecords, AreaPlayerAppearExListsNoMoreThanItsCountsCanSay)
{
    tagAreaPlayerAppearEx record;
    record.PlayerName = "P";
    for (int i = 0; i < 300; ++i)
    {
        record.Buffs.push_back({1, WORD(i), 0, 0, 0});
        record.Equips.push_back(DWORD(i));
    }
    const std::string bytes = Written(record);
    EXPECT_EQ(bytes.size(), size_t(162 + 255 * 12 + 255 * 4));
    EXPECT_EQ(static_cast<unsigned char>(bytes[88]), 255) << "buff count";
    EXPECT_EQ(bytes.substr(89 + 254 * 12, 12), std::string(Bytes().u8(1).u16(254).u32(0).u32(0).u8(0)))
        << "the last buff that goes out";
    const size_t equips = 89 + 255 * 12;
    EXPECT_EQ(static_cast<unsigned char>(bytes[equips]), 255) << "equipment count";
    EXPECT_EQ(bytes.substr(equips + 1 + 254 * 4, 4), std::string(Bytes().u32(254)));
    // The name field is padded with zeros behind a shorter name.
    EXPECT_EQ(bytes.substr(6, 33), std::string(Bytes().text("P", 33)));
}

// ---------------------------------------------------------------------------
// The announcer at work

// The four ways a refresh can run: org or set procedure, box or spiral.
struct Way
{
    const char* name;
    bool set;
    bool spiral;
};
const Way kWays[] = {{"OrgBox", false, false}, {"OrgSpiral", false, true}, {"SetBox", true, false}, {"SetSpiral", true, true}};

// The data record of a player that others see, with a value in every field
// that its appearance shows.
RecordImage SeenRecord(DWORD hp, DWORD hpEx, DWORD familyID)
{
    RecordImage x(tagDBPlayer::Length);
    x.u32(offsetof(tagDBPlayer, PlayerID), 4242);
    x.text(offsetof(tagDBPlayer, AccID), "bob", 65);
    x.text(offsetof(tagDBPlayer, PlayerName), "Bob", 33);
    x.u8(offsetof(tagDBPlayer, GMLevel), 2);
    x.u32(offsetof(tagDBPlayer, Face), 0x01020304);
    x.u32(offsetof(tagDBPlayer, FacePic), 0x0A0B0C0D);
    x.u32(offsetof(tagDBPlayer, Job), 0x0103);
    x.u16(offsetof(tagDBPlayer, ReincarnationLv), 2);
    x.u32(offsetof(tagDBPlayer, LV), 0x00010045);
    x.u32(offsetof(tagDBPlayer, FamilyID), familyID);
    x.text(offsetof(tagDBPlayer, FamilyName), "Hawks", 33);
    x.u32(offsetof(tagDBPlayer, Country), 0x0102);
    x.u32(offsetof(tagDBPlayer, State), 0x1F05);
    x.u32(offsetof(tagDBPlayer, HP), hp);
    x.u32(offsetof(tagDBPlayer, HPEx), hpEx);
    x.u16(offsetof(tagDBPlayer, PKValue), 12);
    x.u32(offsetof(tagDBPlayer, TeamID), 9);
    x.u8(offsetof(tagDBPlayer, IsHideMask), 1);
    x.u32(offsetof(tagDBPlayer, EquipShowSwitch), 0xFF00FF00);
    x.u32(offsetof(tagDBPlayer, ExAttr1), 101);
    x.u32(offsetof(tagDBPlayer, ExAttr2), 102);
    x.u32(offsetof(tagDBPlayer, ExAttr3), 103);
    x.u32(offsetof(tagDBPlayer, ExAttr4), 104);
    x.u32(offsetof(tagDBPlayer, ExAttr5), 105);
    x.u32(offsetof(tagDBPlayer, Faction), 0x0304);
    x.u8(offsetof(tagDBPlayer, OfficialRank), 6);
    x.u32(offsetof(tagDBPlayer, ModelMark), 0x11223344);
    x.u32(offsetof(tagDBPlayer, ServerID), 8);
    x.u32(offsetof(tagDBPlayer, ExAttr15), 115);
    x.u32(offsetof(tagDBPlayer, ExAttr16), 116);
    x.u32(offsetof(tagDBPlayer, ExAttr17), 117);
    x.u32(offsetof(tagDBPlayer, ExAttr18), 118);
    x.u32(offsetof(tagDBPlayer, ExAttr19), 119);
    x.u32(offsetof(tagDBPlayer, ExAttr20), 120);
    // Fields the appearance does not show.
    x.u32(offsetof(tagDBPlayer, Gold), 555);
    x.u16(offsetof(tagDBPlayer, PosX), 3);
    return x;
}

// What Bob's appearance shows of its action, team, family, titles and
// equipment; by default none of it, standing, nothing worn.
struct BobShows
{
    BYTE teamLV = 0;
    BYTE state = cpsNull;
    Bytes worn = Bytes().u8(0);   // the count, then the item type IDs
    BYTE familyRank = 0;
    DWORD title = 0;
    DWORD exAttr15 = 115;
};

// The appearance of Bob's mirror standing at (x, y), alive with 500 + 1 HP
// and a maximum of 900 + 2, in the family Hawks, speed 250, with the buffs
// given (their count first), showing `shows`.
Bytes BobAppear(int x, int y, const Bytes& buffs, const BobShows& shows = {})
{
    return Bytes()
        .u8(0x04)
        .u8(0x34)
        .u32(100000000)      // a mirror's ID
        .text("Bob@0", 33)   // and name
        .u8(1)               // alive
        .u16(WORD(x))
        .u16(WORD(y))
        .u16(250)            // speed
        .u16(2)              // reincarnation level
        .u16(0x45)           // level, low 16 bits
        .u8(3)               // job, low 8 bits
        .u32(0x01020304)     // face
        .u32(0x0A0B0C0D)     // face picture
        .u8(shows.teamLV)    // team level
        .u32(9)              // team
        .u32(500)            // HP
        .u32(1)              // HPEx
        .u32(900)            // MaxHP
        .u32(2)              // MaxHPEx
        .u8(shows.state)     // display state
        .u8(1)               // hide mask
        .u8(2)               // country, low 8 bits
        .u32(77)             // family
        .u8(5)
        .raw("Hawks")
        .raw(buffs)
        .raw(shows.worn)
        .u8(1)               // visible
        .u32(0xFF00FF00)     // equipment show switch
        .u8(shows.familyRank)
        .u8(4)               // faction, low 8 bits
        .u8(6)               // official rank
        .u32(shows.title)
        .u32(0x11223344)     // model mark
        .u16(12)             // PK value
        .u8(2)               // GM level
        .u32(0)              // BattleValEx1
        .u32(101)
        .u32(102)
        .u32(103)
        .u32(104)
        .u32(105)
        .u32(8)              // server
        .u8(5)               // state of the record, low 8 bits
        .u32(shows.exAttr15)
        .u32(116)
        .u32(117)
        .u32(118)
        .u32(119)
        .u32(120);
}

// tagNPCAppear of the wolf of object ID 1.
Bytes WolfAppear(int x, int y, int speed)
{
    return Bytes()
        .u8(0x04)
        .u8(0x06)
        .u32(1)
        .u32(1002)
        .u32(100)   // HP
        .u32(0)
        .u32(150)   // MaxHP
        .u32(3)
        .u16(7)     // level
        .u16(WORD(x))
        .u16(WORD(y))
        .u16(WORD(speed));
}

Bytes ObjMove(int id, int type, int moveType, int speed, int fromX, int fromY, int destX, int destY)
{
    return Bytes()
        .u8(0x05)
        .u8(0x01)
        .u32(DWORD(id))
        .u8(BYTE(type))
        .u8(BYTE(moveType))
        .u16(WORD(speed))
        .u16(WORD(fromX))
        .u16(WORD(fromY))
        .u16(WORD(destX))
        .u16(WORD(destY));
}

// A map large enough for a player to walk out of sight, the announcer that
// the process runs with in place of the recorder, whose packet sink stays.
class SightAnnouncerTest : public SightWorld
{
protected:
    SightAnnouncerTest() : SightWorld(100, 100) {}

    void SetUp() override
    {
        SightWorld::SetUp();
        GameObj::SetSightAnnouncer(&SightAnnouncer::GetInstance());
        m_Clock.SetTick(1000);
    }

    SightAnnouncer& Announcer() { return SightAnnouncer::GetInstance(); }

    // The packets sent to a player, in order; every one to its own client.
    std::vector<std::string> SentTo(int id)
    {
        std::vector<std::string> sent;
        for (const auto& p : m_Recorder.Packets)
        {
            if (p.Player != id)
                continue;
            EXPECT_EQ(p.Option, 0);
            EXPECT_EQ(p.Destination, 1);
            sent.push_back(p.Bytes);
        }
        return sent;
    }

    // The wolf, object ID 1: 100 HP of 150 + 3, level 7, speed 400.
    GameNPC* AddWolf(int x, int y)
    {
        GameNPC* wolf = AddNPC(x, y);
        wolf->SetMaxHP(150, 3);
        wolf->SetCurLV(7, false);
        wolf->SetSpeed(400);
        return wolf;
    }

    // Bob's mirror standing at (x, y), seen by others: its record from SeenRecord.
    Player* AddBob(int x, int y, DWORD hp = 500, DWORD hpEx = 1, DWORD familyID = 77)
    {
        const std::string body = SeenRecord(hp, hpEx, familyID).str() + std::string(56, '\0'); // every section empty
        Player* bob = m_World->CreateMirrorPlayer(Base64EncodeStr(body), WORD(x), WORD(y));
        EXPECT_NE(bob, nullptr);
        bob->SetGameWorld(m_World);
        bob->SetSight(16);
        bob->SetMapLoadOK(true);
        bob->SetMaxHP(900, 2);
        bob->SetSpeed(250);
        bob->ChangePos(x, y);
        return bob;
    }

    // A potion dropped at (x, y) with its owner, dropper and user data.
    MapItem* DropPotion(int x, int y, const std::string& userData)
    {
        SingleItem* potion = m_Manager->GetItemFactory()->CreateItem(2001);
        MapItem* item =
            m_World->GetMapItemManager()->AddDropItem(x, y, potion, int(userData.size()), userData.data());
        EXPECT_NE(item, nullptr);
        if (item)
        {
            item->SetOwnerType(1);
            item->SetOwnerID(7);
            item->SetByObj(gotNPC, 1);
        }
        return item;
    }

    // A player walks at 100 ms a cell toward (x, y); its sight is refreshed
    // every 1500 ms of the walk (15 cells) until it arrives.
    void Walk(Player* player, int x, int y)
    {
        player->SetSpeed(100);
        ASSERT_TRUE(player->Move(x, y));
        while (player->IsMoving())
        {
            m_Clock.SetTick(m_Tick += 1500);
            player->UpdatePos(m_Tick);
            player->RefreshView();
        }
    }

    FakeClock m_Clock;
    DWORD m_Tick = 1000;
    LogCapture m_Log;
};

// The same, refreshed in one of the four ways.
class SightAnnouncerWays : public SightAnnouncerTest, public ::testing::WithParamInterface<Way>
{
protected:
    void SetUp() override
    {
        SightAnnouncerTest::SetUp();
        Procedure(GetParam().set, GetParam().spiral);
    }
};
INSTANTIATE_TEST_SUITE_P(AllWays, SightAnnouncerWays, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

// The appearance is made from the data record, the player's place, speed,
// maximum HP and visibility, and the buffs whose skill the client shows, kind
// by kind.
TEST_F(SightAnnouncerTest, APlayersAppearanceComesFromItsDataRecord)
{
    Player* bob = AddBob(20, 21);
    CBuff* boon = bob->GetBuffState()->AddBuff(5002, 0, false, false);
    CBuff* hidden = bob->GetDeBuffState()->AddBuff(5001, 0, false, false);
    CBuff* own = bob->GetIncBuff()->AddBuff(5003, 0, false, false);
    ASSERT_TRUE(boon && hidden && own);
    boon->SetRemainTime(6000);
    boon->SetOwnerID(31);
    boon->SetOwnerType(gotNPC);
    own->SetRemainTime(0x01020304);
    own->SetOwnerID(100000000);
    own->SetOwnerType(gotPlayer);

    std::string appear = "stale bytes";
    bob->BuildAppearData(appear);
    const Bytes buffs =
        Bytes().u8(2).u8(bfBuff).u16(5002).u32(6000).u32(31).u8(2).u8(bfIncBuff).u16(5003).u32(0x01020304).u32(100000000).u8(1);
    EXPECT_EQ(appear, std::string(BobAppear(20, 21, buffs)));
    EXPECT_EQ(appear.size(), size_t(162 + 5 + 2 * 12));
}

// The appearance shows the player's team level, family rank and current
// title, and what it wears: the places from the weapon to the horse in order,
// then the three places its ExAttr15 names, three digits each (a place named
// again lists its item again; an empty place lists nothing).
TEST_F(SightAnnouncerTest, APlayersAppearanceShowsItsTeamFamilyTitleAndWornItems)
{
    Player* bob = AddBob(20, 21);
    bob->GetStateAccess().SetTeamLV(2, false);
    bob->GetScriptValues().FamilyMemberLV = 3;
    ASSERT_NE(bob->GetDienstgradManager()->AddDienstgrad(31), nullptr);
    ASSERT_NE(bob->GetDienstgradManager()->AddDienstgrad(32), nullptr);
    bob->GetDienstgradManager()->SetCurGradID(32);
    bob->GetPlayerData().ExAttr15 = 2003001;   // the places 1, 3, 2
    RolePack* equip = bob->GetItemManager()->GetPack(rptEquip);
    ASSERT_NE(equip, nullptr);
    const std::pair<int, DWORD> worn[] = {{retWeapon, 2002}, {retClothes, 2003}, {retArm, 2001}, {retHorse, 2002}};
    for (const auto& [place, type] : worn)
    {
        ASSERT_NE(equip->GetAt(place), nullptr);
        equip->GetAt(place)->AssignItem(m_Manager->GetItemFactory()->CreateItem(type), false);
    }

    std::string appear;
    bob->BuildAppearData(appear);
    BobShows shows;
    shows.teamLV = 2;
    shows.familyRank = 3;
    shows.title = 32;
    shows.exAttr15 = 2003001;
    shows.worn = Bytes().u8(6).u32(2002).u32(2003).u32(2001).u32(2002).u32(2003).u32(2001);
    EXPECT_EQ(appear, std::string(BobAppear(20, 21, Bytes().u8(0), shows)));
    EXPECT_EQ(appear.size(), size_t(162 + 5 + 6 * 4));

    // With ExAttr15 0 the weapon's place is named three times more.
    bob->GetPlayerData().ExAttr15 = 0;
    bob->BuildAppearData(appear);
    shows.exAttr15 = 0;
    shows.worn = Bytes().u8(7).u32(2002).u32(2003).u32(2001).u32(2002).u32(2002).u32(2002).u32(2002);
    EXPECT_EQ(appear, std::string(BobAppear(20, 21, Bytes().u8(0), shows)));
}

// The display state: what the player does comes first (sitting, riding,
// leading a truck, dancing, fishing, producing), then alive or dead.
TEST_F(SightAnnouncerTest, APlayersDisplayStateShowsWhatItDoes)
{
    struct Case
    {
        const char* what;
        int action;
        int vehicle;
        int gameEvent;
        DWORD hp;
        BYTE state;
    };
    const Case cases[] = {
        {"standing", paNull, pvNull, geNull, 500, cpsNull},
        {"dead", paNull, pvNull, geNull, 0, cpsDie},
        {"seated", paSit, pvNull, geNull, 500, cpsSit},
        {"seated, dead", paSit, pvNull, geNull, 0, cpsSit},
        {"seated on a horse", paSit, pvHorse, geNull, 500, cpsSit},
        {"riding", paNull, pvHorse, geNull, 500, cpsRide},
        {"riding while fishing", paGameEvent, pvHorse, geFish, 500, cpsRide},
        {"leading a truck", paAttack, pvTruck, geNull, 500, cpsTruck},
        {"dancing", paGameEvent, pvNull, geDance, 500, cpsDance},
        {"fishing", paGameEvent, pvNull, geFish, 500, cpsFishing},
        {"fishing, dead", paGameEvent, pvNull, geFish, 0, cpsFishing},
        {"in no game event", paGameEvent, pvNull, geNull, 500, cpsNull},
        {"dance event, not in it", paAttack, pvNull, geDance, 500, cpsNull},
        {"producing", paProduce, pvNull, geNull, 500, cpsProduce},
        {"attacking, dead", paAttack, pvNull, geNull, 0, cpsDie},
    };
    Player* bob = AddBob(20, 21, 500, 0);
    for (const Case& c : cases)
    {
        bob->GetActionState().Action = c.action;
        bob->GetStateAccess().SetPlayerVehicle(c.vehicle);
        bob->GetStateAccess().SetPlayerGameEvent(c.gameEvent);
        bob->GetPlayerData().HP = c.hp;
        std::string appear;
        bob->BuildAppearData(appear);
        ASSERT_GT(appear.size(), 80u) << c.what;
        EXPECT_EQ(BYTE(appear[80]), c.state) << c.what;
        EXPECT_EQ(BYTE(appear[39]), c.hp != 0 ? 1 : 0) << c.what << ": alive";
    }
}

// A player without its equipment pack cannot be drawn: nothing is shown, and
// the line names it.
TEST_F(SightAnnouncerTest, APlayerWithoutAnEquipmentPackShowsNothing)
{
    // The players made from here on get no packs.
    EXPECT_FALSE(m_Manager->InitPackConfig(m_Dir.Write("NoPacks.ini", "[RolePackConfig]\nPackTypeCnt=0\n")));
    Player* bob = AddBob(20, 21);
    ASSERT_EQ(bob->GetItemManager()->GetPackCount(), 0);
    std::string appear = "stale bytes";
    bob->BuildAppearData(appear);
    EXPECT_TRUE(appear.empty());
    EXPECT_EQ(m_Log.Count("100000000 Player::GetAreaInfoData, rolePackCount = 0"), 1);
}

// A dead player shows the dead state; a player without a family shows no
// family name, whatever its record holds; with nothing shown the record is
// 162 bytes.
TEST_F(SightAnnouncerTest, ADeadPlayerWithoutAFamily)
{
    Player* bob = AddBob(20, 21, 0, 0, 0);
    std::string appear;
    bob->BuildAppearData(appear);
    ASSERT_EQ(appear.size(), 162u);
    EXPECT_EQ(appear[39], 0) << "not alive";
    EXPECT_EQ(appear.substr(64, 8), std::string(8, '\0')) << "HP";
    EXPECT_EQ(appear[80], cpsDie);
    EXPECT_EQ(appear.substr(83, 7), std::string(Bytes().u32(0).u8(0).u8(0).u8(0)))
        << "no family, no name, no buffs, nothing worn";
}

// An object that comes into sight is shown with its appear record, and while
// it moves its course follows, seen from where it stands; a new course of an
// object in sight is shown from where that course began.
TEST_P(SightAnnouncerWays, AnObjectThatComesIntoSightMovingShowsItsCourse)
{
    Player* viewer = AddPlayer(1, 10, 10);
    GameNPC* wolf = AddWolf(12, 10);
    wolf->SetCurMoveType(2);
    ASSERT_TRUE(wolf->Move(18, 10));
    // Two cells on at 400 ms a cell.
    m_Clock.SetTick(1800);
    wolf->UpdatePos(1800);
    ASSERT_EQ(wolf->GetPosX(), 14);
    viewer->RefreshView();
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{WolfAppear(14, 10, 400), ObjMove(1, gotNPC, 2, 400, 14, 10, 18, 10)}));
    EXPECT_TRUE(wolf->GetHasViewer());

    // In sight and on the same course, wherever it has got to: nothing.
    m_Recorder.Reset();
    m_Clock.SetTick(2200);
    wolf->UpdatePos(2200);
    viewer->RefreshView();
    EXPECT_TRUE(SentTo(1).empty());

    // A new destination, and three cells on by the refresh: the course from
    // where it turned.
    ASSERT_TRUE(wolf->Move(15, 20));
    ASSERT_EQ(wolf->GetStartPosX(), 15);
    m_Clock.SetTick(3400);
    wolf->UpdatePos(3400);
    ASSERT_EQ(wolf->GetPosY(), 13);
    m_Recorder.Reset();
    viewer->RefreshView();
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{ObjMove(1, gotNPC, 2, 400, 15, 10, 15, 20)}));
    // Announced once: the entry keeps the course.
    m_Recorder.Reset();
    viewer->RefreshView();
    EXPECT_TRUE(SentTo(1).empty());
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});
}

TEST_F(SightAnnouncerTest, ACourseIsNewWhenTheDestinationChangesOrTheObjectStoppedElsewhere)
{
    struct Case
    {
        const char* what;
        int destX, destY, posX, posY;
        bool moving;
        bool moved;
    };
    // The entry recorded (5, 5) on the way to (9, 9).
    const Case cases[] = {
        {"same destination, still moving", 9, 9, 7, 7, true, false},
        {"same destination, stopped elsewhere", 9, 9, 6, 6, false, false},
        {"new destination, moving", 9, 8, 5, 5, true, true},
        {"new destination, stopped where recorded", 9, 8, 5, 5, false, false},
        {"new destination, stopped elsewhere", 9, 8, 6, 5, false, true},
    };
    tagInSightObj entry;
    entry.PosX = 5;
    entry.PosY = 5;
    entry.DestPosX = 9;
    entry.DestPosY = 9;
    for (const Case& c : cases)
    {
        TestObj obj;
        obj.SetDestPos(c.destX, c.destY);
        obj.X = c.posX;
        obj.Y = c.posY;
        obj.Moving = c.moving;
        EXPECT_EQ(GameObj::IsSightObjMoved(entry, obj), c.moved) << c.what;
    }
}

// A flying object has no appear record: only its course, while it moves.
TEST_F(SightAnnouncerTest, AFlyingObjectShowsOnlyItsCourse)
{
    Player* viewer = AddPlayer(1, 10, 10);
    TestObj still(m_World, gotFlyObj);
    still.SetID(40);
    still.SetVisible(true);
    still.ChangePos(11, 10);
    TestObj flying(m_World, gotFlyObj);
    flying.SetID(41);
    flying.SetVisible(true);
    flying.Speed = 50;
    flying.ChangePos(12, 10);
    flying.SetCurMoveType(1);
    ASSERT_TRUE(flying.Move(20, 10));
    viewer->RefreshView();
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{ObjMove(41, gotFlyObj, 1, 50, 12, 10, 20, 10)}));
    Leave(viewer);
}

// A map item is shown with tagItemDrop: 32 bytes and its user data.
TEST_F(SightAnnouncerTest, AMapItemWithFiveBytesOfUserData)
{
    MapItem* potion = DropPotion(12, 10, "hello");
    ASSERT_NE(potion, nullptr);
    m_Clock.SetTick(4500);
    Player* viewer = AddPlayer(1, 10, 10);
    viewer->RefreshView();
    const std::string drop = Bytes()
                                 .u8(0x07)
                                 .u8(0x01)
                                 .u8(0)       // not the drop's own refresh
                                 .u16(1)      // map-item ID
                                 .u32(2001)   // potion
                                 .u16(12)
                                 .u16(10)
                                 .u8(1)       // owner type
                                 .u32(7)      // owner
                                 .u32(6500)   // protection left: 10000 from 1000, at 4500
                                 .u32(1)      // dropped by
                                 .u32(1000)   // when
                                 .u16(5)
                                 .raw("hello");
    EXPECT_EQ(SentTo(1), std::vector<std::string>{drop});
    EXPECT_EQ(drop.size(), 37u);
    Leave(viewer);
}

// What left sight goes out in one record per kind: players, then NPCs, then
// map items, each with every ID of its kind in the order of the list.
TEST_P(SightAnnouncerWays, WhatLeavesSightIsToldOnceForEachKind)
{
    AddWolf(11, 11);
    std::vector<MapItem*> items{DropPotion(12, 12, ""), DropPotion(13, 12, ""), DropPotion(14, 12, "")};
    Player* viewer = AddPlayer(1, 10, 10);
    Player* ann = AddPlayer(2, 11, 10);
    Player* cid = AddPlayer(3, 12, 10);
    viewer->RefreshView();
    ASSERT_EQ(SentTo(1).size(), 6u) << "everything was shown";

    m_Recorder.Reset();
    viewer->ChangePos(80, 80);
    viewer->RefreshView();
    const std::vector<std::string> sent = SentTo(1);
    ASSERT_EQ(sent.size(), 3u);
    // The order within a kind is the order of the sight list.
    const bool annFirst = sent[0] == std::string(Bytes().u8(0x04).u8(0x05).u8(2).u32(2).u32(3));
    EXPECT_TRUE(annFirst || sent[0] == std::string(Bytes().u8(0x04).u8(0x05).u8(2).u32(3).u32(2))) << "players";
    EXPECT_EQ(sent[1], std::string(Bytes().u8(0x04).u8(0x07).u16(1).u32(1))) << "NPCs";
    ASSERT_EQ(sent[2].size(), 4u + 3 * 2) << "map items";
    EXPECT_EQ(sent[2].substr(0, 4), std::string(Bytes().u8(0x07).u8(0x02).u16(3)));
    std::vector<int> itemIDs;
    for (size_t at = 4; at < sent[2].size(); at += 2)
        itemIDs.push_back(static_cast<unsigned char>(sent[2][at]) | static_cast<unsigned char>(sent[2][at + 1]) << 8);
    std::sort(itemIDs.begin(), itemIDs.end());
    EXPECT_EQ(itemIDs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(items[2]->GetID(), 3);
    for (Player* p : {viewer, ann, cid})
        Leave(p);
}

// The IDs of each kind go out in list order; a map item's in its low 16 bits;
// more players than one record's count can say follow in a second record.
TEST_F(SightAnnouncerTest, DisappearRecordsTakeTheirKindsInOrderAndCarryEveryID)
{
    Player* viewer = AddPlayer(1, 10, 10);
    std::vector<tagInSightObj> entries;
    auto add = [&](int type, int id) {
        tagInSightObj entry;
        entry.ObjType = BYTE(type);
        entry.ID = id;
        entries.push_back(entry);
    };
    add(gotItem, 0x00030002);
    add(gotNPC, 9);
    add(gotFlyObj, 77);
    for (int id = 1000; id < 1300; ++id)
        add(gotPlayer, id);
    add(gotNPC, 8);
    add(gotItem, 5);
    std::vector<tagInSightObj*> list;
    for (tagInSightObj& entry : entries)
        list.push_back(&entry);
    viewer->SendDisappear(list);

    Bytes first;
    first.u8(0x04).u8(0x05).u8(255);
    for (DWORD id = 1000; id < 1255; ++id)
        first.u32(id);
    Bytes second;
    second.u8(0x04).u8(0x05).u8(45);
    for (DWORD id = 1255; id < 1300; ++id)
        second.u32(id);
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{first, second,
                                                   Bytes().u8(0x04).u8(0x07).u16(2).u32(9).u32(8),
                                                   Bytes().u8(0x07).u8(0x02).u16(2).u16(2).u16(5)}));
    Leave(viewer);
}

// A viewer that is not a player is told nothing, and nothing is looked up
// for it.
TEST_F(SightAnnouncerTest, AViewerThatIsNotAPlayerIsToldNothing)
{
    Player* ann = AddPlayer(2, 11, 10);
    GameNPC* wolf = AddWolf(10, 10);
    GameNPC* other = AddNPC(12, 10);
    other->SetSpeed(400);
    ASSERT_TRUE(other->Move(20, 20));
    m_Log.Clear();
    Announcer().SendSeeOther(*wolf, *ann);
    Announcer().SendSeeOther(*wolf, *other);
    tagInSightObj entry;
    entry.Obj = other->GetRef();
    entry.Visible = 1;
    entry.ObjType = gotNPC;
    entry.ID = other->GetID();
    Announcer().UpdateSightObjState(*wolf, entry);
    EXPECT_EQ(entry.DestPosX, 0) << "the entry is left as it was";
    std::vector<tagInSightObj*> list{&entry};
    Announcer().SendDisappear(*wolf, list);
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_FALSE(other->GetHasViewer());
    EXPECT_EQ(m_Log.Count(""), 0);
    Leave(ann);
}

// A player's own course is not the sight's to tell: an entry of a player is
// neither announced nor changed.
TEST_F(SightAnnouncerTest, APlayersCourseIsNotAnnouncedBySight)
{
    Player* viewer = AddPlayer(1, 10, 10);
    Player* ann = AddPlayer(2, 11, 10);
    viewer->RefreshView();
    ann->SetSpeed(100);
    ASSERT_TRUE(ann->Move(20, 10));
    m_Recorder.Reset();
    viewer->RefreshView();
    EXPECT_TRUE(SentTo(1).empty());
    EXPECT_EQ(viewer->GetCurSight().Find(ann->GetUniqueID())->DestPosX, 0);
    for (Player* p : {viewer, ann})
        Leave(p);
}

// Whatever cannot be found is logged with the viewer's ID, and nothing is
// sent for it.
TEST_F(SightAnnouncerTest, WhatCannotBeFoundIsLoggedAndNotAnnounced)
{
    Player* viewer = AddPlayer(1, 10, 10);
    ASSERT_NE(DropPotion(30, 30, ""), nullptr) << "the map-item pool stands";
    struct Case
    {
        const char* what;
        int type;
        int index;
        std::string line;
    };
    const Case cases[] = {
        {"a player the manager does not know", gotPlayer, 500, "0x0\t1\tGameObj::SendSeeOther发送对象找不到 index = 500"},
        {"a map item outside the pool", gotItem, 5000,
         "0x0\t1\tGameLogic\\GameWorld\\GameObj : 1999, can't find MapItem index = 5000"},
        {"a map item without its item", gotItem, 7,
         "0x0\t1\tGameLogic\\GameWorld\\GameObj : 2005, can't find MapItem item index = 7"},
        {"an NPC the manager does not know", gotNPC, 40,
         "0x0\t1\tGameLogic\\GameWorld\\GameObj : 2030, can't find NPC index = 40"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        m_Recorder.Reset();
        TestObj target(m_World, c.type);
        target.SetIndex(c.index);
        target.SetID(99);
        target.Moving = true;
        Announcer().SendSeeOther(*viewer, target);
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{c.line}) << c.what;
        EXPECT_TRUE(m_Recorder.Packets.empty()) << c.what << ": not even its course";
    }
    Leave(viewer);
}

// A viewer whose player the manager does not know: the appearance of a player
// is not sent, any other record is refused at the send, and a new course is
// recorded all the same.
TEST_F(SightAnnouncerTest, AViewerTheManagerDoesNotKnow)
{
    Player* ann = AddPlayer(2, 11, 10);
    GameNPC* wolf = AddWolf(12, 10);
    TestObj viewer(m_World, gotPlayer);
    viewer.SetID(5);
    viewer.SetIndex(600);

    Announcer().SendSeeOther(viewer, *ann);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"0x0\t5\tthisPlayer PlayerSendDataToClient发送对象找不到 index = 600"});

    m_Log.Clear();
    Announcer().SendSeeOther(viewer, *wolf);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"0x0\t0\tPlayerSendDataToClient发送对象找不到 index = 600"});

    m_Log.Clear();
    tagInSightObj entry;
    entry.Obj = wolf->GetRef();
    entry.ObjType = gotNPC;
    entry.ID = wolf->GetID();
    entry.Visible = 1;
    ASSERT_TRUE(wolf->Move(20, 12));
    Announcer().UpdateSightObjState(viewer, entry);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"0x0\t5\tGameLogic\\GameWorld\\GameObj : 1686, no Player Index : 600"});
    EXPECT_EQ(entry.PosX, 12);
    EXPECT_EQ(entry.PosY, 10);
    EXPECT_EQ(entry.DestPosX, 20);
    EXPECT_EQ(entry.DestPosY, 12);
    EXPECT_EQ(entry.UniqueID, wolf->GetUniqueID());

    EXPECT_TRUE(m_Recorder.Packets.empty());
    Leave(ann);
}

// An NPC that warns of a skill tells the scripts once for every player that
// sees it appear, with the time and its ID; without the class script the
// lookup logs and the NPC is shown all the same.
class SightAnnouncerWarn : public SightAnnouncerTest, public ::testing::WithParamInterface<bool>
{
};
INSTANTIATE_TEST_SUITE_P(Script, SightAnnouncerWarn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Registered" : "NotRegistered");
                         });

TEST_P(SightAnnouncerWarn, AnNPCThatWarnsOfASkillTellsTheScriptsOncePerViewer)
{
    const bool registered = GetParam();
    WorldScripts scripts(registered ? std::vector<std::string>{} : std::vector<std::string>{"NPCAppearWarn"});
    ASSERT_TRUE(scripts.Ok());
    m_Clock.SetTick(7000);
    GameNPC* wolf = AddWolf(50, 50);
    wolf->ChangeAction(laNPCSkillWarning);
    // On either side of the wolf, out of each other's sight.
    Player* ann = AddPlayer(2, 36, 50);
    Player* cid = AddPlayer(3, 64, 50);
    m_Log.Clear();
    ann->RefreshView();
    cid->RefreshView();
    ann->RefreshView();
    EXPECT_EQ(SentTo(2), std::vector<std::string>{WolfAppear(50, 50, 400)});
    EXPECT_EQ(SentTo(3), std::vector<std::string>{WolfAppear(50, 50, 400)});
    if (registered)
    {
        EXPECT_EQ(WorldScripts::Calls(), "[('NPCAppearWarn', 7000, 1), ('NPCAppearWarn', 7000, 1)]");
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});
    }
    else
    {
        EXPECT_EQ(WorldScripts::Calls(), "[]");
        EXPECT_EQ(m_Log.Texts(lsError),
                  (std::vector<std::string>{"ScriptLoader::FindClassScript, curScript Name = NPCAppearWarn",
                                            "ScriptLoader::FindClassScript, curScript Name = NPCAppearWarn"}));
    }
    for (Player* p : {ann, cid})
        Leave(p);
}

// Refreshed in one of the four ways, with a second value for the case.
class SightAnnouncerWayAnd : public SightAnnouncerTest, public ::testing::WithParamInterface<std::tuple<Way, int>>
{
protected:
    void SetUp() override
    {
        SightAnnouncerTest::SetUp();
        Procedure(std::get<0>(GetParam()).set, std::get<0>(GetParam()).spiral);
    }
};

// A warning script that asks for the refresh of the viewer whose refresh
// announces its NPC: that refresh is refused with a line, and the client is
// told what it is told when the script does not ask, whichever way the viewer
// refreshes and however many players leave its sight in the same refresh.
class SightAnnouncerOwnRefresh : public SightAnnouncerWayAnd
{
};
INSTANTIATE_TEST_SUITE_P(AllWays, SightAnnouncerOwnRefresh, ::testing::Combine(::testing::ValuesIn(kWays), ::testing::Values(1, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "_leaving";
                         });

TEST_P(SightAnnouncerOwnRefresh, IsRefusedAndTheClientIsToldWhatTheRunningOneFound)
{
    const int leavers = std::get<1>(GetParam());
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    Player* viewer = AddPlayer(1, 50, 50);
    std::vector<Player*> leaving;
    for (int i = 0; i < leavers; ++i)
        leaving.push_back(AddPlayer(2 + i, 53 + i, 50));
    GameNPC* wolf = AddWolf(95, 95);
    viewer->RefreshView();
    ASSERT_EQ(viewer->GetInSightObjCount(), leavers);

    // The players walk out of sight while the wolf, warning of a skill, comes
    // into it.
    for (int i = 0; i < leavers; ++i)
        leaving[size_t(i)]->ChangePos(5 + i, 5);
    wolf->ChangePos(52, 52);
    wolf->ChangeAction(laNPCSkillWarning);
    int asked = 0;
    WorldScripts::React() = [&](const std::string& name, int) {
        if (name == "NPCAppearWarn")
        {
            ++asked;
            viewer->RefreshView();
        }
        return true;
    };
    m_Recorder.Reset();
    m_Log.Clear();
    viewer->RefreshView();
    WorldScripts::React() = nullptr;

    Bytes gone = Bytes().u8(0x04).u8(0x05).u8(BYTE(leavers));
    for (Player* p : leaving)
        gone.u32(DWORD(p->GetID()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{WolfAppear(52, 52, 400), gone}));
    EXPECT_EQ(m_Log.Texts(lsWarning),
              std::vector<std::string>{"GameObj::RefreshView ObjID = 1, ObjType = " + std::to_string(gotPlayer) +
                                       ": its sight is being refreshed, the refresh asked for inside it is refused"});
    EXPECT_EQ(viewer->GetInSightObjCount(), 1);
    EXPECT_TRUE(viewer->CanSeeOther(wolf));
    // Nothing is left to tell.
    m_Recorder.Reset();
    viewer->RefreshView();
    EXPECT_EQ(SentTo(1), std::vector<std::string>{});
    for (Player* p : leaving)
        Leave(p);
    Leave(viewer);
}

// What else a warning script may do to the lists of the viewer whose refresh
// announces its NPC, while the refresh still goes through them: look its
// sight up (which puts a list filled out of order in order), kill the NPC
// (which takes it out of every sight), blind the viewer or take it off the
// map. Seven objects come into sight at once, the wolf among them, met in an
// order other than that of their unique IDs; two players leave.
struct ScriptDoes
{
    const char* name;
    void (*act)(Player* viewer, GameNPC* wolf);
};
const ScriptDoes kScriptDoes[] = {
    {"LooksItsSightUp", [](Player* viewer, GameNPC* wolf) { viewer->CanSeeOther(wolf); }},
    {"KillsTheWolf", [](Player*, GameNPC* wolf) { wolf->SetDead(0, 0, 0); }},
    {"BlindsTheViewer", [](Player* viewer, GameNPC*) { viewer->SetSight(0); }},
    {"TakesTheViewerAway", [](Player* viewer, GameNPC*) { viewer->Clear(); }},
};

class SightAnnouncerScriptInside : public SightAnnouncerWayAnd
{
};
INSTANTIATE_TEST_SUITE_P(AllWays, SightAnnouncerScriptInside,
                         ::testing::Combine(::testing::ValuesIn(kWays), ::testing::Range(0, int(std::size(kScriptDoes)))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    kScriptDoes[std::get<1>(info.param)].name;
                         });

TEST_P(SightAnnouncerScriptInside, EveryObjectIsToldOnceAndNothingAfterTheListIsGone)
{
    const ScriptDoes& does = kScriptDoes[std::get<1>(GetParam())];
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    Player* viewer = AddPlayer(1, 50, 50);
    Player* q1 = AddPlayer(2, 49, 53);
    Player* q2 = AddPlayer(3, 48, 53);
    viewer->RefreshView();
    ASSERT_EQ(viewer->GetInSightObjCount(), 2);
    q1->ChangePos(5, 5);
    q2->ChangePos(6, 5);
    // In unique-ID order 10, 11, 12, the wolf, 13, 14, 15; the box meets them
    // from west to east, the spiral from the viewer outward.
    std::vector<Player*> comers;
    for (int i = 0; i < 3; ++i)
        comers.push_back(AddPlayer(10 + i, 62 - 4 * i, 50));
    GameNPC* wolf = AddWolf(51, 50);
    wolf->ChangeAction(laNPCSkillWarning);
    for (int i = 3; i < 6; ++i)
        comers.push_back(AddPlayer(10 + i, 58 - 4 * i, 50));
    WorldScripts::React() = [&](const std::string& name, int) {
        if (name == "NPCAppearWarn")
            does.act(viewer, wolf);
        return true;
    };
    m_Recorder.Reset();
    viewer->RefreshView();
    WorldScripts::React() = nullptr;

    // The IDs of the appear records in order, and of the disappear records
    // of players, one list a record.
    std::vector<DWORD> appeared;
    std::vector<std::vector<DWORD>> goneRecords;
    size_t lastAppear = 0, firstGone = SIZE_MAX;
    const std::vector<std::string> sent = SentTo(1);
    auto u32At = [](const std::string& r, size_t at) {
        return DWORD(BYTE(r[at])) | DWORD(BYTE(r[at + 1])) << 8 | DWORD(BYTE(r[at + 2])) << 16 |
               DWORD(BYTE(r[at + 3])) << 24;
    };
    for (size_t k = 0; k < sent.size(); ++k)
    {
        const std::string& r = sent[k];
        ASSERT_GE(r.size(), 3u);
        if (r[0] == 0x04 && (r[1] == 0x34 || r[1] == 0x06))
        {
            appeared.push_back(u32At(r, 2));
            lastAppear = k;
        }
        else if (r[0] == 0x04 && r[1] == 0x05)
        {
            std::vector<DWORD> ids;
            for (int i = 0; i < BYTE(r[2]); ++i)
                ids.push_back(u32At(r, 3 + 4 * size_t(i)));
            goneRecords.push_back(ids);
            firstGone = std::min(firstGone, k);
        }
    }
    const std::string which = does.name;
    if (which == "LooksItsSightUp" || which == "KillsTheWolf")
    {
        std::vector<DWORD> expected{1, 10, 11, 12, 13, 14, 15};
        std::sort(appeared.begin(), appeared.end());
        EXPECT_EQ(appeared, expected);
        EXPECT_EQ(goneRecords, (std::vector<std::vector<DWORD>>{{2, 3}}));
        EXPECT_EQ(viewer->GetInSightObjCount(), which == "KillsTheWolf" ? 6 : 7);
        // Nothing is left to tell.
        m_Recorder.Reset();
        viewer->RefreshView();
        for (const std::string& r : SentTo(1))
            EXPECT_FALSE(r[0] == 0x04 && (r[1] == 0x34 || r[1] == 0x06 || r[1] == 0x05)) << testing::PrintToString(r);
    }
    else
    {
        // Nothing comes into sight once the list is gone, and each object
        // that came is shown once.
        ASSERT_FALSE(appeared.empty());
        EXPECT_EQ(appeared.back(), 1u) << "the wolf's warning ends what is shown";
        EXPECT_EQ(std::set<DWORD>(appeared.begin(), appeared.end()).size(), appeared.size());
        if (which == "BlindsTheViewer")
        {
            EXPECT_LT(lastAppear, firstGone);
        }
        EXPECT_EQ(viewer->GetInSightObjCount(), 0);
    }
    for (Player* p : comers)
        Leave(p);
    for (Player* p : {q1, q2})
        Leave(p);
    if (!viewer->IsEmpty())
        Leave(viewer);
}

// In one refresh pass a player's appearance is built once for all who see it
// come into sight, yet each viewer is shown the player as it is at that
// moment: the warning script of the wolf that stands on Bob's cell, shown
// before him, raises Bob's family rank every time it runs, and the third
// viewer's refresh runs no script.
TEST_F(SightAnnouncerTest, InOnePassEachViewerSeesAPlayerAsItIsWhenItComesIntoSight)
{
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    GameNPC* wolf = AddWolf(50, 50);
    wolf->ChangeAction(laNPCSkillWarning);
    Player* bob = AddBob(50, 50);
    // Around the cell, out of each other's sight; Dee's sight sees no NPC.
    Player* ann = AddPlayer(2, 36, 36);
    Player* cid = AddPlayer(3, 64, 36);
    Player* dee = AddPlayer(4, 50, 64);
    dee->SetSightType(1);
    WorldScripts::React() = [&](const std::string& name, int) {
        if (name == "NPCAppearWarn")
            ++bob->GetScriptValues().FamilyMemberLV;
        return true;
    };
    m_Log.Clear();
    {
        SightAnnouncer::RefreshPass pass;
        for (Player* viewer : {ann, cid, dee})
            viewer->RefreshView();
    }
    WorldScripts::React() = nullptr;

    auto bobAt = [](BYTE rank) {
        BobShows shows;
        shows.familyRank = rank;
        return std::string(BobAppear(50, 50, Bytes().u8(0), shows));
    };
    EXPECT_EQ(SentTo(2), (std::vector<std::string>{WolfAppear(50, 50, 400), bobAt(1)}));
    EXPECT_EQ(SentTo(3), (std::vector<std::string>{WolfAppear(50, 50, 400), bobAt(2)}));
    EXPECT_EQ(SentTo(4), (std::vector<std::string>{bobAt(2)}));
    EXPECT_EQ(WorldScripts::CallNames(), (std::vector<std::string>{"NPCAppearWarn", "NPCAppearWarn"}));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});
    for (Player* p : {ann, cid, dee, bob})
        Leave(p);
}

// A player walks up to a moving wolf, a potion on the ground and another
// player, sees the wolf turn, and walks away: everything its client receives.
TEST_P(SightAnnouncerWays, APlayerWalksUpToWhatLiesAheadAndAwayAgain)
{
    // Made in this order, so that every collector meets them in it.
    GameNPC* wolf = AddWolf(52, 50);
    m_Clock.SetTick(m_Tick);
    MapItem* potion = DropPotion(54, 51, "hello");
    const DWORD dropTick = m_Tick;
    Player* bob = AddBob(56, 50);
    Player* viewer = AddPlayer(1, 5, 50);
    ASSERT_TRUE(wolf->Move(58, 50));
    m_Log.Clear();
    viewer->RefreshView();
    EXPECT_TRUE(SentTo(1).empty()) << "nothing in sight at the start";

    // At 15 cells a step it stands at 20, 35 and then 50: everything comes
    // into sight at once at the last step.
    Walk(viewer, 50, 50);
    const std::string drop = Bytes()
                                 .u8(0x07)
                                 .u8(0x01)
                                 .u8(0)
                                 .u16(WORD(potion->GetID()))
                                 .u32(2001)
                                 .u16(54)
                                 .u16(51)
                                 .u8(1)
                                 .u32(7)
                                 .u32(10000 - 4500)
                                 .u32(1)
                                 .u32(dropTick)
                                 .u16(5)
                                 .raw("hello");
    // The walk's speed is shown to the walker first.
    const std::string speed = Bytes().u8(4).u8(0x18).u32(1).u8(1).u16(71).u32(100).u32(0);
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{speed, WolfAppear(52, 50, 400),
                                                   ObjMove(1, gotNPC, 0, 400, 52, 50, 58, 50), drop,
                                                   BobAppear(56, 50, Bytes().u8(0))}));
    EXPECT_EQ(viewer->GetPosX(), 50);

    // The wolf turns: its new course, from where it turned.
    m_Recorder.Reset();
    wolf->ChangePos(53, 50);
    ASSERT_TRUE(wolf->Move(53, 60));
    viewer->RefreshView();
    EXPECT_EQ(SentTo(1), std::vector<std::string>{ObjMove(1, gotNPC, 0, 400, 53, 50, 53, 60)});

    // Back: at 35 everything is out of sight, one record per kind.
    m_Recorder.Reset();
    Walk(viewer, 5, 50);
    EXPECT_EQ(SentTo(1), (std::vector<std::string>{speed, Bytes().u8(0x04).u8(0x05).u8(1).u32(100000000),
                                                   Bytes().u8(0x04).u8(0x07).u16(1).u32(1),
                                                   Bytes().u8(0x07).u8(0x02).u16(1).u16(WORD(potion->GetID()))}));
    EXPECT_TRUE(SentTo(100000000).empty()) << "Bob's own sight was never refreshed";
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});

    for (Player* p : {viewer, bob})
        Leave(p);
}
} // namespace
