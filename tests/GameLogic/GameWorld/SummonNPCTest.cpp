// Summoned creatures over the sample NPC types (1002 the wolf: level 5,
// sight 6, hit 90, skill 5001; 1003 the wolf king): the summon's own copy of
// its type, its owner held as a checked reference, its death that frees it
// for reuse at once, and the record that carries it to another map.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/tagMGSummonChangeMap.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/foundation/FakeClock.h"

namespace
{
// The fixture adds to the sight world its NPC manager, a log capture and helpers that make
// summons. Summon gives an object with a type but no place on the map; PlayersSummon links one to
// its owner and places it.
class SummonNPCTest : public SightWorld
{
protected:
    void SetUp() override
    {
        // The base comes first because m_World must be ready when the NPC manager is taken from
        // it; the log is cleared last so that lines of the set-up do not count in a test.
        SightWorld::SetUp();
        Procedure(false, false);
        m_Npcs = m_World->GetNPCManager();
        m_Log.Clear();
    }

    // A summon of the type, not yet placed.
    SummonNPC* Summon(int npcTypeID = 1002)
    {
        SummonNPC* summon = m_Npcs->AddPlayerSummonNPC();
        EXPECT_NE(summon, nullptr);
        EXPECT_TRUE(summon->SetNPCTypeID(npcTypeID));
        return summon;
    }
    // A live summon of the player at (x, y), in the player's summon list.
    SummonNPC* PlayersSummon(Player* owner, int x, int y)
    {
        SummonNPC* summon = Summon();
        // Two links are made: SetOwner tells the summon whose it is, AddSummon puts it in the
        // player's list. The list alone does not make an owner, as the test of the leaving owner
        // shows.
        summon->SetOwner(owner);
        owner->AddSummon(summon);
        summon->Reborn(x, y, false);
        return summon;
    }
    // Keeps the order of sending and leaves out what went to others, so a test can compare one
    // viewer's packets as a whole list.
    std::vector<std::string> SentTo(int playerID) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
                out.push_back(p.Bytes);
        return out;
    }
    const tagZorvNPC* Record(int npcTypeID) { return m_Manager->GetGameDataPtr()->GetNPCTable()->Find(npcTypeID); }

    NPCManager* m_Npcs = nullptr;
    FakeClock m_Clock;
    LogCapture m_Log;
};

// Each setter of the copy and the getter that reads it; the live value it
// sets too, where it sets one.
struct CopyValue
{
    const char* name;
    std::function<void(SummonNPC&, int)> set;
    std::function<int(SummonNPC&)> get;
    // Left null where the test expects no live value; the loop tests it as a bool before the call,
    // since calling an empty std::function throws.
    std::function<int(SummonNPC&)> live;
};

// Each row gets two new summons of the wolf type: one is changed, the other shows the type's value
// before and after. A setter that wrote to the shared record would fail the comparison at the end.
TEST_F(SummonNPCTest, EverySetterChangesTheSummonsOwnCopyAndTheBattleOnesTheLiveValue)
{
    const CopyValue values[] = {
        {"LV", &SummonNPC::SetLV, &SummonNPC::GetLV, nullptr},
        {"Country", &SummonNPC::SetCountry, &SummonNPC::GetCountry, nullptr},
        {"BaseMinAtk", &SummonNPC::SetBaseMinAtk, &SummonNPC::GetBaseMinAtk, &SummonNPC::GetMinAtk},
        {"BaseMaxAtk", &SummonNPC::SetBaseMaxAtk, &SummonNPC::GetBaseMaxAtk, &SummonNPC::GetMaxAtk},
        {"BaseDef", &SummonNPC::SetBaseDef, &SummonNPC::GetBaseDef, &SummonNPC::GetDef},
        {"BaseMAtkMin", &SummonNPC::SetBaseMAtkMin, &SummonNPC::GetBaseMAtkMin, &SummonNPC::GetMAtkMin},
        {"BaseMAtkMax", &SummonNPC::SetBaseMAtkMax, &SummonNPC::GetBaseMAtkMax, &SummonNPC::GetMAtkMax},
        {"BaseMDef", &SummonNPC::SetBaseMDef, &SummonNPC::GetBaseMDef, &SummonNPC::GetMDef},
        {"BaseHit", &SummonNPC::SetBaseHit, &SummonNPC::GetBaseHit, &SummonNPC::GetHit},
        {"BasePoisionAtk", &SummonNPC::SetBasePoisionAtk, &SummonNPC::GetBasePoisionAtk, &SummonNPC::GetPoisionAtk},
        {"BaseFireAtk", &SummonNPC::SetBaseFireAtk, &SummonNPC::GetBaseFireAtk, &SummonNPC::GetFireAtk},
        {"BaseIceAtk", &SummonNPC::SetBaseIceAtk, &SummonNPC::GetBaseIceAtk, &SummonNPC::GetIceAtk},
        {"BaseThunderAtk", &SummonNPC::SetBaseThunderAtk, &SummonNPC::GetBaseThunderAtk, &SummonNPC::GetThunderAtk},
        {"BaseWindAtk", &SummonNPC::SetBaseWindAtk, &SummonNPC::GetBaseWindAtk, &SummonNPC::GetWindAtk},
        {"BasePoisionDef", &SummonNPC::SetBasePoisionDef, &SummonNPC::GetBasePoisionDef, &SummonNPC::GetPoisionDef},
        {"BaseFireDef", &SummonNPC::SetBaseFireDef, &SummonNPC::GetBaseFireDef, &SummonNPC::GetFireDef},
        {"BaseIceDef", &SummonNPC::SetBaseIceDef, &SummonNPC::GetBaseIceDef, &SummonNPC::GetIceDef},
        {"BaseThunderDef", &SummonNPC::SetBaseThunderDef, &SummonNPC::GetBaseThunderDef, &SummonNPC::GetThunderDef},
        {"BaseWindDef", &SummonNPC::SetBaseWindDef, &SummonNPC::GetBaseWindDef, &SummonNPC::GetWindDef},
        {"BaseAtkInterval", &SummonNPC::SetBaseAtkInterval, &SummonNPC::GetBaseAtkInterval,
         &SummonNPC::GetAtkInterval},
        {"BaseMissRate", &SummonNPC::SetBaseMissRate, &SummonNPC::GetBaseMissRate, &SummonNPC::GetMiss},
        {"BaseSuperHiteRate", &SummonNPC::SetBaseSuperHiteRate, &SummonNPC::GetBaseSuperHiteRate,
         &SummonNPC::GetSuperHitRate},
        {"BaseHPRestore", &SummonNPC::SetBaseHPRestore, &SummonNPC::GetBaseHPRestore, nullptr},
        {"BaseOrgSpeed", &SummonNPC::SetBaseOrgSpeed, &SummonNPC::GetBaseOrgSpeed, nullptr},
        {"MoveType", &SummonNPC::SetMoveType, &SummonNPC::GetMoveType, nullptr},
        {"AtkDist", &SummonNPC::SetAtkDist, &SummonNPC::GetAtkDist, nullptr},
        {"Skill1", &SummonNPC::SetSkill1, &SummonNPC::GetSkill1, nullptr},
        {"Skill2", &SummonNPC::SetSkill2, &SummonNPC::GetSkill2, nullptr},
        {"Skill3", &SummonNPC::SetSkill3, &SummonNPC::GetSkill3, nullptr},
        {"Skill4", &SummonNPC::SetSkill4, &SummonNPC::GetSkill4, nullptr},
        {"Skill5", &SummonNPC::SetSkill5, &SummonNPC::GetSkill5, nullptr},
        {"AtkType", &SummonNPC::SetAtkType, &SummonNPC::GetAtkType, nullptr},
        {"Sight", &SummonNPC::SetSight, &SummonNPC::GetSight, nullptr},
        {"MoveArea", &SummonNPC::SetMoveArea, &SummonNPC::GetMoveArea, nullptr},
        {"AttentionRefreshID", &SummonNPC::SetAttentionRefreshID, &SummonNPC::GetAttentionRefreshID, nullptr},
        {"EventArea", &SummonNPC::SetEventArea, &SummonNPC::GetEventArea, nullptr},
        {"IsBoss", &SummonNPC::SetIsBoss, &SummonNPC::GetIsBoss, nullptr},
        {"Exp", &SummonNPC::SetExp, &SummonNPC::GetExp, nullptr},
        {"AIType", &SummonNPC::SetAIType, &SummonNPC::GetAIType, nullptr},
        {"SP", &SummonNPC::SetSP, &SummonNPC::GetSP, nullptr},
        {"Type", &SummonNPC::SetType, &SummonNPC::GetType, nullptr},
        {"FunctionType", &SummonNPC::SetFunctionType, &SummonNPC::GetFunctionType, nullptr},
    };
    // Copied by value before the setters run; a pointer would follow the changes of the record and
    // compare equal whatever happened.
    const tagZorvNPC before = *Record(1002);
    for (const CopyValue& v : values)
    {
        SCOPED_TRACE(v.name);
        SummonNPC* summon = Summon();
        SummonNPC* other = Summon();
        const int was = v.get(*other);
        // The new value must differ from the type's own or the check would prove nothing: a base
        // hit of 90 becomes 70, and a field that is 70 already becomes 71.
        const int value = was == 70 ? 71 : 70;
        v.set(*summon, value);
        EXPECT_EQ(v.get(*summon), value);
        if (v.live)
        {
            EXPECT_EQ(v.live(*summon), value);
        }
        EXPECT_EQ(v.get(*other), was) << "a second summon of the type keeps the type's value";
        m_Npcs->DeleteSummon(summon);
        m_Npcs->DeleteSummon(other);
    }
    EXPECT_EQ(std::memcmp(&before, Record(1002), sizeof before), 0) << "the shared game data is untouched";
}

TEST_F(SummonNPCTest, TheCopyStartsAsTheTypesRecordAndAnUnknownTypeKeepsIt)
{
    SummonNPC* summon = Summon(1002);
    EXPECT_EQ(std::memcmp(&summon->GetNPCRecord(), Record(1002), sizeof(tagZorvNPC)), 0);
    EXPECT_EQ(summon->GetBaseHit(), 90);
    EXPECT_EQ(summon->GetHit(), 90) << "the battle values come from the new copy";
    EXPECT_EQ(summon->GetSight(), 6);
    EXPECT_EQ(summon->GetSightType(), 0);
    // Changed before the summon gets another type, so that a leftover from the old copy would show
    // as 70 where the block below expects 120.
    summon->SetBaseHit(70);
    EXPECT_EQ(summon->GetHit(), 70);

    // A summon given another type takes that type's values, not its former
    // type's.
    ASSERT_TRUE(summon->SetNPCTypeID(1003));
    EXPECT_EQ(summon->GetBaseHit(), 120);
    EXPECT_EQ(summon->GetHit(), 120);
    EXPECT_EQ(summon->GetMinAtk(), 40);

    // An unknown type returns false, logs one line and leaves both the record and the ID at 1003.
    EXPECT_FALSE(summon->SetNPCTypeID(9999));
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9999"});
    EXPECT_EQ(std::memcmp(&summon->GetNPCRecord(), Record(1003), sizeof(tagZorvNPC)), 0);
    EXPECT_EQ(summon->GetNPCID(), 1003);

    // The sample trap: a summon of it is seen by its owner alone.
    ASSERT_TRUE(summon->SetNPCTypeID(1004));
    EXPECT_EQ(summon->GetSightType(), 4);
}

TEST_F(SummonNPCTest, SetBaseMaxHPChangesTheCopyAloneInBothWords)
{
    SummonNPC* summon = Summon();
    // The first argument is read back by GetBaseMaxHP and the second by GetBaseMaxHPEx. The live
    // maximum keeps the wolf's 300 and 0, unlike the battle values above, whose setters change
    // both.
    summon->SetBaseMaxHP(1000, 2);
    EXPECT_EQ(summon->GetBaseMaxHP(), 1000);
    EXPECT_EQ(summon->GetBaseMaxHPEx(), 2);
    EXPECT_EQ(summon->GetMaxHP(), 300);
    EXPECT_EQ(summon->GetMaxHPEx(), 0);
}

// The owner is a checked reference: an owner that left, or whose object a
// new player took, is no owner (run under ASan: nothing freed is read).
TEST_F(SummonNPCTest, AnOwnerThatLeavesOrIsReusedIsNoOwner)
{
    SummonNPC* summon = Summon();
    EXPECT_EQ(summon->GetOwner(), nullptr);
    EXPECT_EQ(summon->GetOwnerID(), 0);
    EXPECT_EQ(summon->GetOwnerName(), "");

    Player* ann = AddPlayer(31, 5, 5);
    summon->SetOwner(ann);
    EXPECT_EQ(summon->GetOwner(), ann);
    EXPECT_EQ(summon->GetOwnerID(), 31);

    // The player goes back to the pool without a call on the summon from this test, so the next
    // question about the owner has to notice that he is gone.
    m_Manager->GetPlayerManager()->ReturnPlayer(ann);
    EXPECT_EQ(summon->GetOwner(), nullptr);
    EXPECT_EQ(summon->GetOwnerID(), 0);
    EXPECT_EQ(summon->GetOwnerName(), "");
    Player* next = AddPlayer(32, 6, 6);
    // The same address now holds player 32. Comparing pointers would therefore accept the wrong
    // player; the reference has to check more than the address.
    EXPECT_EQ(next, ann) << "the pool gives the object to the next player";
    EXPECT_EQ(summon->GetOwner(), nullptr) << "the new player is not the owner";

    // Its death goes on without the owner.
    next->AddSummon(summon);
    summon->Reborn(7, 7, false);
    summon->SetDead(0, 0, 0);
    EXPECT_EQ(next->GetSummonCount(), 1) << "the stranger's list is not the owner's";
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());

    // An NPC owner that dies and is reused is no owner either.
    SummonNPC* minion = Summon();
    SummonNPC* master = Summon(1003);
    minion->SetOwner(master);
    EXPECT_EQ(minion->GetOwnerID(), master->GetID());
    master->Reborn(8, 8, false);
    // SetDead frees the master at once, so the next AddPlayerSummonNPC returns the same object;
    // the minion must not take the reused object for its owner.
    master->SetDead(0, 0, 0);
    EXPECT_EQ(minion->GetOwner(), nullptr);
    SummonNPC* again = m_Npcs->AddPlayerSummonNPC();
    EXPECT_EQ(again, master);
    EXPECT_EQ(minion->GetOwner(), nullptr);
}

TEST_F(SummonNPCTest, APlayersSummonIsShownWithItsOwnersNameAndAnyOtherAsAnNPC)
{
    Player* ann = AddPlayer(31, 5, 5);
    Player* viewer = AddPlayer(40, 6, 6);
    SummonNPC* pet = PlayersSummon(ann, 7, 7);
    SummonNPC* stray = Summon();
    stray->Reborn(8, 8, false);
    // The refresh comes before the reset, so that what it sends is dropped and just the two appear
    // records are left to compare.
    viewer->RefreshView();
    m_Recorder.Reset();

    pet->NotifyAppear();
    stray->NotifyAppear();
    const std::vector<std::string> sent = SentTo(40);
    ASSERT_EQ(sent.size(), 2u);
    // Kind 4, 8 starts with the owner's ID 31 and puts the position 7, 7 before the two-word HP
    // values; kind 4, 6 has no owner and puts the position 8, 8 after them and the level. The
    // layouts must not be mixed.
    EXPECT_EQ(sent[0], std::string(Bytes()
                                       .u8(0x04)
                                       .u8(0x08)
                                       .u32(31)
                                       .u8(0)
                                       .u32(pet->GetID())
                                       .u32(1002)
                                       .u16(7)
                                       .u16(7)
                                       .u32(300)
                                       .u32(0)
                                       .u32(300)
                                       .u32(0)
                                       .u16(300)
                                       .u16(5)
                                       .u8(0)
                                       .raw("")));
    EXPECT_EQ(sent[1], std::string(Bytes()
                                       .u8(0x04)
                                       .u8(0x06)
                                       .u32(stray->GetID())
                                       .u32(1002)
                                       .u32(300)
                                       .u32(0)
                                       .u32(300)
                                       .u32(0)
                                       .u16(5)
                                       .u16(8)
                                       .u16(8)
                                       .u16(300)));
}

TEST_F(SummonNPCTest, ADeadSummonLeavesItsOwnerAndIsFreeForReuseAtOnce)
{
    Player* ann = AddPlayer(31, 5, 5);
    Player* viewer = AddPlayer(40, 6, 6);
    // Six NPCs are added first, so that the summon gets ID 7; the death record and the lookups
    // below rely on that number, which is why it is asserted.
    for (int i = 0; i < 6; ++i)
        AddNPC(20, 20 + i);
    SummonNPC* summon = PlayersSummon(ann, 7, 7);
    ASSERT_EQ(summon->GetID(), 7);
    summon->SetAttackObj(viewer);
    EXPECT_EQ(summon->GetAttackObj(), viewer);
    viewer->RefreshView();
    m_Recorder.Reset();

    // Three different arguments, so that swapped fields would show: the record carries the
    // summon's ID 7, then 1, 2 and 3 in widths of 4, 1 and 4 bytes.
    summon->SetDead(1, 2, 3);
    EXPECT_EQ(SentTo(40), std::vector<std::string>{Bytes().u8(0x06).u8(0x08).u32(7).u32(1).u8(2).u32(3)})
        << "the death, and no disappear record";
    EXPECT_EQ(summon->GetID(), 0);
    EXPECT_TRUE(summon->IsEmpty());
    EXPECT_EQ(summon->GetOwner(), nullptr);
    EXPECT_EQ(summon->GetAttackObj(), nullptr);
    EXPECT_EQ(summon->GetNPCData(), nullptr);
    EXPECT_EQ(summon->GetNPCID(), 0);
    EXPECT_EQ(summon->GetPosX(), 0xFFFF);
    EXPECT_EQ(summon->GetPosY(), 0xFFFF);
    EXPECT_FALSE(summon->IsAlive());
    EXPECT_FALSE(summon->GetVisible());
    EXPECT_EQ(summon->GetCurZone(), nullptr) << "off the map";
    EXPECT_EQ(ann->GetSummonCount(), 0);
    EXPECT_EQ(m_Npcs->FindSummonNPCByID(7), nullptr);
    // Being free means the next request gets this very object, with ID 7 again; a pointer kept
    // from before the death would now lead to a different summon.
    EXPECT_EQ(m_Npcs->AddPlayerSummonNPC(), summon);
    EXPECT_EQ(summon->GetID(), 7);
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

TEST_F(SummonNPCTest, AnNPCsSummonsLeaveTheNPCsListWhenTheyDie)
{
    auto* boss = new GameNPC(m_World);
    m_Npcs->AddNPC(boss);
    const tagZorvRefreshPoint point = [] {
        tagZorvRefreshPoint p;
        p.RefreshPos = {{10, 10}};
        return p;
    }();
    ASSERT_TRUE(boss->Init(1003, &point));
    // The result 1 is not the number of summons made: two are asked for, and the boss's list holds
    // two.
    ASSERT_EQ(boss->AddSummonCount(2, 1002, 4), 1);
    ASSERT_EQ(boss->GetSummonCount(), 2);
    auto* first = static_cast<SummonNPC*>(boss->GetSummonNPCAt(0));
    EXPECT_EQ(first->GetOwner(), boss);
    first->RebornImmediately(true, false);
    first->SetDead(0, 0, 0);
    EXPECT_EQ(boss->GetSummonCount(), 1);
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

// ---------------------------------------------------------------------------
// Change of map

Bytes SummonBuff(int kind, int skillID, DWORD remain, DWORD value, DWORD ownerID, int ownerType)
{
    // Each buff is 1 + 2 + 4 + 4 + 4 + 1 = 16 bytes, the size the tests of cut and overlong
    // records below reckon with. The casts narrow the kind and the owner type to one byte and the
    // skill ID to two.
    return Bytes().u8(BYTE(kind)).u16(WORD(skillID)).u32(remain).u32(value).u32(ownerID).u8(BYTE(ownerType));
}

TEST_F(SummonNPCTest, ASummonCarriesWhatIsLeftOfItsLifeAndItsBuffsToTheNextMap)
{
    SummonNPC* summon = Summon();
    // With birth at 10000, a life of 60000 and the tick at 40000, 10000 + 60000 - 40000 = 30000
    // are left; the record carries this remainder and not the birth time.
    summon->SetBornTime(10000);
    summon->SetLastTime(60000);
    summon->SetHP(250, 1, false);
    m_Manager->SetTick(40000);

    tagMGSummonChangeMap bare = summon->BuildChangeMapRecord();
    std::string bytes;
    bare.Write(bytes);
    // The part without buffs is 27 bytes: 4 + 4 + 2 + 4 + 4 + 4 + 4 and the count byte at offset
    // 26. HP takes two words, 250 and 1.
    EXPECT_EQ(bytes, std::string(Bytes()
                                     .u32(DWORD(summon->GetID()))
                                     .u32(1002)
                                     .u16(1)
                                     .u32(5)
                                     .u32(250)
                                     .u32(1)
                                     .u32(30000)
                                     .u8(0)));

    CBuff* boon = summon->GetBuffState()->AddBuff(5002, 0, false, false);
    CBuff* harm = summon->GetDeBuffState()->AddBuff(5003, 0, false, false);
    ASSERT_TRUE(boon && harm);
    // The two buffs get different values in each field, so that a mix-up would show. The value -2
    // goes out as 0xFFFFFFFE, the same 32 bits.
    boon->SetRemainTime(6000);
    boon->SetValue(11);
    boon->SetOwnerID(31);
    boon->SetOwnerType(gotPlayer);
    harm->SetRemainTime(7000);
    harm->SetValue(-2);
    harm->SetOwnerID(9);
    harm->SetOwnerType(gotNPC);
    bytes.clear();
    summon->BuildChangeMapRecord().Write(bytes);
    const Bytes expected = Bytes()
                               .u32(DWORD(summon->GetID()))
                               .u32(1002)
                               .u16(1)
                               .u32(5)
                               .u32(250)
                               .u32(1)
                               .u32(30000)
                               .u8(2)
                               .raw(SummonBuff(bfBuff, 5002, 6000, 11, 31, gotPlayer))
                               .raw(SummonBuff(bfDeBuff, 5003, 7000, 0xFFFFFFFE, 9, gotNPC));
    EXPECT_EQ(bytes, expected.b);

    // The same bytes read back give the same record.
    tagMGSummonChangeMap read;
    int pos = 0;
    ASSERT_TRUE(read.ReadWhole(expected.data(), pos, expected.size()));
    EXPECT_EQ(pos, expected.size());
    std::string again;
    read.Write(again);
    EXPECT_EQ(again, expected.b);
    EXPECT_EQ(read.Buffs[1].SkillID, 5003);

    // A lifetime already over wraps as a 32-bit value.
    m_Manager->SetTick(80000);
    // 10000 + 60000 - 80000 = -10000, which as an unsigned 32-bit number is 4294957296. Only a
    // signed reading of the field shows that the time is over.
    EXPECT_EQ(summon->BuildChangeMapRecord().LeftTime, DWORD(-10000));
}

TEST(tagMGSummonChangeMap, ACutOrGarbledRecordIsRefusedWhole)
{
    const Bytes whole = Bytes()
                            .u32(7)
                            .u32(1002)
                            .u16(1)
                            .u32(5)
                            .u32(250)
                            .u32(0)
                            .u32(30000)
                            .u8(2)
                            .raw(SummonBuff(1, 5002, 1, 2, 3, 1))
                            .raw(SummonBuff(2, 5003, 4, 5, 6, 2));
    Bytes garbled = whole;
    // Offset 26 is the last byte of the fixed part, the buff count; 200 buffs would need 27 + 200
    // * 16 = 3227 bytes where 59 are there.
    garbled.b[26] = char(200);
    struct Case
    {
        const char* what;
        std::string bytes;
        int start;
    };
    // The fixed part needs 27 bytes, so 20 are too few, and 27 alone lack the 32 bytes of the two
    // buffs. 27 + 16 + 5 = 48 holds the first buff whole, and yet the record is refused. The last
    // case starts at 60 in 59 bytes, where size minus start is negative.
    const Case cases[] = {
        {"nothing", "", 0},
        {"cut inside the fixed part", whole.b.substr(0, 20), 0},
        {"the buff count alone", whole.b.substr(0, 27), 0},
        {"cut inside the second buff", whole.b.substr(0, 27 + 16 + 5), 0},
        {"a count of 200 buffs", garbled.b, 0},
        {"a start past the end", whole.b, whole.size() + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        tagMGSummonChangeMap record;
        // A mark: if the read stored the ID before it had checked the whole length, the 99 would
        // become 7.
        record.ID = 99;
        int pos = c.start;
        EXPECT_FALSE(record.ReadWhole(reinterpret_cast<const BYTE*>(c.bytes.data()), pos, int(c.bytes.size())));
        EXPECT_EQ(pos, c.start);
        EXPECT_EQ(record.ID, 99u) << "the record is left as it was";
        const auto lines = log.Texts(lsError);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Error in tagMGSummonChangeMap : ", 0), 0u) << lines[0];
    }
}

TEST(tagMGSummonChangeMap, NoMoreBuffsGoOutThanTheCountByteCanSay)
{
    tagMGSummonChangeMap record;
    // 300 does not fit in a byte and would be cut to 44, a count that disagrees with the 300 buffs
    // behind it. Both the count and the buffs written stop at 255, giving 27 + 16 * 255 = 4107
    // bytes.
    record.Buffs.resize(300);
    std::string bytes;
    record.Write(bytes);
    EXPECT_EQ(record.GetBuffCount(), 255);
    EXPECT_EQ(bytes.size(), size_t(27 + 16 * 255));
    EXPECT_EQ(BYTE(bytes[26]), 255);
}
} // namespace
