/*
 * Checks what an Actor stores and what its clearing calls leave behind. A table pairs each
 * attribute's getter with a way to set it, so tests can fill the whole block with distinct values,
 * call ClearBattleEffect, ResetBattleState or Clear, and compare. Other tests cover the lists of
 * summons, angry NPCs and forbidden skill types, which are kept in key order; the NPCs in them are
 * only pointed to, not owned. Failed summon deletions are read from the captured log, and HP view
 * packets from a recorder that has to be reset once the players are placed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/Actor.h"
#include "foundation/ILogger.h"

namespace
{
// The smallest actor: it stands nowhere and never moves. It stores the
// battle values that only the player and the pet have setters for, as they do.
class TestActor : public Actor
{
public:
    bool IsEmpty() override { return false; }
    bool IsMoving() override { return false; }

    // Writes straight into the field, picked by position. The order of this array and the numbers
    // given to OWN_ATTR must change together: index 3 is m_GreatHitRate here and GreatHitRate
    // there. The index is not checked and must lie in 0 to 15.
    void SetOwnValue(int index, int value)
    {
        int* fields[] = {&m_SkillAtkRate,   &m_LuckyHitRate,   &m_LuckyHitVal,   &m_GreatHitRate,
                         &m_GreatHitVal,    &m_KillBackHP,     &m_KillBackMP,    &m_DamageReduceRate,
                         &m_DamageBackRate, &m_GoldFoundRate,  &m_IgnoreDefRate, &m_BattleValEx1,
                         &m_BattleValEx2,   &m_BattleValEx3,   &m_BattleValEx4,  &m_BattleValEx5};
        *fields[index] = value;
    }
};

// One attribute of the block: how it is read and how it is set.
struct Attribute
{
    const char* name;
    // A pointer to a member function, called as (actor.*attr.get)(). It goes through Actor, so the
    // getter must be const and take nothing.
    int (Actor::*get)() const;
    // A function object and not a member pointer, because some attributes need two arguments or
    // SetOwnValue. It takes a TestActor since Actor itself has no SetOwnValue.
    std::function<void(TestActor&, int)> set;
};

// Builds a row from one name: ACTOR_ATTR(Def) gives the text "Def", &Actor::GetDef and a lambda
// calling SetDef. The name must therefore match the getter and setter letter for letter, odd
// spellings included.
#define ACTOR_ATTR(Name) {#Name, &Actor::Get##Name, [](TestActor& a, int v) { a.Set##Name(v); }}
#define OWN_ATTR(Name, Index) {#Name, &Actor::Get##Name, [](TestActor& a, int v) { a.SetOwnValue(Index, v); }}

// Built once, on the first call. The position of a row also decides its test value in SetAll, so
// the order has to stay the same during a run.
const std::vector<Attribute>& Attributes()
{
    // MaxHP and MaxHPEx share one setter. Each of the two rows passes the other's present value
    // back in; otherwise setting the second would wipe the first, and SetAll could not fill both.
    static const std::vector<Attribute> all = {
        {"MaxHP", &Actor::GetMaxHP, [](TestActor& a, int v) { a.SetMaxHP(v, a.GetMaxHPEx()); }},
        {"MaxHPEx", &Actor::GetMaxHPEx, [](TestActor& a, int v) { a.SetMaxHP(a.GetMaxHP(), v); }},
        ACTOR_ATTR(MaxMP),           ACTOR_ATTR(Def),
        ACTOR_ATTR(MinAtk),          ACTOR_ATTR(MaxAtk),
        ACTOR_ATTR(MDef),            ACTOR_ATTR(MAtkMin),
        ACTOR_ATTR(MAtkMax),         ACTOR_ATTR(Hit),
        ACTOR_ATTR(Miss),            ACTOR_ATTR(SuperHit),
        ACTOR_ATTR(SuperHitRate),    ACTOR_ATTR(AbsorbHP),
        ACTOR_ATTR(AbsorbHPPercent), ACTOR_ATTR(AbsorbMP),
        ACTOR_ATTR(AbsorbMPPercent), ACTOR_ATTR(Rebound),
        ACTOR_ATTR(ReboundPercent),  ACTOR_ATTR(AbsorbMask),
        ACTOR_ATTR(HurtHPAbsorb),    ACTOR_ATTR(IgnoreDef),
        ACTOR_ATTR(DefanceAbsorb),   ACTOR_ATTR(AtkAbsorb),
        ACTOR_ATTR(AtkInterval),     ACTOR_ATTR(DamReduce),
        ACTOR_ATTR(MDamReduce),      ACTOR_ATTR(SlashRate),
        ACTOR_ATTR(SlashValue),      ACTOR_ATTR(SlashPer),
        ACTOR_ATTR(HPRestorePer),    ACTOR_ATTR(MPRestorePer),
        ACTOR_ATTR(ReboundReducePercent),
        ACTOR_ATTR(PoisionAtk),      ACTOR_ATTR(FireAtk),
        ACTOR_ATTR(IceAtk),          ACTOR_ATTR(ThunderAtk),
        ACTOR_ATTR(WindAtk),         ACTOR_ATTR(PoisionDef),
        ACTOR_ATTR(FireDef),         ACTOR_ATTR(IceDef),
        ACTOR_ATTR(ThunderDef),      ACTOR_ATTR(WindDef),
        ACTOR_ATTR(AbnormalState),
        OWN_ATTR(SkillAtkRate, 0),   OWN_ATTR(LuckyHitRate, 1),
        OWN_ATTR(LuckyHitVal, 2),    OWN_ATTR(GreatHitRate, 3),
        OWN_ATTR(GreatHitVal, 4),    OWN_ATTR(KillBackHP, 5),
        OWN_ATTR(KillBackMP, 6),     OWN_ATTR(DamageReduceRate, 7),
        OWN_ATTR(DamageBackRate, 8), OWN_ATTR(GoldFoundRate, 9),
        OWN_ATTR(IgnoreDefRate, 10), OWN_ATTR(BattleValEx1, 11),
        OWN_ATTR(BattleValEx2, 12),  OWN_ATTR(BattleValEx3, 13),
        OWN_ATTR(BattleValEx4, 14),  OWN_ATTR(BattleValEx5, 15),
    };
    return all;
}

#undef ACTOR_ATTR
#undef OWN_ATTR

// Names the attributes that survive ClearBattleEffect. ResetBattleState and Clear keep fewer, so
// their checks do not use it.
bool KeptByClearBattleEffect(const std::string& name)
{
    return name == "AbsorbMask" || name == "AbnormalState";
}

// Every attribute set to a value of its own: 1000 + its row.
void SetAll(TestActor& actor)
{
    // The values run from 1000 to 1059. None is zero and no two are equal, so a cleared field and
    // a swapped one both show.
    const auto& all = Attributes();
    for (size_t i = 0; i < all.size(); ++i)
        all[i].set(actor, int(1000 + i));
}

class ActorTest : public SightWorld
{
protected:
    // The lines DeleteSummon writes when it finds nothing; the one place that
    // shows whether the summon list was last cleared.
    std::vector<std::string> DeleteSummonFailures() { return m_Log.Texts(lsSystemError); }

    // Lines pile up for the length of a test. A check after a second failed deletion has to look
    // at the last line and not at the whole list.
    LogCapture m_Log;
};
} // namespace

TEST_F(ActorTest, ANewActorHoldsNothing)
{
    TestActor actor;
    actor.SetID(42);
    // Two HP rows, 42 with their own setter and 16 written directly make 60. A row lost from the
    // table would otherwise drop its attribute from the tests unnoticed.
    EXPECT_EQ(Attributes().size(), 60u);
    for (const Attribute& attr : Attributes())
        EXPECT_EQ((actor.*attr.get)(), 0) << attr.name;
    EXPECT_EQ(actor.GetSummonCount(), 0);
    EXPECT_EQ(actor.GetAngryNPCCount(), 0);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_Count(), 0);
    EXPECT_EQ(actor.GetPlayerHurtList()->GetHurtCount(), 0);
    // Deleting from an empty list is harmless and writes one line. It shows that a new actor
    // already counts as having its summons cleared.
    actor.DeleteSummon(7);
    EXPECT_EQ(DeleteSummonFailures(),
              std::vector<std::string>{"DeleteSummon failed, summonID = 7, ownerid = 42, SummonCount = 0, "
                                       "HaveClearSummon = 1"});
}

TEST_F(ActorTest, EverySetterStoresItsOwnAttributeOnly)
{
    const auto& all = Attributes();
    for (size_t i = 0; i < all.size(); ++i)
    {
        SCOPED_TRACE(all[i].name);
        // A new actor for each row, so that a value other than 0 in a foreign attribute can only
        // come from the setter under test.
        TestActor actor;
        // Odd rows get negative values, such as -1001 for row 1, so a setter that clamps at zero
        // or drops the sign would fail.
        const int value = i % 2 ? -int(1000 + i) : int(1000 + i);
        all[i].set(actor, value);
        for (size_t j = 0; j < all.size(); ++j)
            EXPECT_EQ((actor.*all[j].get)(), i == j ? value : 0) << all[j].name;
    }
}

TEST_F(ActorTest, MaxHPKeepsItsTwoWordsApart)
{
    TestActor actor;
    // The pairs mix signs and extremes. If the two were packed into one 64-bit number, a
    // sign-extended -1 in one half could spoil the 7 in the other.
    const int pairs[][2] = {{100, 0}, {-1, 7}, {INT32_MAX, INT32_MIN}, {0, -1}};
    for (const auto& pair : pairs)
    {
        actor.SetMaxHP(pair[0], pair[1]);
        EXPECT_EQ(actor.GetMaxHP(), pair[0]);
        EXPECT_EQ(actor.GetMaxHPEx(), pair[1]);
    }
}

// The three calls are tried from the narrowest to the widest. SetAll runs again before each, since
// the zeros left by the previous call would make the next one pass without doing anything.
TEST_F(ActorTest, ClearBattleEffectKeepsTheAbsorbMaskAndTheAbnormalState)
{
    TestActor actor;
    SetAll(actor);
    actor.ClearBattleEffect();
    const auto& all = Attributes();
    // AbsorbMask is row 19 and AbnormalState row 43, so they must still read 1019 and 1043 while
    // the others read 0.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ((actor.*all[i].get)(), KeptByClearBattleEffect(all[i].name) ? int(1000 + i) : 0) << all[i].name;

    // ResetBattleState zeroes the mask too, but still not the abnormal state.
    SetAll(actor);
    actor.ResetBattleState();
    // The name is a plain character pointer; comparing it with a std::string compares the text and
    // not the addresses.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ((actor.*all[i].get)(), all[i].name == std::string("AbnormalState") ? int(1000 + i) : 0)
            << all[i].name;

    // Clear zeroes everything.
    SetAll(actor);
    actor.Clear();
    for (const Attribute& attr : Attributes())
        EXPECT_EQ((actor.*attr.get)(), 0) << attr.name;
}

TEST_F(ActorTest, ClearEmptiesTheBattleListsButNotTheForbiddenTypesNorTheWorldObjectPart)
{
    TestActor actor;
    actor.SetID(5);
    GameNPC* summon = AddNPC(10, 10);
    GameNPC* angry = AddNPC(11, 10);
    ASSERT_TRUE(actor.AddSummon(summon));
    ASSERT_TRUE(actor.AddAngryNPC(angry));
    actor.ForbiddenSkillTypeList_Append(3);
    actor.GetPlayerHurtList()->AddHurtValue(9, 1, 30, 0);
    actor.SetDict("a", 5);
    actor.SetVisible(true);
    // Read before Clear, to show that the actor keeps its identity through it.
    const DWORD uniqueID = actor.GetUniqueID();

    actor.Clear();
    EXPECT_EQ(actor.GetSummonCount(), 0);
    EXPECT_EQ(actor.GetAngryNPCCount(), 0);
    EXPECT_EQ(actor.GetPlayerHurtList()->GetHurtCount(), 0);
    // The last-hurt entry can be asked for on an empty list too: the pointer is used without a
    // check, and its ID has gone back to 0.
    EXPECT_EQ(actor.GetPlayerHurtList()->GetLastTimeHurtValue()->GetValueID(), 0u);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_Count(), 1);
    EXPECT_EQ(actor.GetDictByKey("a"), 5);
    EXPECT_TRUE(actor.GetVisible());
    EXPECT_EQ(actor.GetUniqueID(), uniqueID);
    // The summon and the angry NPC are only forgotten.
    EXPECT_EQ(m_World->GetNPCManager()->FindNPCByID(summon->GetID()), summon);
    EXPECT_TRUE(summon->IsAlive());
    EXPECT_TRUE(angry->IsAlive());
    // Clear counts as clearing the summons.
    actor.DeleteSummon(summon->GetID());
    EXPECT_EQ(DeleteSummonFailures(),
              std::vector<std::string>{"DeleteSummon failed, summonID = 1, ownerid = 5, SummonCount = 0, "
                                       "HaveClearSummon = 1"});
}

TEST_F(ActorTest, SummonsAreKeyedByObjectID)
{
    TestActor actor;
    actor.SetID(8);
    GameNPC* first = AddNPC(10, 10);  // ID 1
    GameNPC* second = AddNPC(11, 10); // ID 2
    GameNPC* third = AddNPC(12, 10);  // ID 3
    // Added with the higher ID first, so that finding ID 1 at position 0 proves the order comes
    // from the ID and not from the order of adding.
    EXPECT_TRUE(actor.AddSummon(third));
    EXPECT_TRUE(actor.AddSummon(first));
    EXPECT_EQ(actor.GetSummonCount(), 2);
    EXPECT_EQ(actor.GetSummonNPCAt(0), first);
    EXPECT_EQ(actor.GetSummonNPCAt(1), third);
    // Positions outside the list, below or above, answer null.
    EXPECT_EQ(actor.GetSummonNPCAt(-1), nullptr);
    EXPECT_EQ(actor.GetSummonNPCAt(2), nullptr);
    EXPECT_EQ(actor.FindSummonByID(3), third);
    EXPECT_EQ(actor.FindSummonByID(2), nullptr);

    // Another object under a listed ID is refused; the list stays as it was.
    second->SetID(3);
    EXPECT_FALSE(actor.AddSummon(second));
    EXPECT_EQ(actor.GetSummonCount(), 2);
    // The refused object does not replace the listed one, so the ID still leads to the third NPC
    // and not to the second, which now carries the same number.
    EXPECT_EQ(actor.FindSummonByID(3), third);

    actor.DeleteSummon(1);
    EXPECT_EQ(actor.GetSummonCount(), 1);
    // Positions close up after a deletion: the third NPC moves from 1 to 0. A position is
    // therefore no lasting handle to a summon; the ID is.
    EXPECT_EQ(actor.GetSummonNPCAt(0), third);
    EXPECT_TRUE(DeleteSummonFailures().empty());

    // An unknown ID: one line, nothing changes; the refused add above still
    // counts as an add.
    actor.DeleteSummon(99);
    EXPECT_EQ(actor.GetSummonCount(), 1);
    EXPECT_EQ(DeleteSummonFailures(),
              std::vector<std::string>{"DeleteSummon failed, summonID = 99, ownerid = 8, SummonCount = 1, "
                                       "HaveClearSummon = 0"});

    // Empties the list without touching the NPCs, and turns the logged flag from 0 back to 1.
    actor.ClearSummon();
    EXPECT_EQ(actor.GetSummonCount(), 0);
    EXPECT_TRUE(third->IsAlive());
    actor.DeleteSummon(3);
    EXPECT_EQ(DeleteSummonFailures().back(),
              "DeleteSummon failed, summonID = 3, ownerid = 8, SummonCount = 0, HaveClearSummon = 1");
}

TEST_F(ActorTest, AngryNPCsAreKeyedByObjectID)
{
    TestActor actor;
    GameNPC* a = AddNPC(10, 10); // ID 1
    GameNPC* b = AddNPC(11, 10); // ID 2
    // Again the higher ID goes in first, to tell key order from the order of adding.
    EXPECT_TRUE(actor.AddAngryNPC(b));
    EXPECT_TRUE(actor.AddAngryNPC(a));
    // A second add of a listed NPC is refused, and the count stays at 2.
    EXPECT_FALSE(actor.AddAngryNPC(a));
    EXPECT_EQ(actor.GetAngryNPCCount(), 2);
    EXPECT_EQ(actor.GetAngryNPCByIndex(0), a);
    EXPECT_EQ(actor.GetAngryNPCByIndex(1), b);
    EXPECT_EQ(actor.GetAngryNPCByIndex(2), nullptr);
    EXPECT_EQ(actor.GetAngryNPCByIndex(-1), nullptr);

    actor.DeleteAngryNPC(a);
    actor.DeleteAngryNPC(a); // no longer listed: nothing happens
    EXPECT_EQ(actor.GetAngryNPCCount(), 1);
    EXPECT_EQ(actor.GetAngryNPCByIndex(0), b);

    // The battle state's reset forgets them; the NPCs are not touched.
    actor.SetAbsorbMask(3);
    actor.ResetBattleState();
    EXPECT_EQ(actor.GetAngryNPCCount(), 0);
    EXPECT_EQ(actor.GetAbsorbMask(), 0);
    EXPECT_TRUE(b->IsAlive());
}

TEST_F(ActorTest, ForbiddenSkillTypesAreASetInKeyOrder)
{
    TestActor actor;
    // Five appends with 5 and 3 repeated leave the set 3, 5, 9.
    for (int type : {5, 3, 5, 9, 3})
        actor.ForbiddenSkillTypeList_Append(type);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_Count(), 3);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(0), 3);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(1), 5);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(2), 9);
    // A position outside the set answers -1, as does IndexOf for a type that is not listed.
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(3), -1);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(-1), -1);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_IndexOf(9), 2);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_IndexOf(4), -1);

    actor.ForbiddenSkillTypeList_Delete(5);
    actor.ForbiddenSkillTypeList_Delete(6); // not listed
    EXPECT_EQ(actor.ForbiddenSkillTypeList_Count(), 2);
    // With 5 gone, 9 moves from position 2 to 1.
    EXPECT_EQ(actor.ForbiddenSkillTypeList_IndexOf(9), 1);

    // The keys are ordered as unsigned 32-bit numbers: a negative type last.
    actor.ForbiddenSkillTypeList_Append(-2);
    // As an unsigned number -2 is 4294967294, which sorts behind 9, but it is read back as -2.
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(2), -2);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_IndexOf(-2), 2);

    actor.ForbiddenSkillTypeList_Clear();
    EXPECT_EQ(actor.ForbiddenSkillTypeList_Count(), 0);
    EXPECT_EQ(actor.ForbiddenSkillTypeList_At(0), -1);
}

// Repeats the checks on real actors through Actor pointers, so that a derived class whose own
// clearing skips the base part would fail here.
TEST_F(ActorTest, PlayersAndNPCsClearTheirActorPart)
{
    Player* player = AddPlayer(1, 10, 10);
    GameNPC* npc = AddNPC(12, 10);
    GameNPC* other = AddNPC(13, 10);
    for (Actor* actor : std::vector<Actor*>{player, npc})
    {
        actor->SetDef(12);
        actor->SetMaxHP(300, 1);
        actor->SetAbnormalState(4);
        actor->GetPlayerHurtList()->AddHurtValue(77, 1, 5, 0);
        actor->ForbiddenSkillTypeList_Append(6);
    }
    ASSERT_TRUE(player->AddSummon(npc));
    ASSERT_TRUE(npc->AddAngryNPC(other));

    // The player is cleared by leaving, the NPC by a direct call. The player object is read again
    // below, so leaving must not destroy it.
    Leave(player);
    npc->Clear();
    for (Actor* actor : std::vector<Actor*>{player, npc})
    {
        EXPECT_EQ(actor->GetDef(), 0);
        EXPECT_EQ(actor->GetMaxHP(), 0);
        EXPECT_EQ(actor->GetMaxHPEx(), 0);
        EXPECT_EQ(actor->GetAbnormalState(), 0);
        EXPECT_EQ(actor->GetPlayerHurtList()->GetHurtCount(), 0);
        // The type 6 appended above outlives the clearing here as well, just as it does for a bare
        // actor.
        EXPECT_EQ(actor->ForbiddenSkillTypeList_Count(), 1);
    }
    EXPECT_EQ(player->GetSummonCount(), 0);
    EXPECT_EQ(npc->GetAngryNPCCount(), 0);
}

TEST_F(ActorTest, ChangeHPViewReachesThoseThatSeeTheActor)
{
    Procedure(false, false);
    Player* a = AddPlayer(1, 10, 10);
    Player* b = AddPlayer(2, 11, 10);
    GameNPC* wolf = AddNPC(11, 11); // object ID 1
    a->RefreshView();
    b->RefreshView();
    // Placing the players and refreshing their views may record packets of their own; dropping
    // them leaves only what ChangeHPView sends.
    m_Recorder.Reset();

    // An NPC: its viewers, nobody else.
    wolf->ChangeHPView(-2, 100, 0x01020304, 0x1FF, 0xAABBCCDD, 7, 1, 0xFFFFFFFF);
    // The arguments follow the object ID 1 and the kind byte 2, low byte first: -2 becomes FE FF
    // FF FF and 100 becomes 64 00 00 00. The fourth argument has one byte in the packet, so 0x1FF
    // arrives as FF. The length 33 is given because the text would otherwise end at its first zero
    // byte.
    const std::string npcView("\x04\x23"
                              "\x01\x00\x00\x00"
                              "\x02"
                              "\xFE\xFF\xFF\xFF"
                              "\x64\x00\x00\x00"
                              "\x04\x03\x02\x01"
                              "\xFF"
                              "\xDD\xCC\xBB\xAA"
                              "\x07"
                              "\x01\x00\x00\x00"
                              "\xFF\xFF\xFF\xFF",
                              33);
    // Stops the test on any other count, as the first two packets are indexed below.
    ASSERT_EQ(m_Recorder.Packets.size(), 2u);
    for (const auto& packet : m_Recorder.Packets)
    {
        EXPECT_EQ(packet.Bytes, npcView);
        EXPECT_EQ(packet.Option, 0);
        EXPECT_EQ(packet.Destination, 1);
    }
    EXPECT_EQ(m_Recorder.Packets[0].Player, 1);
    EXPECT_EQ(m_Recorder.Packets[1].Player, 2);

    // A player: those it sees, and itself.
    m_Recorder.Reset();
    b->ChangeHPView(0, 0, 0, 0, 0, 0, 0, 0);
    // With zero arguments only the head, the object ID 2 and the kind byte 1 differ from zero. The
    // length is the same 33 bytes as for the NPC.
    const std::string playerView("\x04\x23"
                                 "\x02\x00\x00\x00"
                                 "\x01"
                                 "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                 "\x00"
                                 "\x00\x00\x00\x00"
                                 "\x00"
                                 "\x00\x00\x00\x00\x00\x00\x00\x00",
                                 33);
    ASSERT_EQ(m_Recorder.Packets.size(), 2u);
    EXPECT_EQ(m_Recorder.Packets[0].Player, 1);
    EXPECT_EQ(m_Recorder.Packets[1].Player, 2);
    for (const auto& packet : m_Recorder.Packets)
        EXPECT_EQ(packet.Bytes, playerView);

    // Storing an attribute of an NPC tells nobody.
    m_Recorder.Reset();
    // Setters and ClearBattleEffect change the stored values only; whoever wants the viewers to
    // know has to send the change separately.
    wolf->SetMaxHP(100, 0);
    wolf->SetDef(5);
    wolf->ClearBattleEffect();
    EXPECT_TRUE(m_Recorder.Packets.empty());
}
