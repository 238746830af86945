// NPCs over the sample NPC types: 1001 a guard (type 1, level 30, sight 8, no
// skills), 1002 a wolf (type 2, level 5, sight 6, skill 5001, boss value 0),
// 1003 a wolf king (boss value 2, skills 5001 and 5002) and 1004 a trap
// (type 5, maximum HP 10 and 1).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/NPC/NPCAngry.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/RunTimeRand.h"
#include "foundation/SysClock.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// What FixedTick returns. SetUp sets it to 5000, and a test that checks action ticks moves it by
// hand.
DWORD g_Tick = 0;
DWORD FixedTick()
{
    return g_Tick;
}

// The numbers the run time's generator is to give, in order.
std::deque<int> g_Rand;
// SetUp empties the list, so a test that scripts no numbers also proves that none are drawn.
int ScriptedRand()
{
    // Taking the front of an empty deque is undefined. The failure is recorded and 0 returned, so
    // the test runs on to its end.
    if (g_Rand.empty())
    {
        ADD_FAILURE() << "more random numbers drawn than scripted";
        return 0;
    }
    const int next = g_Rand.front();
    g_Rand.pop_front();
    return next;
}

// A refresh point of the test's own.
tagZorvRefreshPoint Point(std::vector<IPY_ZvRefreshPos> positions, BYTE timeType = 0, BYTE appear = 0)
{
    // An NPC keeps the address of its refresh point, so a test has to hold the result in a local
    // that outlives the use of the NPC. The numbers differ from one another, so that a getter
    // reading the wrong field is noticed.
    tagZorvRefreshPoint point;
    point.RefreshID = 77;
    point.MapID = 101;
    point.NPCID = 1002;
    point.RefreshType = 1;
    point.RefreshTotal = 4;
    point.RefreshCount = 3;
    point.RefreshTime = 30000;
    point.StartTime = 11;
    point.EndTime = 22;
    point.MinStopTime = 2000;
    point.MaxStopTime = 5000;
    point.RefreshTimeType = timeType;
    point.Appear = appear;
    point.RefreshPos = std::move(positions);
    point.PatrolPos = {{24, 8}, {28, 8}};
    return point;
}

// An NPC that takes its summons from the copy's NPC manager and remembers
// them; it can be made to get none.
class SummoningNPC : public GameNPC
{
public:
    using GameNPC::GameNPC;
    // Set to false, TakeSummon returns null, and the caller has to cope with getting no summon.
    bool m_Give = true;
    std::vector<SummonNPC*> m_Taken;

protected:
    // The hook through which AddSummonCount gets each summon. The base still does the work, so the
    // summons are real ones of the copy's manager; recording them lets a test look even at those
    // the NPC has since forgotten.
    SummonNPC* TakeSummon() override
    {
        if (!m_Give)
            return nullptr;
        SummonNPC* summon = GameNPC::TakeSummon();
        m_Taken.push_back(summon);
        return summon;
    }
};

class GameNPCTest : public SightWorld
{
protected:
    // The log is cleared last, so that tests counting all lines do not count what the set-up
    // itself logged.
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        g_Tick = 5000;
        SysClock::SetTickSource(&FixedTick);
        g_Rand.clear();
        RunTimeRand::SetSource(&ScriptedRand);
        m_Log.Clear();
    }
    void TearDown() override
    {
        RunTimeRand::SetSource(nullptr);
        SysClock::SetTickSource(nullptr);
        SightWorld::TearDown();
    }

    // An NPC of the copy (its object ID its place in the manager + 1) of that
    // type, not yet born: dead, invisible, nowhere.
    GameNPC* Typed(int npcTypeID = 1002, const tagZorvRefreshPoint* point = nullptr)
    {
        // The manager gives the ID, so the first NPC of a test has ID 1, the number written into
        // the expected records. Tests that want an NPC outside the manager build it with
        // make_unique instead.
        auto* npc = new GameNPC(m_World);
        m_World->GetNPCManager()->AddNPC(npc);
        EXPECT_TRUE(npc->Init(npcTypeID, point));
        return npc;
    }
    // A live NPC at (x, y), seen by the players around it.
    GameNPC* Born(int x, int y, int npcTypeID = 1002)
    {
        // The rebirth lists the NPC with the players already standing around it, so the tests
        // place their viewers first. With false as the last argument those viewers are sent no
        // appear record.
        GameNPC* npc = Typed(npcTypeID);
        npc->Reborn(x, y, false);
        return npc;
    }
    // A player of the copy at (x, y).
    Player* Viewer(int id, int x, int y)
    {
        // Registered with the copy's player manager as well, so that it can be found there by its
        // ID; AddPlayer alone is enough for tests that only need someone to send to.
        Player* player = AddPlayer(id, x, y);
        m_World->GetMapCopyPlayerManager()->AddPlayer(player);
        return player;
    }
    // What one player was sent, in order.
    std::vector<std::string> SentTo(int playerID) const
    {
        // The option and destination of each packet are checked on the way, so the callers compare
        // bytes alone. A player who was sent nothing gives an empty list.
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
            {
                EXPECT_EQ(p.Option, 0);
                EXPECT_EQ(p.Destination, 1);
                out.push_back(p.Bytes);
            }
        return out;
    }
    // The appear record of an NPC as it stands.
    static std::string Appear(GameNPC* npc, int npcID, int32_t hp, int32_t hpEx, int32_t maxHP, int32_t maxHPEx,
                              int lv, int x, int y, int speed)
    {
        // Only the object ID is read from the NPC; the other values come from the test, so that a
        // wrong one in the NPC shows up. Negative HP words go out as their 32-bit pattern, -5 as
        // 0xFFFFFFFB. The record is 2 + 6 * 4 + 4 * 2 = 34 bytes long.
        return Bytes()
            .u8(0x04)
            .u8(0x06)
            .u32(npc->GetID())
            .u32(npcID)
            .u32(hp)
            .u32(hpEx)
            .u32(maxHP)
            .u32(maxHPEx)
            .u16(lv)
            .u16(x)
            .u16(y)
            .u16(speed);
    }

    LogCapture m_Log;
};

using Getter = std::function<int(GameNPC&)>;
// One getter with its expected result. The tables serve twice: against these numbers for a filled
// NPC, and against 0 for an empty one.
struct Value
{
    const char* name;
    Getter get;
    int wolf;
};

// #Name turns the getter's name into the label of a failure, so label and call cannot drift apart.
// The lambda lets getters of different return types share one signature.
#define NPC_VALUE(Name, Wolf) {#Name, [](GameNPC& n) { return n.Name(); }, Wolf}

// Every value an NPC reads from its type, with the wolf's.
const std::vector<Value>& TypeValues()
{
    static const std::vector<Value> all = {
        NPC_VALUE(GetLV, 5),
        NPC_VALUE(GetCountry, 0),
        NPC_VALUE(GetBaseMinAtk, 12),
        NPC_VALUE(GetBaseMaxAtk, 18),
        NPC_VALUE(GetBaseDef, 6),
        NPC_VALUE(GetBaseMAtkMin, 0),
        NPC_VALUE(GetBaseMAtkMax, 0),
        NPC_VALUE(GetBaseMDef, 0),
        NPC_VALUE(GetBaseHit, 90),
        NPC_VALUE(GetBasePoisionAtk, 0),
        NPC_VALUE(GetBaseFireAtk, 0),
        NPC_VALUE(GetBaseIceAtk, 0),
        NPC_VALUE(GetBaseThunderAtk, 0),
        NPC_VALUE(GetBaseWindAtk, 0),
        NPC_VALUE(GetBasePoisionDef, 0),
        NPC_VALUE(GetBaseFireDef, 0),
        NPC_VALUE(GetBaseIceDef, 0),
        NPC_VALUE(GetBaseThunderDef, 0),
        NPC_VALUE(GetBaseWindDef, 0),
        NPC_VALUE(GetBaseAtkInterval, 1200),
        NPC_VALUE(GetBaseMissRate, 5),
        NPC_VALUE(GetBaseSuperHiteRate, 2),
        NPC_VALUE(GetBaseMaxHP, 300),
        NPC_VALUE(GetBaseMaxHPEx, 0),
        NPC_VALUE(GetBaseHPRestore, 3),
        NPC_VALUE(GetBaseOrgSpeed, 300),
        NPC_VALUE(GetMoveType, 1),
        NPC_VALUE(GetAtkDist, 1),
        NPC_VALUE(GetSkill1, 5001),
        NPC_VALUE(GetSkill2, 0),
        NPC_VALUE(GetSkill3, 0),
        NPC_VALUE(GetSkill4, 0),
        NPC_VALUE(GetSkill5, 0),
        NPC_VALUE(GetAtkType, 1),
        NPC_VALUE(GetMoveArea, 5),
        NPC_VALUE(GetAttentionRefreshID, 0),
        NPC_VALUE(GetEventArea, 0),
        NPC_VALUE(GetIsBoss, 0),
        NPC_VALUE(GetExp, 40),
        NPC_VALUE(GetAIType, 1),
        NPC_VALUE(GetSP, 0),
        NPC_VALUE(GetType, 2),
        NPC_VALUE(GetFunctionType, 0),
        NPC_VALUE(GetNPCID, 1002),
        NPC_VALUE(GetHurtType, 1),
        NPC_VALUE(GetCanAttack, 1),
        NPC_VALUE(GetSight, 6),
    };
    return all;
}

// Every value an NPC reads from its refresh point, with those of Point().
const std::vector<Value>& PointValues()
{
    // The last column holds the point's values here, not the wolf's. They fit only a Point built
    // with one position, time type 2 and appear 3; the defaults of the last two are 0.
    static const std::vector<Value> all = {
        NPC_VALUE(GetRefreshID, 77),       NPC_VALUE(GetMapID, 101),        NPC_VALUE(GetRefreshType, 1),
        NPC_VALUE(GetRefreshTotal, 4),     NPC_VALUE(GetRefreshCount, 3),   NPC_VALUE(GetRefreshTime, 30000),
        NPC_VALUE(GetStartTime, 11),       NPC_VALUE(GetEndTime, 22),       NPC_VALUE(GetMinStopTime, 2000),
        NPC_VALUE(GetMaxStopTime, 5000),   NPC_VALUE(GetRefreshPosCount, 1), NPC_VALUE(GetPatrolPosCount, 2),
        NPC_VALUE(GetRefreshTimeType, 2),  NPC_VALUE(GetRefreshPointAppear, 3),
    };
    return all;
}

#undef NPC_VALUE

// The battle attributes an NPC takes from its type, with the wolf's.
struct Battle
{
    // These getters belong to Actor, so they are held as member pointers and called as
    // (npc->*get)(). They read the NPC's current values, which may differ from the GetBase values
    // of its type.
    const char* name;
    int (Actor::*get)() const;
    int wolf;
};
const Battle kWolfBattle[] = {
    {"MinAtk", &Actor::GetMinAtk, 12},     {"MaxAtk", &Actor::GetMaxAtk, 18},       {"Def", &Actor::GetDef, 6},
    {"MAtkMin", &Actor::GetMAtkMin, 0},    {"MAtkMax", &Actor::GetMAtkMax, 0},      {"MDef", &Actor::GetMDef, 0},
    {"Hit", &Actor::GetHit, 90},           {"AtkInterval", &Actor::GetAtkInterval, 1200},
    {"Miss", &Actor::GetMiss, 5},          {"SuperHitRate", &Actor::GetSuperHitRate, 2},
    {"MaxHP", &Actor::GetMaxHP, 300},      {"MaxHPEx", &Actor::GetMaxHPEx, 0},
};
} // namespace

// ---------------------------------------------------------------------------
// Construction, type and refresh point

TEST_F(GameNPCTest, ANewNPCIsAnEmptyBlindObjectStandingNowhere)
{
    // Outside the manager, so that nothing but the constructor has touched it.
    auto npc = std::make_unique<GameNPC>(m_World);
    EXPECT_TRUE(npc->IsEmpty());
    EXPECT_FALSE(npc->IsAlive());
    EXPECT_FALSE(npc->GetVisible());
    EXPECT_EQ(npc->GetGameObjType(), gotNPC);
    EXPECT_EQ(npc->GetGameNPCObjType(), gnotNormal);
    EXPECT_EQ(npc->GetSightType(), 1);
    // 0xFFFF is the mark for standing nowhere, unlike the -1 of a flying object.
    EXPECT_EQ(npc->GetPosX(), 0xFFFF);
    EXPECT_EQ(npc->GetPosY(), 0xFFFF);
    EXPECT_EQ(npc->GetName(), "");
    EXPECT_EQ(npc->GetNPCData(), nullptr);
    EXPECT_EQ(npc->GetRefreshPoint(), nullptr);
    EXPECT_EQ(npc->GetRefreshPos(0), nullptr);
    EXPECT_EQ(npc->GetPatrolPos(0), nullptr);
    EXPECT_EQ(npc->GetNPCDrop(), nullptr);
    EXPECT_FALSE(npc->GetCanDrop());
    EXPECT_FALSE(npc->GetHasViewer());
    EXPECT_FALSE(npc->GetIsNeedProcess());
    EXPECT_EQ(npc->GetCurAction(), laNPCNull);
    EXPECT_EQ(npc->GetCurLV(), 0);
    EXPECT_EQ(npc->GetNPCAngry()->GetAngryCount(), 0);
    EXPECT_FALSE(npc->GetNPCAngry()->GetIsInUse());
    EXPECT_EQ(npc->GetNPCAngry()->GetGameWorld(), m_World);
    EXPECT_EQ(npc->GetSkillManager()->GetSkillCount(), 0);
    // Without a type or a refresh point the getters answer 0 instead of following a null record.
    for (const Value& v : TypeValues())
        EXPECT_EQ(v.get(*npc), 0) << v.name;
    for (const Value& v : PointValues())
        EXPECT_EQ(v.get(*npc), 0) << v.name;
    // Its copy is its hate list's copy too.
    npc->SetGameWorld(nullptr);
    EXPECT_EQ(npc->GetNPCAngry()->GetGameWorld(), nullptr);
}

TEST_F(GameNPCTest, ATypeGivesItsValuesSkillsAndBattleState)
{
    GameNPC* wolf = Typed(1002);
    EXPECT_EQ(wolf->GetName(), "Wolf");
    for (const Value& v : TypeValues())
        EXPECT_EQ(v.get(*wolf), v.wolf) << v.name;
    for (const Battle& b : kWolfBattle)
        EXPECT_EQ((wolf->*b.get)(), b.wolf) << b.name;
    EXPECT_EQ(wolf->GetHPRestore(), 3);
    EXPECT_EQ(wolf->GetOrgSpeed(), 300);
    ASSERT_EQ(wolf->GetSkillManager()->GetSkillCount(), 1);
    EXPECT_EQ(wolf->GetSkillManager()->GetSkillByIndex(0)->GetSkillID(), 5001);
    // Typing alone does not bring an NPC to life.
    EXPECT_FALSE(wolf->IsAlive());

    // Another type replaces the skills and takes the other type's values.
    ASSERT_TRUE(wolf->SetNPCTypeID(1003));
    ASSERT_EQ(wolf->GetSkillManager()->GetSkillCount(), 2);
    EXPECT_EQ(wolf->GetSkillManager()->GetSkillByIndex(0)->GetSkillID(), 5001);
    EXPECT_EQ(wolf->GetSkillManager()->GetSkillByIndex(1)->GetSkillID(), 5002);
    EXPECT_EQ(wolf->GetMDef(), 10);
    EXPECT_EQ(wolf->GetFireDef(), 5);
    EXPECT_EQ(wolf->GetMaxHP(), 4000);
    EXPECT_EQ(wolf->GetIsBoss(), 2);
    EXPECT_TRUE(m_Log.Texts(lsConfigError).empty());
}

TEST_F(GameNPCTest, ResetNPCBattleStateTakesTheTypesValuesAndLeavesTheRest)
{
    GameNPC* wolf = Typed(1002);
    // Values the wolf's type does not have, so that each one taken back can be told from one left
    // alone. The absorb HP is no value of the type and has to survive the reset.
    wolf->SetMinAtk(999);
    wolf->SetMaxHP(1, 2);
    wolf->SetAbsorbHP(7);
    wolf->SetHPRestore(40);
    wolf->SetOrgSpeed(41);
    wolf->ResetNPCBattleState();
    for (const Battle& b : kWolfBattle)
        EXPECT_EQ((wolf->*b.get)(), b.wolf) << b.name;
    EXPECT_EQ(wolf->GetAbsorbHP(), 7);
    EXPECT_EQ(wolf->GetHPRestore(), 3);
    EXPECT_EQ(wolf->GetOrgSpeed(), 300);

    // Without a type there is nothing to take.
    auto bare = std::make_unique<GameNPC>(m_World);
    // With no type record the reset has to leave before its first write, so even the values set
    // here remain.
    bare->SetMinAtk(999);
    bare->SetHPRestore(40);
    bare->ResetNPCBattleState();
    EXPECT_EQ(bare->GetMinAtk(), 999);
    EXPECT_EQ(bare->GetHPRestore(), 40);
}

TEST_F(GameNPCTest, AnUnknownTypeIsLoggedAndChangesNothing)
{
    const tagZorvRefreshPoint point = Point({{10, 10}}, 2, 3);
    GameNPC* wolf = Typed(1002);
    // A marker: taking the battle state again would bring back the type's 12.
    wolf->SetMinAtk(999);
    const int sightType = wolf->GetSightType();

    EXPECT_FALSE(wolf->SetNPCTypeID(9999));
    // The type is looked up before the refresh point is kept, so with an unknown type the point
    // and its two copied values are not taken either.
    EXPECT_FALSE(wolf->Init(9998, &point));

    EXPECT_EQ(m_Log.Texts(lsConfigError), (std::vector<std::string>{"GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9999",
                                                                      "GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9998"}));
    // The count is over all levels, so the two refusals logged nothing besides the two lines
    // compared above.
    EXPECT_EQ(m_Log.Count(), 2u);
    EXPECT_EQ(wolf->GetNPCID(), 1002);
    EXPECT_EQ(wolf->GetSkillManager()->GetSkillCount(), 1);
    EXPECT_EQ(wolf->GetMinAtk(), 999) << "no battle state was taken";
    EXPECT_EQ(wolf->GetSightType(), sightType);
    EXPECT_EQ(wolf->GetRefreshPoint(), nullptr);
    EXPECT_EQ(wolf->GetRefreshTimeType(), 0);
    EXPECT_EQ(wolf->GetRefreshPointAppear(), 0);
}

// The sight type belongs to the object. A trap's type raises it to 4, and no later type lowers it,
// so a former trap stays hidden while a fresh wolf has 1.
TEST_F(GameNPCTest, ATrapIsSeenByItsOwnerOnly)
{
    GameNPC* trap = Typed(1004);
    EXPECT_EQ(trap->GetSightType(), 4);
    // The sight type is not taken back by another type.
    ASSERT_TRUE(trap->SetNPCTypeID(1002));
    EXPECT_EQ(trap->GetSightType(), 4);
    EXPECT_EQ(Typed(1002)->GetSightType(), 1);
}

TEST_F(GameNPCTest, InitKeepsTheRefreshPointsValues)
{
    const tagZorvRefreshPoint point = Point({{25, 8}}, 2, 3);
    GameNPC* wolf = Typed(1002, &point);
    EXPECT_EQ(wolf->GetRefreshPoint(), &point);
    for (const Value& v : PointValues())
        EXPECT_EQ(v.get(*wolf), v.wolf) << v.name;
    ASSERT_NE(wolf->GetRefreshPos(0), nullptr);
    EXPECT_EQ(wolf->GetRefreshPos(0)->GetPosX(), 25);
    // The index equal to the count is the first one outside and gives null.
    EXPECT_EQ(wolf->GetRefreshPos(1), nullptr);
    ASSERT_NE(wolf->GetPatrolPos(1), nullptr);
    EXPECT_EQ(wolf->GetPatrolPos(1)->GetPosX(), 28);
    EXPECT_EQ(wolf->GetPatrolPos(2), nullptr);

    // Init without a refresh point keeps the one the NPC has.
    EXPECT_TRUE(wolf->Init(1003, nullptr));
    EXPECT_EQ(wolf->GetRefreshPoint(), &point);
    EXPECT_EQ(wolf->GetNPCID(), 1003);
}

TEST_F(GameNPCTest, ARefreshPointWithoutPositionsIsLoggedAndNothingElseChanges)
{
    Player* p = Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    // Below the maximum of 300, so that a rebirth would show in the HP as well as in the place.
    wolf->SetHP(120, 0, false);
    m_Recorder.Reset();
    m_Log.Clear();

    const tagZorvRefreshPoint empty = Point({}, 2, 3);
    // The type and the point are stored before the positions are counted. The result is false, yet
    // the NPC keeps both; what does not happen is the rest, a change to its life or its place.
    EXPECT_FALSE(wolf->Init(1002, &empty));
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"GameNPC::Init, 错误, NPCRefreshCount = 0"});
    EXPECT_EQ(m_Log.Count(), 1u);
    // The point is kept with its two values, as the type is.
    EXPECT_EQ(wolf->GetRefreshPoint(), &empty);
    EXPECT_EQ(wolf->GetRefreshTimeType(), 2);
    EXPECT_EQ(wolf->GetRefreshPointAppear(), 3);
    // The NPC lives on where it stood, seen as before, and nobody was told.
    EXPECT_EQ(wolf->GetHP(), 120);
    EXPECT_EQ(wolf->GetPosX(), 11);
    EXPECT_TRUE(wolf->GetVisible());
    EXPECT_TRUE(p->CanSeeOther(wolf));
    EXPECT_TRUE(m_Recorder.Packets.empty());

    // Such a point has nowhere to put the NPC: refused with a line, no
    // number is drawn.
    m_Log.Clear();
    // An empty list would otherwise be the divisor when a position is chosen, so the refusal has
    // to come first. The 1 in the line is the object ID, not the type.
    EXPECT_FALSE(wolf->RebornImmediately(true, true));
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"GameNPC::RebornImmediately npcid = 1, RefreshPosCount = 0"});
    EXPECT_EQ(wolf->GetPosX(), 11);
    EXPECT_EQ(wolf->GetHP(), 120);
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// ---------------------------------------------------------------------------
// Rebirth

TEST_F(GameNPCTest, RebornImmediatelyDrawsItsPlaceFromTheRefreshPoint)
{
    // Two numbers are drawn, each taken modulo the count of positions: the first gives the stored
    // index, the second the place. {4, 2} over three positions gives index 1 and position 2, (27,
    // 10). {32767, 3} gives index 1 and position 0, (25, 8). The stored index therefore need not
    // name the place where the NPC stands.
    const tagZorvRefreshPoint one = Point({{25, 8}});
    const tagZorvRefreshPoint three = Point({{25, 8}, {26, 9}, {27, 10}});
    struct Case
    {
        const char* name;
        const tagZorvRefreshPoint* point;
        std::deque<int> numbers;
        int index;
        int x;
        int y;
    };
    const Case cases[] = {
        {"one position, high numbers", &one, {32767, 32766}, 0, 25, 8},
        {"one position, zeros", &one, {0, 0}, 0, 25, 8},
        {"three positions", &three, {4, 2}, 1, 27, 10},
        {"three positions, the index and the place drawn apart", &three, {32767, 3}, 1, 25, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameNPC* npc = Typed(1002, c.point);
        g_Rand = c.numbers;
        EXPECT_TRUE(npc->RebornImmediately(true, false));
        // Both numbers were used; a third would have been reported by ScriptedRand.
        EXPECT_TRUE(g_Rand.empty());
        EXPECT_EQ(npc->GetCurRefreshPointIndex(), c.index);
        EXPECT_EQ(npc->GetPosX(), c.x);
        EXPECT_EQ(npc->GetPosY(), c.y);
        EXPECT_TRUE(npc->IsAlive());
    }
}

TEST_F(GameNPCTest, RebornImmediatelyWithoutLeaveOrPointDoesNothing)
{
    const tagZorvRefreshPoint one = Point({{25, 8}});
    GameNPC* placed = Typed(1002, &one);
    // Without leave the call ends before anything is looked at, silently, even though the refresh
    // point is good.
    EXPECT_FALSE(placed->RebornImmediately(false, true));
    EXPECT_FALSE(placed->IsAlive());
    EXPECT_EQ(placed->GetPosX(), 0xFFFF);
    EXPECT_EQ(m_Log.Count(), 0u);

    GameNPC* loose = Typed(1002);
    // Here leave is given but there is no point, which is logged. The 2 is the ID of the second
    // NPC in the manager.
    EXPECT_FALSE(loose->RebornImmediately(true, true));
    EXPECT_FALSE(loose->IsAlive());
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{" GameNPC::RebornImmediately npcid = 2, m_RefreshPoint == NULL"});
}

// Needs no world, so it is not a fixture test and has to put back the real generator itself.
// ASSERT ends the loop at the first number out of range instead of reporting thousands.
TEST(RunTimeRand, TheRunTimesNumbersStayInTheGamesRange)
{
    RunTimeRand::SetSource(nullptr);
    for (int i = 0; i < 10000; ++i)
    {
        const int n = RunTimeRand::Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 32767);
    }
}

TEST_F(GameNPCTest, RebornRestoresTheNPCAndShowsItToThePlayersAround)
{
    Player* near = Viewer(7, 10, 10);
    Player* far = Viewer(8, 39, 39);
    GameNPC* wolf = Typed(1002);
    // Hate towards the near player, set up before the rebirth: clearing it has to reach both
    // sides, the NPC's list and the player's count of NPCs that hate it.
    wolf->GetNPCAngry()->Init(2);
    wolf->GetNPCAngry()->AddAngry(7, gotPlayer, 10, 0);
    // The HP is two words, and the rebirth copies both as they are. A negative first word tells
    // whether something on the way treats the maximum as a plain number and cuts it at 0.
    wolf->SetMaxHP(-5, 7);

    wolf->Reborn(11, 12, true);
    EXPECT_EQ(wolf->GetHP(), -5);
    EXPECT_EQ(wolf->GetHPEx(), 7);
    EXPECT_TRUE(wolf->IsAlive());
    EXPECT_TRUE(wolf->GetVisible());
    EXPECT_EQ(wolf->GetCurAction(), laNPCNull);
    // The action's tick comes from the clock, 5000 since SetUp.
    EXPECT_EQ(wolf->GetActionTick(), 5000u);
    EXPECT_EQ(wolf->GetSpeed(), 300);
    EXPECT_EQ(wolf->GetCurMoveType(), 1);
    EXPECT_EQ(wolf->GetDestPosX(), 11);
    EXPECT_EQ(wolf->GetDestPosY(), 12);
    EXPECT_EQ(wolf->GetNPCAngry()->GetAngryValueTag(0)->GetAngryValue(), 0);
    EXPECT_EQ(near->GetAngryNPCCount(), 0);
    // The players around it list it at once; nobody else does.
    EXPECT_TRUE(near->CanSeeOther(wolf));
    EXPECT_FALSE(far->CanSeeOther(wolf));
    EXPECT_EQ(wolf->GetAttentionPlayersCount(), 1);
    // The reset of its place went to nobody (it had no viewer yet); its
    // appearance went to the new viewer.
    EXPECT_EQ(SentTo(7), std::vector<std::string>{Appear(wolf, 1002, -5, 7, -5, 7, 5, 11, 12, 300)});
    EXPECT_TRUE(SentTo(8).empty());
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

TEST_F(GameNPCTest, RebornClearsBoonsHarmsAndAurasButKeepsTheOtherBuffs)
{
    Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    // One buff of each of six kinds, of which three have to go and three stay.
    for (int kind : {bfBuff, bfDeBuff, bfAura, bfActionBuff, bfProcessBuff, bfProcessDeBuff})
        wolf->GetBuffManagerByType(kind)->AddBuff(5002, 0, true, false);
    // The buffs may have sent records of their own; only those of the rebirth count.
    m_Recorder.Reset();

    wolf->Reborn(12, 13, false);
    for (int kind : {bfBuff, bfDeBuff, bfAura})
        EXPECT_EQ(wolf->GetBuffManagerByType(kind)->GetBuffCount(), 0) << kind;
    for (int kind : {bfActionBuff, bfProcessBuff, bfProcessDeBuff})
        EXPECT_EQ(wolf->GetBuffManagerByType(kind)->GetBuffCount(), 1) << kind;
    // A viewer from before sees three lists cleared and the NPC put at its
    // new place; without notifyAppear it is not shown again.
    auto clear = [&](int kind) -> std::string {
        return Bytes().u8(0x06).u8(0x12).u8(2).u32(wolf->GetID()).u8(kind);
    };
    const std::string reset = Bytes().u8(0x04).u8(0x29).u32(1).u8(2).u16(12).u16(13).u32(0);
    // The order is part of the check: three cleared lists, then the new place. An appear record
    // would be a fifth entry.
    EXPECT_EQ(SentTo(7), (std::vector<std::string>{clear(1), clear(2), clear(3), reset}));
}

// Sight has two sides. A boss looks around for itself and adds the player to its own list, but it
// is not put into the players' lists as an ordinary NPC is. They find it when they next refresh
// their view, so not even the asked appear record reaches anyone.
TEST_F(GameNPCTest, ABossRebornRefreshesItsOwnSightInstead)
{
    Player* p = Viewer(7, 10, 10);
    GameNPC* king = Typed(1003);
    king->Reborn(11, 10, true);
    // The boss sees the player, but no player lists it until its own refresh.
    EXPECT_TRUE(king->CanSeeOther(p));
    EXPECT_FALSE(p->CanSeeOther(king));
    EXPECT_EQ(king->GetAttentionPlayersCount(), 0);
    EXPECT_TRUE(m_Recorder.Packets.empty());
    p->RefreshView();
    EXPECT_TRUE(p->CanSeeOther(king));
}

TEST_F(GameNPCTest, RebornWithoutTypeOnlyLogs)
{
    auto* bare = new GameNPC(m_World);
    m_World->GetNPCManager()->AddNPC(bare);
    // Gives it HP to be reborn with, so that the missing type is the one thing in the way.
    bare->SetMaxHP(100, 0);
    bare->Reborn(10, 10, true);
    EXPECT_EQ(m_Log.Texts(lsSystemError), std::vector<std::string>{"GameNPC::Reborn m_Data == NULL"});
    EXPECT_FALSE(bare->IsAlive());
    EXPECT_FALSE(bare->GetVisible());
    EXPECT_EQ(bare->GetPosX(), 0xFFFF);
}

// An ID of 0 is reported but is no reason to stop: the NPC comes to life and takes its place all
// the same.
TEST_F(GameNPCTest, RebornWithoutObjectIDLogsAndGoesOn)
{
    GameNPC* wolf = Typed(1002);
    wolf->SetID(0);
    wolf->Reborn(10, 10, false);
    EXPECT_EQ(m_Log.Texts(lsSystemError), std::vector<std::string>{"GameNPC::Reborn GetID() == 0"});
    EXPECT_TRUE(wolf->IsAlive());
    EXPECT_EQ(wolf->GetPosX(), 10);
    // The debug line is written only where the debug marker is present, so the expected count
    // follows the machine the test runs on.
    const int marked = IsDebugMarkerPresent() ? 1 : 0;
    EXPECT_EQ(m_Log.Count("GameNPC::Reborn UID:", lsDebug), marked);
}

// ---------------------------------------------------------------------------
// Death

TEST_F(GameNPCTest, SetDeadTellsTheViewersOfTheDeathOnlyAndLeavesNothingBehind)
{
    Player* p = Viewer(7, 10, 10);
    // Carried but too far off to see the NPC: it is put down by the death without being told.
    Player* rider = Viewer(8, 30, 30);
    GameNPC* wolf = Born(11, 10);
    ASSERT_TRUE(p->CanSeeOther(wolf));
    wolf->AddCarryPlayer(rider);
    wolf->GetNPCAngry()->Init(3);
    wolf->GetNPCAngry()->AddAngry(7, gotPlayer, 50, 0);
    wolf->GetPlayerHurtList()->AddHurtValue(7, gotPlayer, 30, 0);
    // A level, an attack value and an absorb mask of the NPC's own, each of which the death has to
    // undo.
    wolf->SetCurLV(20, false);
    wolf->SetMinAtk(999);
    wolf->SetAbsorbMask(4);
    const int uid = int(wolf->GetUniqueID());
    m_Recorder.Reset();
    m_Log.Clear();

    wolf->SetDead(7, 300, -2);
    // The death record is the only one sent; leaving the sight and the map adds none. The second
    // argument goes out as one byte, 300 & 0xFF = 44, and the third as 32 bits.
    EXPECT_EQ(SentTo(7), std::vector<std::string>{Bytes().u8(0x06).u8(0x08).u32(1).u32(7).u8(300 & 0xFF).u32(
                             uint32_t(-2))});
    EXPECT_TRUE(SentTo(8).empty());
    EXPECT_FALSE(wolf->IsAlive());
    EXPECT_EQ(wolf->GetHPEx(), 0);
    EXPECT_FALSE(wolf->GetVisible());
    EXPECT_EQ(wolf->GetPosX(), 0xFFFF);
    EXPECT_EQ(wolf->GetPosY(), 0xFFFF);
    EXPECT_EQ(wolf->GetCurCell(), nullptr) << "off the map";
    EXPECT_EQ(wolf->GetCurAction(), laNPCDie);
    EXPECT_EQ(wolf->GetAttentionPlayersCount(), 0);
    EXPECT_FALSE(p->CanSeeOther(wolf));
    EXPECT_EQ(wolf->GetCarryCount(), 0);
    EXPECT_EQ(wolf->GetNPCAngry()->GetAngryValueTag(0)->GetObjID(), 0);
    EXPECT_EQ(p->GetAngryNPCCount(), 0);
    EXPECT_EQ(wolf->GetPlayerHurtList()->GetHurtCount(), 0);
    EXPECT_EQ(wolf->GetCurLV(), 5) << "its own level is gone";
    EXPECT_EQ(wolf->GetMinAtk(), 12) << "the type's battle state again";
    EXPECT_EQ(wolf->GetAbsorbMask(), 0);
    const int marked = IsDebugMarkerPresent() ? 1 : 0;
    // The line still names (11, 10), so it has to be written before the NPC is taken off the map.
    EXPECT_EQ(m_Log.Count("GameNPC::SetDead UID:" + std::to_string(uid) + " ID:1 (11, 10) Name:Wolf", lsDebug),
              marked);

    // A later refresh of the player does not bring the dead NPC back.
    p->RefreshView();
    EXPECT_FALSE(p->CanSeeOther(wolf));
}

TEST_F(GameNPCTest, NotifyDisappearIsTheOneNPCsDisappearRecord)
{
    Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    m_Recorder.Reset();
    // Only sends the record. Taking the NPC out of the sights is the work of Disappear, which in
    // turn sends nothing, so a caller that wants both has to call both.
    wolf->NotifyDisappear();
    EXPECT_EQ(SentTo(7), std::vector<std::string>{Bytes().u8(0x04).u8(0x07).u16(1).u32(1)});
    // Nothing else of the NPC changes.
    EXPECT_TRUE(wolf->GetVisible());
    EXPECT_EQ(wolf->GetAttentionPlayersCount(), 1);
}

TEST_F(GameNPCTest, DisappearLeavesEverySightSilently)
{
    Player* a = Viewer(7, 10, 10);
    // Two viewers, so that removing entries while walking the list of viewers is put to the test.
    Player* b = Viewer(8, 12, 10);
    GameNPC* wolf = Born(11, 10);
    ASSERT_EQ(wolf->GetAttentionPlayersCount(), 2);
    m_Recorder.Reset();
    wolf->Disappear();
    EXPECT_FALSE(a->CanSeeOther(wolf));
    EXPECT_FALSE(b->CanSeeOther(wolf));
    EXPECT_EQ(wolf->GetAttentionPlayersCount(), 0);
    EXPECT_FALSE(wolf->GetVisible());
    EXPECT_TRUE(wolf->IsAlive());
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// ---------------------------------------------------------------------------
// Processing

TEST_F(GameNPCTest, AnIdleNPCIsNeverProcessedAndForgetsItsHate)
{
    // Too far away to see the NPC, but known to the copy, so its count of NPCs that hate it can be
    // followed.
    Viewer(7, 30, 30);
    GameNPC* wolf = Born(5, 5);
    ASSERT_EQ(wolf->GetAttentionPlayersCount(), 0);
    wolf->GetNPCAngry()->Init(2);
    wolf->GetNPCAngry()->AddAngry(7, gotPlayer, 10, 0);
    ASSERT_EQ(m_World->GetMapCopyPlayerManager()->FindPlayerByID(7)->GetAngryNPCCount(), 1);

    // Idle means alive, unseen and with full HP. The question is more than a query: asked of an
    // idle NPC, it also empties its hate list, and with it the player's count.
    EXPECT_FALSE(wolf->IsNeedProcess(100000));
    EXPECT_FALSE(wolf->GetNPCAngry()->GetIsInUse());
    EXPECT_EQ(wolf->GetNPCAngry()->GetAngryValueTag(0)->GetObjID(), 0);
    EXPECT_EQ(m_World->GetMapCopyPlayerManager()->FindPlayerByID(7)->GetAngryNPCCount(), 0);
    EXPECT_FALSE(wolf->IsNeedProcess(200000));

    // One HP point missing: processed again, at most once per interval of
    // the copy (1000 ms), counted from the last pass it was granted.
    wolf->SetHP(299, 0, false);
    // The time since the last granted pass must exceed the interval, not just reach it: 1000 - 0
    // is refused, 1001 granted, 2001 - 1001 = 1000 refused, 2002 granted. The refusal at 1500 does
    // not start the interval anew, and neither did the idle calls at 100000 and 200000.
    const std::pair<DWORD, bool> ticks[] = {{1000, false}, {1001, true}, {1500, false}, {2001, false},
                                            {2002, true},  {2002, false}};
    for (const auto& [tick, processed] : ticks)
        EXPECT_EQ(wolf->IsNeedProcess(tick), processed) << tick;
    // The other word counts as well.
    wolf->SetHP(300, 1, false);
    EXPECT_TRUE(wolf->IsNeedProcess(3003));
    // The copy's interval is the one asked.
    m_World->GetNPCManager()->SetProcessInterval(5000);
    // 8003 - 3003 is exactly the new 5000 and still too early.
    EXPECT_FALSE(wolf->IsNeedProcess(8003));
    EXPECT_TRUE(wolf->IsNeedProcess(8004));
}

TEST_F(GameNPCTest, ASeenOrDeadNPCIsProcessedAtItsInterval)
{
    Viewer(7, 10, 10);
    GameNPC* seen = Born(11, 10);
    ASSERT_EQ(seen->GetAttentionPlayersCount(), 1);
    // The HP is full, so the viewer alone is what keeps it from counting as idle.
    EXPECT_TRUE(seen->IsNeedProcess(1001));
    EXPECT_FALSE(seen->IsNeedProcess(2001));
    EXPECT_TRUE(seen->IsNeedProcess(2002));

    // A dead NPC whose maximum HP is 0 in both words still has its turns.
    GameNPC* dead = Born(30, 30);
    dead->SetDead(0, 0, 0);
    // Both words of the HP now equal the maximum. Judged by its HP alone the dead NPC would pass
    // for a healthy idle one and never get its turn.
    dead->SetMaxHP(0, 0);
    EXPECT_TRUE(dead->IsNeedProcess(1001));
}

TEST_F(GameNPCTest, AForcedNPCIsProcessedOnEveryCall)
{
    GameNPC* wolf = Born(5, 5);
    wolf->SetIsNeedProcess(true);
    EXPECT_TRUE(wolf->GetIsNeedProcess());
    // The ticks repeat and even run backwards: a forced pass does not look at the interval.
    for (DWORD tick : {DWORD(10), DWORD(10), DWORD(11), DWORD(5)})
        EXPECT_TRUE(wolf->IsNeedProcess(tick)) << tick;
    // The last forced pass counts as the last pass.
    wolf->SetIsNeedProcess(false);
    wolf->SetHP(1, 0, false);
    // The last forced pass was at tick 5, so 1005 is exactly the interval and 1006 the first tick
    // beyond it. The HP of 1 keeps the NPC from being idle.
    EXPECT_FALSE(wolf->IsNeedProcess(1005));
    EXPECT_TRUE(wolf->IsNeedProcess(1006));
}

// Each method that needs the copy checks for it first, writes one line and leaves. Being forced
// does not help, as the check comes before that.
TEST_F(GameNPCTest, WithoutACopyNothingIsProcessedOrMoved)
{
    auto npc = std::make_unique<GameNPC>(nullptr);
    npc->SetIsNeedProcess(true);
    EXPECT_FALSE(npc->IsNeedProcess(5000));
    npc->ChangePos(3, 3);
    EXPECT_EQ(npc->GetPosX(), 0xFFFF);
    EXPECT_EQ(npc->AddSummonCount(1, 1002, 1), 0);
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              (std::vector<std::string>{"GameNPC::IsNeedProcess curGameWorld == NULL", "GameNPC::ChangePos curGameWorld == NULL",
                                        "GameNPC::AddSummonCount curGameWorld == NULL"}));
}

// ---------------------------------------------------------------------------
// State, position and actions

TEST_F(GameNPCTest, ActionsFollowTheMoveAndKeepTheirLastOne)
{
    GameNPC* wolf = Born(10, 10);
    g_Tick = 7000;
    // The action it replaces becomes the last one, and the tick is that of the clock now.
    wolf->ChangeAction(laNPCSkillWarning);
    EXPECT_EQ(wolf->GetCurAction(), laNPCSkillWarning);
    EXPECT_EQ(wolf->GetLastAction(), laNPCNull);
    EXPECT_EQ(wolf->GetActionTick(), 7000u);

    g_Tick = 8000;
    ASSERT_TRUE(wolf->Move(20, 10));
    EXPECT_TRUE(wolf->IsMoving());
    EXPECT_EQ(wolf->GetCurAction(), laNPCMove);
    EXPECT_EQ(wolf->GetLastAction(), laNPCSkillWarning);
    // The speed of 300 is ms per cell: 900 ms from the start at 8000 make 3 cells, from x = 10 to
    // 13.
    wolf->UpdatePos(8000 + 300 * 3);
    EXPECT_EQ(wolf->GetPosX(), 13);
    // A new speed counts from now; the move goes on.
    EXPECT_TRUE(wolf->SetSpeed(100));
    EXPECT_EQ(wolf->GetSpeed(), 100);
    EXPECT_TRUE(wolf->IsMoving());
    // The stop also ends the move action, so a stopped NPC is not left looking as if it walked.
    wolf->StopMove();
    EXPECT_FALSE(wolf->IsMoving());
    EXPECT_EQ(wolf->GetCurAction(), laNPCNull);

    // Its move type is its own.
    wolf->SetCurMoveType(3);
    EXPECT_EQ(wolf->GetCurMoveType(), 3);
}

TEST_F(GameNPCTest, ResetPosPutsTheNPCOnItsDestinationAtOnce)
{
    Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    ASSERT_TRUE(wolf->Move(20, 10));
    // 9 cells, from (11, 10) to (20, 10). Kept to show that the reset changes the destination but
    // not this number, so the distance must not be relied on after a reset.
    const int dist = wolf->GetDestDist();
    m_Recorder.Reset();
    wolf->ResetPos(12, 13, -3);
    EXPECT_EQ(wolf->GetPosX(), 12);
    EXPECT_EQ(wolf->GetPosY(), 13);
    EXPECT_FALSE(wolf->IsMoving());
    EXPECT_EQ(wolf->GetCurMoveType(), 1) << "the NPC's own move type is not the one the stop clears";
    EXPECT_EQ(wolf->GetDestPosX(), 12);
    EXPECT_EQ(wolf->GetDestPosY(), 13);
    EXPECT_EQ(wolf->GetDestDist(), dist) << "the distance is not measured again";
    // One record carries the reset; the third argument goes out as its last 32 bits.
    EXPECT_EQ(SentTo(7),
              std::vector<std::string>{Bytes().u8(0x04).u8(0x29).u32(1).u8(2).u16(12).u16(13).u32(uint32_t(-3))});
}

// A reset to a place that is no cell of the map tells nobody of it and
// leaves the NPC as it was, on its way.
TEST_F(GameNPCTest, AResetToACellTheMapLacksIsToldToNobody)
{
    Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    ASSERT_TRUE(wolf->Move(20, 10));
    // One coordinate is just outside 0 to 39 in each of them, at both ends and on both axes.
    const std::pair<int, int> places[] = {{40, 10}, {10, 40}, {-1, 10}, {11, -1}};
    for (const auto& [x, y] : places)
    {
        m_Recorder.Reset();
        wolf->ResetPos(x, y, -3);
        EXPECT_TRUE(SentTo(7).empty()) << x << "," << y;
        EXPECT_EQ(wolf->GetPosX(), 11);
        EXPECT_EQ(wolf->GetPosY(), 10);
        EXPECT_TRUE(wolf->IsMoving());
        // The place has to be checked before the move is stopped and before the record goes out.
        // Otherwise the viewers would be shown a position that the NPC never took.
        EXPECT_EQ(wolf->GetDestPosX(), 20);
        EXPECT_EQ(wolf->GetDestPosY(), 10);
    }
}

TEST_F(GameNPCTest, LevelAttackabilityAndModelMark)
{
    GameNPC* wolf = Typed(1002);
    EXPECT_EQ(wolf->GetCurLV(), 5) << "no level of its own: the type's";
    wolf->SetCurLV(20, false);
    // An own level hides the type's in GetCurLV, while GetLV goes on reading the type.
    EXPECT_EQ(wolf->GetCurLV(), 20);
    EXPECT_EQ(wolf->GetLV(), 5);

    wolf->SetCanAttack(false);
    EXPECT_EQ(wolf->GetCanAttack(), 0);
    wolf->SetCanAttack(true);
    EXPECT_EQ(wolf->GetCanAttack(), 1);
    // A type that cannot be attacked stays so.
    GameNPC* trap = Typed(1004);
    // The answer needs both the type's permission and the NPC's own switch, so switching it on
    // cannot make a type attackable that is not.
    trap->SetCanAttack(true);
    EXPECT_EQ(trap->GetCanAttack(), 0);

    wolf->SetModelMark(9);
    EXPECT_EQ(wolf->GetModelMark(), 9);
}

TEST_F(GameNPCTest, PlainStateValuesAreKept)
{
    // Different numbers throughout, so that a setter writing into another one's field is noticed.
    GameNPC* wolf = Typed(1002);
    wolf->SetActionTick(1);
    wolf->SetAttackTick(2);
    wolf->SetRestoreTime(3);
    wolf->SetUseSkillTick(4);
    // 261 is 0x105; the field keeps the low byte, 5. The index of the refresh point is a whole int
    // and may even be negative.
    wolf->SetCurPatrolIndex(261);
    wolf->SetCurRefreshPointIndex(-6);
    wolf->SetHPRestore(7);
    wolf->SetOrgSpeed(8);
    wolf->SetHasViewer(true);
    EXPECT_EQ(wolf->GetActionTick(), 1u);
    EXPECT_EQ(wolf->GetAttackTick(), 2u);
    EXPECT_EQ(wolf->GetRestoreTime(), 3u);
    EXPECT_EQ(wolf->GetUseSkillTick(), 4u);
    EXPECT_EQ(wolf->GetCurPatrolIndex(), 5) << "one byte";
    EXPECT_EQ(wolf->GetCurRefreshPointIndex(), -6);
    EXPECT_EQ(wolf->GetHPRestore(), 7);
    EXPECT_EQ(wolf->GetOrgSpeed(), 8);
    EXPECT_TRUE(wolf->GetHasViewer());
}

// ---------------------------------------------------------------------------
// Records to the viewers

TEST_F(GameNPCTest, EveryRecordReachesTheViewersAsItsBytes)
{
    Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    // The two words of each pair differ and the first ones are negative, so that swapped words, or
    // a maximum sent for the current HP, show in the bytes.
    wolf->SetMaxHP(-1, 3);
    wolf->SetHP(-2, 4, false);
    wolf->SetCurLV(300, false);
    // Two entries with different fields; 0xFF and -1 fill their widths completely.
    const std::vector<tagSkillHurtObj> hurts = {{1, 7, 2, 100, 0, 200, 1}, {2, 9, 0xFF, uint32_t(-1), 5, 0, 0}};
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::string bytes;
    };
    // The cases run in this order on one NPC and are not independent: the appear record expects
    // level 12, which the SetCurLV case has set before. A new case that changes a value has to go
    // after those that read it.
    const std::vector<Case> cases = {
        {"SetHP with notify", [&] { wolf->SetHP(-2, 4, true); },
         Bytes().u8(0x04).u8(0x18).u32(1).u8(2).u16(29).u32(uint32_t(-2)).u32(4)},
        {"Notify_HP", [&] { wolf->Notify_HP(); },
         Bytes().u8(0x04).u8(0x18).u32(1).u8(2).u16(29).u32(uint32_t(-2)).u32(4)},
        {"Notify_MaxHP", [&] { wolf->Notify_MaxHP(); },
         Bytes().u8(0x04).u8(0x18).u32(1).u8(2).u16(28).u32(uint32_t(-1)).u32(3)},
        {"SetCurLV with notify", [&] { wolf->SetCurLV(12, true); },
         Bytes().u8(0x04).u8(0x18).u32(1).u8(2).u16(8).u32(12).u32(0)},
        {"SetModelMark", [&] { wolf->SetModelMark(-9); },
         Bytes().u8(0x04).u8(0x18).u32(1).u8(2).u16(119).u32(uint32_t(-9)).u32(0)},
        {"NotifyAppear", [&] { wolf->NotifyAppear(); }, Appear(wolf, 1002, -2, 4, -1, 3, 12, 11, 10, 300)},
        {"BaseAttack", [&] { wolf->BaseAttack(-1, 0x102, 0x203, 0x304, 5, 6, -7, 8); },
         Bytes()
             .u8(0x06)
             .u8(0x02)
             .u32(1)
             .u8(2)
             .u8(0x03)
             .u32(uint32_t(-1))
             .u8(0x02)
             .u8(0x04)
             .u32(5)
             .u32(6)
             .u32(uint32_t(-7))
             .u32(8)},
        {"View_UseSkill", [&] { wolf->View_UseSkill(0x15001); }, Bytes().u8(0x06).u8(0x10).u32(1).u16(0x5001)},
        {"View_UseSkillAttack", [&] { wolf->View_UseSkillAttack(5002, 0x101, -3, 4, hurts); },
         Bytes()
             .u8(0x06)
             .u8(0x04)
             .u32(1)
             .u8(2)
             .u8(0x01)
             .u16(5002)
             .u32(uint32_t(-3))
             .u8(4)
             .u16(2)
             .u8(1)
             .u32(7)
             .u8(2)
             .u32(100)
             .u32(0)
             .u32(200)
             .u32(1)
             .u8(2)
             .u32(9)
             .u8(0xFF)
             .u32(uint32_t(-1))
             .u32(5)
             .u32(0)
             .u32(0)},
        {"View_UseSkillAttack without hurts", [&] { wolf->View_UseSkillAttack(1, 2, 3, 4, {}); },
         Bytes().u8(0x06).u8(0x04).u32(1).u8(2).u8(2).u16(1).u32(3).u8(4).u16(0)},
        {"Sync_NPCShout", [&] { wolf->Sync_NPCShout(0xFFFFFFFE); },
         Bytes().u8(0x04).u8(0x38).u32(1).u32(0xFFFFFFFE)},
        {"NotifyDisappear", [&] { wolf->NotifyDisappear(); }, Bytes().u8(0x04).u8(0x07).u16(1).u32(1)},
    };
    // Exactly one packet per action, as the whole list is compared. Arguments wider than their
    // field are cut to its low bits: 0x15001 goes out as 0x5001. BaseAttack writes its third
    // argument first, so 0x203 appears as 3 ahead of the -1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Recorder.Reset();
        c.act();
        EXPECT_EQ(SentTo(7), std::vector<std::string>{c.bytes});
    }
    // The plain attack makes the NPC an attacker.
    EXPECT_EQ(wolf->GetCurAction(), laNPCAttack);
    // Changes without notify tell nobody.
    m_Recorder.Reset();
    wolf->SetHP(1, 0, false);
    wolf->SetCurLV(1, false);
    EXPECT_TRUE(m_Recorder.Packets.empty());
    // The maximum HP of an NPC is never refreshed by its setter.
    wolf->SetMaxHP(1, 1);
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(GameNPCTest, ASkillAttackWithMoreHurtsThanItsCountCanSayIsRefused)
{
    Viewer(7, 10, 10);
    GameNPC* wolf = Born(11, 10);
    m_Recorder.Reset();
    m_Log.Clear();
    // One more than the 16-bit count can say: refused whole, not cut.
    wolf->View_UseSkillAttack(1, 0, 0, 0, std::vector<tagSkillHurtObj>(0x10000, tagSkillHurtObj{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(SentTo(7).empty());
    // 0x10000 would go out as a count of 0 in 16 bits, followed by 65536 entries that a reader
    // could not place.
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"GameNPC::View_UseSkillAttack npc id = 1 hurt count = 65536 is more than 65535"});
    // The most the count can say still goes out whole.
    wolf->View_UseSkillAttack(1, 0, 0, 0, std::vector<tagSkillHurtObj>(0xFFFF, tagSkillHurtObj{1, 2, 3, 4, 5, 6, 7}));
    const std::vector<std::string> sent = SentTo(7);
    ASSERT_EQ(sent.size(), 1u);
    // 17 bytes come before the entries: 1 + 1 + 4 + 1 + 1 + 2 + 4 + 1 = 15 and the count of 2. An
    // entry takes 1 + 4 + 1 + 4 * 4 = 22, which makes 1441787 bytes in all.
    ASSERT_EQ(sent[0].size(), 17u + 22u * 0xFFFF);
    EXPECT_EQ(sent[0].substr(15, 2), Bytes().u16(0xFFFF).b);
    // The last entry is whole, so nothing was cut off at the end.
    EXPECT_EQ(sent[0].substr(sent[0].size() - 22), Bytes().u8(1).u32(2).u8(3).u32(4).u32(5).u32(6).u32(7).b);
}

TEST_F(GameNPCTest, OnlyViewersThatCanSeeTheNPCNowAreReached)
{
    GameNPC* wolf = Born(20, 20);
    // The players stand far from the NPC and are entered as viewers by hand. Being listed and
    // being reached are two things: the list stays as it is, and each send asks again who can see
    // the NPC now.
    Player* ready = AddPlayer(1, 0, 0);
    Player* blind = AddPlayer(2, 0, 0);
    blind->SetSight(0);
    Player* loading = AddPlayer(3, 0, 0);
    loading->SetMapLoadOK(false);
    Player* otherLevel = AddPlayer(4, 0, 0);
    otherLevel->SetSightLevel(3);
    Player* levelOne = AddPlayer(5, 0, 0);
    levelOne->SetSightLevel(1);
    for (Player* p : {ready, blind, loading, otherLevel, levelOne})
        wolf->AddViewer(p);
    wolf->SetSightLevel(2);
    ready->SetSightLevel(2);

    m_Recorder.Reset();
    // The result is the number of listed viewers, 5, although only two of them are sent the
    // packet.
    EXPECT_EQ(wolf->NotifyAll("ab", 2, true, 9), 5);
    std::vector<int> reached;
    for (const auto& p : m_Recorder.Packets)
    {
        EXPECT_EQ(p.Bytes, "ab");
        reached.push_back(p.Player);
    }
    // With the NPC on level 2, player 1 has the same level and player 5 has level 1, which sees
    // any level. Player 4 on level 3 is left out, as are the one without sight and the one still
    // loading.
    EXPECT_EQ(reached, (std::vector<int>{1, 5}));
    EXPECT_EQ(wolf->GetAttentionPlayersCount(), 5);
    // A viewer who cannot see the NPC now gives null at its index and does not move the others up,
    // so a loop over the count has to expect gaps.
    const Player* byIndex[] = {ready, nullptr, nullptr, nullptr, levelOne};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wolf->GetAttentionPlayerByIndex(i), byIndex[i]) << i;
    EXPECT_EQ(wolf->GetAttentionPlayerByIndex(5), nullptr);
    EXPECT_EQ(wolf->GetAttentionPlayerByIndex(-1), nullptr);

    // An NPC of level 1 reaches every level.
    wolf->SetSightLevel(1);
    m_Recorder.Reset();
    wolf->NotifyAll("c", 1, false, 0);
    // Players 1, 4 and 5. No level makes up for missing sight or an unfinished map load.
    EXPECT_EQ(m_Recorder.Packets.size(), 3u);
}

// ---------------------------------------------------------------------------
// Carried players

TEST_F(GameNPCTest, CarriedPlayersGoWhereTheNPCGoes)
{
    GameNPC* horse = Born(10, 10);
    // The first one carried gets the higher ID, so that the order of the list can be told from the
    // order of the calls.
    Player* a = AddPlayer(30, 1, 1);
    Player* b = AddPlayer(20, 2, 2);
    EXPECT_TRUE(horse->AddCarryPlayer(a));
    EXPECT_TRUE(horse->AddCarryPlayer(b));
    EXPECT_FALSE(horse->AddCarryPlayer(a));
    EXPECT_FALSE(horse->AddCarryPlayer(nullptr));
    ASSERT_EQ(horse->GetCarryCount(), 2);
    EXPECT_EQ(horse->GetCarryByIndex(0), b) << "by object ID";
    EXPECT_EQ(horse->GetCarryByIndex(1), a);
    EXPECT_EQ(horse->GetCarryByIndex(2), nullptr);
    EXPECT_EQ(horse->GetCarryByIndex(-1), nullptr);

    horse->ChangePos(12, 11);
    for (Player* p : {a, b})
    {
        EXPECT_EQ(p->GetPosX(), 12);
        EXPECT_EQ(p->GetPosY(), 11);
    }
    // A place that is not a cell moves nobody.
    horse->ChangePos(500, 11);
    EXPECT_EQ(horse->GetPosX(), 12);
    EXPECT_EQ(a->GetPosX(), 12);

    horse->PutDownPlayer(b);
    EXPECT_EQ(horse->GetCarryCount(), 1);
    // Putting down somebody who is not carried is logged and changes nothing.
    horse->PutDownPlayer(b);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"GameNPC::PutDownPlayer player id = 20 not found!"});
    horse->ChangePos(13, 11);
    // Put down at x = 12, this player stays there while the other travels on.
    EXPECT_EQ(b->GetPosX(), 12);
    EXPECT_EQ(a->GetPosX(), 13);
    horse->PutDownAllPlayer();
    EXPECT_EQ(horse->GetCarryCount(), 0);
}

TEST_F(GameNPCTest, ACarriedPlayerThatLeftIsSkippedWithALine)
{
    GameNPC* horse = Born(10, 10);
    Player* gone = AddPlayer(5, 1, 1);
    Player* stays = AddPlayer(6, 1, 1);
    horse->AddCarryPlayer(gone);
    horse->AddCarryPlayer(stays);
    // The player leaves; its object takes the next login, as the pool does.
    Leave(gone);
    // The same object under a new ID. The NPC's entry has to recognise that it no longer holds the
    // player it took up, or a stranger would be dragged along.
    Player* next = gone;
    next->SetID(9);
    next->ChangePos(3, 3);
    EXPECT_EQ(horse->GetCarryByIndex(0), nullptr);

    // The entry without its player is passed over with a line, and the rest of the list is still
    // served.
    horse->ChangePos(11, 10);
    EXPECT_EQ(m_Log.Texts(lsSystemError), std::vector<std::string>{"GameNPC::ChangePos player index = 0 is empty!"});
    EXPECT_EQ(next->GetPosX(), 3) << "the new player is not carried";
    EXPECT_EQ(stays->GetPosX(), 11);
}

// ---------------------------------------------------------------------------
// Clear and summons

TEST_F(GameNPCTest, ClearEmptiesTheNPCButKeepsItsHateListAndSkills)
{
    const tagZorvRefreshPoint point = Point({{10, 10}}, 2, 3);
    Viewer(7, 10, 10);
    GameNPC* wolf = Typed(1002, &point);
    // The rebirth draws two numbers, the index and the place.
    g_Rand = {0, 0};
    ASSERT_TRUE(wolf->RebornImmediately(true, false));
    wolf->GetNPCAngry()->Init(4);
    wolf->GetNPCAngry()->AddAngry(50, gotPlayer, 5, 0);
    wolf->GetPlayerHurtList()->AddHurtValue(7, gotPlayer, 9, 0);
    wolf->SetHasViewer(true);
    wolf->SetIsNeedProcess(true);
    wolf->AddCarryPlayer(m_World->GetMapCopyPlayerManager()->FindPlayerByID(7));
    wolf->SetModelMark(3);
    wolf->SetCurPatrolIndex(2);
    wolf->SetCanAttack(false);
    // Leaves 1000 as the tick of the last pass, needed by the last check of this test.
    ASSERT_TRUE(wolf->IsNeedProcess(1000)) << "forced";
    wolf->SetHP(1, 0, false);
    const DWORD uid = wolf->GetUniqueID();
    const int sightType = wolf->GetSightType();

    // The hate list and the skills are not touched, so whoever takes the object again must not
    // count on them being empty. The sight type stays too, as does the object ID.
    wolf->Clear();
    EXPECT_EQ(wolf->GetNPCData(), nullptr);
    EXPECT_EQ(wolf->GetRefreshPoint(), nullptr);
    EXPECT_EQ(wolf->GetRefreshTimeType(), 0);
    EXPECT_EQ(wolf->GetRefreshPointAppear(), 0);
    EXPECT_FALSE(wolf->GetHasViewer());
    EXPECT_FALSE(wolf->GetIsNeedProcess());
    EXPECT_EQ(wolf->GetCarryCount(), 0);
    EXPECT_FALSE(wolf->IsAlive());
    EXPECT_EQ(wolf->GetPosX(), 0xFFFF);
    EXPECT_EQ(wolf->GetPosY(), 0xFFFF);
    EXPECT_EQ(wolf->GetCurCell(), nullptr);
    EXPECT_EQ(wolf->GetCurAction(), 0);
    EXPECT_EQ(wolf->GetLastAction(), 0);
    EXPECT_EQ(wolf->GetActionTick(), 0u);
    EXPECT_EQ(wolf->GetModelMark(), 0);
    EXPECT_EQ(wolf->GetCurPatrolIndex(), 0);
    EXPECT_EQ(wolf->GetCurRefreshPointIndex(), 0);
    EXPECT_EQ(wolf->GetSpeed(), 0);
    EXPECT_EQ(wolf->GetPlayerHurtList()->GetHurtCount(), 0);
    EXPECT_EQ(wolf->GetMaxHP(), 0);
    // A new unique ID marks the object as another one, so that what was remembered about the
    // former NPC cannot be taken for it.
    EXPECT_NE(wolf->GetUniqueID(), uid);
    EXPECT_EQ(wolf->GetSightType(), sightType);
    // Left as they were.
    EXPECT_EQ(wolf->GetNPCAngry()->GetAngryCount(), 4);
    EXPECT_EQ(wolf->GetNPCAngry()->GetAngryValueTag(0)->GetObjID(), 50);
    EXPECT_EQ(wolf->GetSkillManager()->GetSkillCount(), 1);
    EXPECT_EQ(wolf->GetID(), 1);
    // The last process tick (1000) is forgotten with the rest.
    wolf->SetHP(1, 0, false);
    // Were the tick of 1000 still kept, 1500 would be only 500 ms later and be refused. Counted
    // from 0 it lies beyond the interval.
    EXPECT_TRUE(wolf->IsNeedProcess(1500));
}

TEST_F(GameNPCTest, AddSummonCountMakesSummonsOwnedByTheNPC)
{
    const tagZorvRefreshPoint point = Point({{10, 10}});
    auto* boss = new SummoningNPC(m_World);
    m_World->GetNPCManager()->AddNPC(boss);
    ASSERT_TRUE(boss->Init(1003, &point));
    boss->SetSightLevel(3);

    // The third argument is the size of each summon's hate list. The summons take over the owner's
    // refresh point and sight level, but their type is the one given here, not the boss's.
    EXPECT_EQ(boss->AddSummonCount(3, 1002, 10), 1);
    ASSERT_EQ(boss->GetSummonCount(), 3);
    ASSERT_EQ(boss->m_Taken.size(), 3u);
    for (SummonNPC* summon : boss->m_Taken)
    {
        EXPECT_EQ(boss->FindSummonByID(summon->GetID()), summon);
        EXPECT_EQ(summon->GetOwner(), boss);
        EXPECT_EQ(m_World->GetNPCManager()->FindSummonNPCByID(summon->GetID()), summon);
        EXPECT_EQ(summon->GetNPCID(), 1002);
        EXPECT_EQ(summon->GetRefreshPoint(), &point);
        EXPECT_EQ(summon->GetRefreshTimeType(), 0);
        EXPECT_EQ(summon->GetNPCAngry()->GetAngryCount(), 10);
        EXPECT_EQ(summon->GetSightLevel(), 3);
    }
    // Nothing for no summons.
    EXPECT_EQ(boss->AddSummonCount(0, 1002, 10), 0);
    EXPECT_EQ(boss->AddSummonCount(-1, 1002, 10), 0);
    EXPECT_EQ(boss->m_Taken.size(), 3u);

    // SetSummonCount forgets the summons first.
    EXPECT_EQ(boss->SetSummonCount(1, 1002, 2), 1);
    EXPECT_EQ(boss->GetSummonCount(), 1);
    EXPECT_EQ(boss->GetSummonNPCAt(0), boss->m_Taken.back());

    // A summon whose type is unknown ends the call; it stays listed.
    EXPECT_EQ(boss->AddSummonCount(2, 9999, 5), 0);
    EXPECT_EQ(boss->GetSummonCount(), 2);
    EXPECT_EQ(boss->m_Taken.back()->GetNPCAngry()->GetAngryCount(), 5);

    // A copy that gives no summon ends it as well.
    boss->m_Give = false;
    // Ends before anything is listed, so the count stays at 2 and no empty entry is added.
    EXPECT_EQ(boss->AddSummonCount(2, 1002, 5), 0);
    EXPECT_EQ(boss->GetSummonCount(), 2);
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

TEST_F(GameNPCTest, SetSummonCountWithoutACopyStillForgetsTheSummons)
{
    auto npc = std::make_unique<GameNPC>(nullptr);
    // A summon from a real copy, entered by hand, as an NPC without a copy cannot make one.
    GameNPC* summon = Typed(1002);
    npc->AddSummon(summon);
    // The list is emptied before the copy is looked for. The call fails, yet the former summons
    // are gone, so a failed call does not leave things as they were.
    EXPECT_EQ(npc->SetSummonCount(2, 1002, 1), 0);
    EXPECT_EQ(npc->GetSummonCount(), 0);
    EXPECT_EQ(m_Log.Texts(lsSystemError), std::vector<std::string>{"GameNPC::SetSummonCount curGameWorld == NULL"});
}
