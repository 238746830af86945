// Flying objects and their manager: the flight, the collision search through
// the copy's grid, the class scripts they call, the pool and its IDs, and a
// pass that stays sound while the scripts it calls change the flying objects.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SightWorld.h"
#include "TestObj.h"
#include "WorldScripts.h"
#include "GameLogic/GameWorld/Objects/GameFlyObj.h"
#include "GameLogic/GameWorld/Objects/GameFlyObjManager.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "foundation/GameDataRecords.h"
#include "foundation/SysClock.h"

namespace
{
// Returned by TestTick as the current time. SetUp puts it at kStart and no test moves it on, so a
// Move starts at kStart however late it is called; the later times are handed to UpdatePos and
// Process as arguments.
DWORD g_Now = 0;
DWORD TestTick()
{
    return g_Now;
}

// The millisecond clock when the tests launch their flights, and the map's
// pass time stamp that the class scripts receive.
constexpr DWORD kStart = 500000;
// Kept far from kStart, so that a script handed the clock's tick instead of the map's stamp would
// show up in the texts built by Attack and Bomb.
constexpr int kStamp = 777;

// What a test does from within a class script call (name, flying-object ID);
// false makes the call fail.
WorldScripts::Reaction& g_React = WorldScripts::React();

// The speed is a time: milliseconds per cell, so 100 means that 350 ms carry an object 3 cells.
// The tests keep the record in a named local, since Launch passes on its address and not a copy.
tagZorvFlyObjType Type(int size, WORD speed, bool bomb = false, bool disappear = false)
{
    tagZorvFlyObjType type;
    type.TypeID = 50;
    type.Size = size;
    type.Speed = speed;
    type.BombOnArrive = bomb ? 1 : 0;
    type.DisappearOnHit = disappear ? 1 : 0;
    return type;
}

// One script call as WorldScripts::Calls() prints it. Calls() is a single text for the whole list,
// so the tests join these pieces with ", " inside brackets, and an extra, missing or misplaced
// call makes the comparison fail.
std::string Attack(int id)
{
    return "('FlyObjAttack', " + std::to_string(id) + ", " + std::to_string(kStamp) + ")";
}

std::string Bomb(int id)
{
    return "('FlyObjBombOnArrive', " + std::to_string(id) + ", " + std::to_string(kStamp) + ")";
}

class GameFlyObjTest : public SightWorld
{
protected:
    // The base has to run first, because m_Manager and m_World are used here. Tests that loop over
    // cases call TearDown and SetUp themselves: the flying-object IDs then start at 1 again, and
    // m_Flies has to be fetched anew because it belongs to the new world.
    void SetUp() override
    {
        SightWorld::SetUp();
        g_Now = kStart;
        SysClock::SetTickSource(&TestTick);
        m_Scripts = std::make_unique<WorldScripts>();
        ASSERT_TRUE(m_Scripts->Ok());
        m_Manager->SetTick(kStamp);
        m_Flies = m_World->GetGameFlyObjManager();
    }

    // The reaction goes first because the tests' lambdas hold references to locals that are gone
    // by now. The placed objects are destroyed before the base takes down the world they were
    // built with, and the clock gets its own source back.
    void TearDown() override
    {
        g_React = nullptr;
        m_Objs.clear();
        SysClock::SetTickSource(nullptr);
        SightWorld::TearDown();
    }

    // A world object standing on (x, y) of the copy's grid.
    TestObj* Place(int x, int y)
    {
        // Owned by m_Objs in the order of the calls, so a test may destroy one early by its index.
        // The returned pointer is good until then or until TearDown.
        m_Objs.push_back(std::make_unique<TestObj>(m_World, gotNPC));
        m_Objs.back()->ChangePos(x, y);
        return m_Objs.back().get();
    }

    // A flying object of the sample's type 1 standing on (x, y), given the
    // type record of the test.
    GameFlyObj* Launch(const tagZorvFlyObjType* type, int x, int y)
    {
        // The object is made with the sample's type 1, which the manager knows, and then given the
        // test's record. That spares the tests from registering types, and a null record gives an
        // object without a type.
        GameFlyObj* obj = m_Flies->AddGameFlyObj(1, x, y, 0);
        EXPECT_NE(obj, nullptr);
        // EXPECT_NE lets the function go on after a failure, so the pointer is tested again before
        // its use.
        if (obj)
            obj->SetBaseInfo(type);
        return obj;
    }

    // One update of the flying objects, `elapsed` ms after the launches.
    void Pass(DWORD elapsed) { m_Flies->Process(kStart + elapsed); }

    // The objects that the flying object of that ID reports as newly hit.
    std::vector<GameObj*> Hits(int id)
    {
        // An unknown ID gives an empty list. An entry whose object is gone comes out as null, so a
        // comparison with the expected pointers notices it.
        std::vector<GameObj*> hits;
        GameFlyObj* obj = m_Flies->GetFlyObjByID(id);
        for (int i = 0; obj && i < obj->GetAttactListCount(); ++i)
            hits.push_back(obj->GetAttactObjByIndex(i));
        return hits;
    }

    std::unique_ptr<WorldScripts> m_Scripts;
    // Belongs to the world and is only borrowed here.
    GameFlyObjManager* m_Flies = nullptr;
    std::vector<std::unique_ptr<TestObj>> m_Objs;
    LogCapture m_Log;
};
} // namespace

// ---------------------------------------------------------------------------
// Flight

TEST_F(GameFlyObjTest, FlightIsComputedFromItsStart)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    // One flight looked at after a single update; x and y are the expected cell, and moving serves
    // for both IsMoving and IsAlive.
    struct Case
    {
        const char* what;
        int startX, startY, destX, destY;
        DWORD elapsed;
        int x, y;
        bool moving;
    };
    // The distance is cut to whole cells first, then each axis' offset is cut toward zero. From
    // (0, 0) to (3, 4) it is 5; after 200 ms, 2 cells give 2*3/5 = 1.2 and 2*4/5 = 1.6, hence (1,
    // 1). From (5, 5) to (0, 2) it is 5.83, cut to 5; one cell gives -1 and -0.6, hence (4, 5).
    // Cutting the sum 4.4 instead of the offset would give 4 for y.
    const Case cases[] = {
        {"a third of the way", 0, 0, 10, 0, 350, 3, 0, true},
        {"the whole way", 0, 0, 10, 0, 1000, 10, 0, false},
        {"long after the end", 0, 0, 10, 0, 5000, 10, 0, false},
        {"less than a cell's time", 0, 0, 10, 0, 99, 0, 0, true},
        {"a tick before the start", 0, 0, 10, 0, DWORD(-50), 0, 0, true},
        {"fractions are cut", 0, 0, 3, 4, 200, 1, 1, true},
        {"toward smaller coordinates, cut toward zero", 5, 5, 0, 2, 100, 4, 5, true},
        {"diagonal back", 10, 10, 4, 2, 500, 7, 6, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameFlyObj* obj = Launch(&plain, c.startX, c.startY);
        ASSERT_TRUE(obj->Move(c.destX, c.destY));
        EXPECT_EQ(obj->GetStartPosX(), c.startX);
        EXPECT_EQ(obj->GetDestPosX(), c.destX);
        // Taken from the clock, as Move has no tick argument.
        EXPECT_EQ(obj->GetMoveStartTick(), kStart);
        // UpdatePos is called directly, not through the manager, so that one step is measured
        // alone and a finished object stays readable. A tick before the start, kStart - 50, must
        // leave the object at its start and not wrap to a huge elapsed time.
        obj->UpdatePos(kStart + c.elapsed);
        EXPECT_EQ(obj->GetPosX(), c.x);
        EXPECT_EQ(obj->GetPosY(), c.y);
        EXPECT_EQ(obj->IsMoving(), c.moving);
        EXPECT_EQ(obj->IsAlive(), c.moving) << "a stopped flight is over";
    }
}

// The end of a flight takes two updates: the one that arrives stops the object and marks it dead,
// the next one finds it dead and gives it back. Between the two it can still be found by its ID.
TEST_F(GameFlyObjTest, ArrivalStopsTheFlightAndTheNextUpdateReturnsItToThePool)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    GameFlyObj* obj = Launch(&plain, 0, 0);
    ASSERT_TRUE(obj->Move(10, 0));
    EXPECT_EQ(obj->GetDestDist(), 10);

    Pass(350);
    EXPECT_EQ(obj->GetPosX(), 3);
    EXPECT_EQ(m_Log.Count("GameFlyObj ID = 1,ChangePos (3, 0)", lsDebug), 1);

    // The list of debug lines is compared whole below, so the line of the step to (3, 0) has to go
    // first.
    m_Log.Clear();
    Pass(1000);
    EXPECT_EQ(obj->GetPosX(), 10);
    EXPECT_FALSE(obj->IsMoving());
    EXPECT_FALSE(obj->IsAlive());
    // Stopped and returned objects differ here: a stop leaves 0 in the ends, while an object back
    // in the pool holds -1.
    EXPECT_EQ(obj->GetDestPosX(), 0) << "a stop resets the flight's ends";
    EXPECT_EQ(obj->GetStartPosX(), 0);
    EXPECT_EQ(m_Log.Texts(lsDebug), (std::vector<std::string>{"GameFlyObj ID = 1,ChangePos (10, 0)",
                                                               "GameFlyObj ID = 1,ChangePos (10, 0)",
                                                               "GameFlyObj::OnStopMove   (10 , 0)"}));
    EXPECT_EQ(m_Flies->GetFlyObjByID(1), obj) << "still active until the next update";

    Pass(1100);
    EXPECT_EQ(m_Flies->GetFlyObjByID(1), nullptr);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
    // The pointer may still be read because the pool keeps the object; only its contents are
    // reset.
    EXPECT_TRUE(obj->IsEmpty());
    EXPECT_EQ(obj->GetTypeID(), 0);
    EXPECT_EQ(obj->GetPosX(), -1);
    EXPECT_EQ(WorldScripts::Calls(), "[]") << "nothing was hit";
}

// Three ways for Move to end without a flight. Each leaves the object standing but no longer
// alive, so it is collected like an arrived one. The result tells them apart: a move to its own
// cell counts as done, while no speed or no type is a refusal.
TEST_F(GameFlyObjTest, AMoveThatCannotFlyStopsTheObject)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    const tagZorvFlyObjType still = Type(0, 0);
    struct Case
    {
        const char* what;
        const tagZorvFlyObjType* type;
        int destX, destY;
        bool result;
    };
    const Case cases[] = {
        {"to its own cell", &plain, 4, 4, true},
        {"with speed 0", &still, 9, 9, false},
        {"without a type", nullptr, 9, 9, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameFlyObj* obj = Launch(c.type, 4, 4);
        // Read from the object, since the cases share one manager and the ID grows with each
        // launch.
        const int id = obj->GetID();
        EXPECT_EQ(obj->Move(c.destX, c.destY), c.result);
        EXPECT_FALSE(obj->IsMoving());
        EXPECT_FALSE(obj->IsAlive());
        EXPECT_EQ(obj->GetPosX(), 4);
        m_Flies->Process(kStart + 1000);
        EXPECT_EQ(m_Flies->GetFlyObjByID(id), nullptr) << "returned to the pool at the next update";
    }
}

TEST_F(GameFlyObjTest, AFlightWithoutADistanceIsLoggedAndEndsOnItsDestination)
{
    // Started without Move: no distance was ever measured.
    const tagZorvFlyObjType plain = Type(0, 100);
    GameFlyObj* obj = Launch(&plain, 2, 2);
    // These two calls skip the part of Move that measures the distance and takes the start tick.
    // With the start still 0, the update at 500100 reckons 500100 / 100 = 5001 cells, the moveDist
    // in the expected line. A distance of 0 cannot be divided by, so the object is put on its
    // destination and ends there.
    obj->SetDestPos(5, 6);
    obj->OnStartMove();
    Pass(100);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{
                  "GameFlyObj::UpdatePos Id = 1 ,(m_DestDist <= 0 || moveDist <= 0), m_DestDist = 0 moveDist = 5001)"});
    EXPECT_EQ(obj->GetPosX(), 5);
    EXPECT_EQ(obj->GetPosY(), 6);
    EXPECT_FALSE(obj->IsAlive());
}

// Standing is not the same as stopped: an object that was never moved stays alive, and the pass
// returns only dead ones. However late the update comes, it must neither move nor be collected.
TEST_F(GameFlyObjTest, AStandingObjectIsLeftAlone)
{
    GameFlyObj* obj = m_Flies->AddGameFlyObj(2, 6, 7, 0);
    ASSERT_NE(obj, nullptr);
    for (DWORD t : {100u, 10000u, 100000u})
        Pass(t);
    EXPECT_EQ(m_Flies->GetFlyObjByID(1), obj);
    EXPECT_TRUE(obj->IsAlive());
    EXPECT_EQ(obj->GetPosX(), 6);
    EXPECT_EQ(obj->GetPosY(), 7);
}

TEST_F(GameFlyObjTest, DestinationsOffTheMapAndFarAway)
{
    // Off the map: the flight goes on beyond the edge, hitting what stands
    // on the map on its way, and ends on its destination.
    const tagZorvFlyObjType wide = Type(2, 100);
    // On the last column of the map. The flight starts two cells before it, and with size 2 the
    // target stays within reach for several steps, yet only the first of them may call the script.
    TestObj* target = Place(39, 5);
    int attacks = 0;
    g_React = [&](const std::string& name, int) {
        attacks += name == "FlyObjAttack";
        return true;
    };
    GameFlyObj* obj = Launch(&wide, 37, 5);
    ASSERT_TRUE(obj->Move(45, 5));
    // Eight cells at 100 ms each, so the last update is the arrival on x = 45.
    for (DWORD t = 100; t <= 800; t += 100)
        Pass(t);
    EXPECT_EQ(obj->GetPosX(), 45);
    EXPECT_FALSE(obj->IsAlive());
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(target->X, 39);

    // Far apart: the distance and the steps are taken without overflow.
    const tagZorvFlyObjType fast = Type(65535, 1);
    // The ends lie 4,000,000,000 apart, more than an int holds, so the reported distance stops at
    // INT_MAX. After 1000 ms at 1 ms per cell the offset is 1000 * 4000000000 / 2147483647 =
    // 1862.6, cut to 1862. The products need more than 32 bits on the way.
    GameFlyObj* distant = Launch(&fast, -2000000000, 5);
    ASSERT_TRUE(distant->Move(2000000000, 5));
    EXPECT_EQ(distant->GetDestDist(), INT_MAX);
    distant->UpdatePos(kStart + 1000);
    EXPECT_EQ(distant->GetPosX(), -2000000000 + 1862);
    EXPECT_TRUE(distant->IsMoving());
    // Jumps between the ends of the int range with the largest size: adding the size to such a
    // position, or subtracting two of them, would overflow an int.
    distant->ChangePos(INT_MAX, INT_MIN);
    distant->ChangePos(INT_MIN, INT_MAX);
    EXPECT_EQ(distant->GetAttactListCount(), 0);
}

// ---------------------------------------------------------------------------
// Collision search

TEST_F(GameFlyObjTest, TheSearchTakesTheCellsWithinTheSizeOfThePoint)
{
    std::map<std::pair<int, int>, TestObj*> at;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {0, 0}, {3, 3}, {1, 3}, {3, 0}, {2, 1}, {4, 1}, {1, 4}, {0, 4}})
        at[{x, y}] = Place(x, y);
    // Turns the hit list into cells. The set drops the order, which is not what is tested here.
    // The cast holds because the objects on the grid all come from Place.
    auto hitCells = [&](GameFlyObj* obj) {
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < obj->GetAttactListCount(); ++i)
        {
            auto* hit = static_cast<TestObj*>(obj->GetAttactObjByIndex(i));
            cells.insert({hit->X, hit->Y});
        }
        return cells;
    };
    using Cells = std::set<std::pair<int, int>>;

    const tagZorvFlyObjType size2 = Type(2, 100);
    GameFlyObj* wide = Launch(&size2, 1, 1);
    // ChangePos searches at once, without a flight or a pass. The size is compared with the
    // distance cut to whole cells: (3, 0) lies 2.24 away and counts as 2, while (0, 4) with 3.16
    // counts as 3 and is out.
    wide->ChangePos(1, 1);
    // (3, 3) lies 2.83 away, cut to 2; (4, 1), (1, 4) and (0, 4) lie 3 away.
    EXPECT_EQ(hitCells(wide), (Cells{{1, 1}, {0, 0}, {3, 3}, {1, 3}, {3, 0}, {2, 1}}));

    const tagZorvFlyObjType size0 = Type(0, 100);
    GameFlyObj* narrow = Launch(&size0, 1, 1);
    narrow->ChangePos(1, 1);
    EXPECT_EQ(hitCells(narrow), (Cells{{1, 1}}));

    // Only the low 16 bits of the size count: 0x10001 searches one cell around.
    const tagZorvFlyObjType odd = Type(0x10001, 100);
    // From (3, 1) the cells (3, 0), (2, 1) and (4, 1) lie 1 away, whereas (1, 1) and (3, 3) lie 2
    // away and are left out. Taken whole, the size would reach every placed object.
    GameFlyObj* low = Launch(&odd, 3, 1);
    low->ChangePos(3, 1);
    EXPECT_EQ(hitCells(low), (Cells{{3, 0}, {2, 1}, {4, 1}}));

    // The searches found six, one and three objects, but a search calls the attack script once for
    // its whole list.
    EXPECT_EQ(WorldScripts::Calls(), "[" + Attack(1) + ", " + Attack(2) + ", " + Attack(3) + "]");
}

TEST_F(GameFlyObjTest, TheSearchNeverLeavesTheMap)
{
    // Cells that answer "valid" for any position, as a careless library
    // might; the largest size there is, at the corners and far off the map.
    m_Cells.SetCareless(true);
    Place(39, 39);
    Place(0, 0);
    const tagZorvFlyObjType huge = Type(65535, 100);
    GameFlyObj* obj = Launch(&huge, 0, 0);
    // The first point reaches both objects: (0, 0) lies 55 away, far below 65535. (-1, -1) and
    // (40, 40) reach them again from off the map, and the last three would overflow if the
    // searched square were not cut to the map before its bounds are added up.
    const std::pair<int, int> points[] = {{39, 39}, {-1, -1}, {40, 40}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}};
    for (auto [x, y] : points)
        obj->ChangePos(x, y);
    EXPECT_EQ(obj->GetPosX(), INT_MIN);
    // The list holds the new hits of the last search only, so an empty one here does not mean that
    // nothing was ever hit.
    EXPECT_EQ(Hits(1), std::vector<GameObj*>{}) << "both were hit at the first point";
    EXPECT_EQ(WorldScripts::Calls(), "[" + Attack(1) + "]");
    // The bounds are checked by the search itself, since these cells call themselves valid
    // everywhere.
    EXPECT_EQ(obj->CollectCollisionObjs(40, 0), 0);
    EXPECT_EQ(obj->CollectCollisionObjs(-1, 39), 0);
    EXPECT_EQ(obj->CollectCollisionObjs(0, 0), 1) << "the objects in the cell, hit or not";
}

TEST_F(GameFlyObjTest, TheOwnerIsNeverHitAndEveryObjectOnlyOnce)
{
    const tagZorvFlyObjType wide = Type(2, 100);
    TestObj* owner = Place(1, 0);
    TestObj* target = Place(5, 0);
    std::vector<std::vector<GameObj*>> reported;
    // The list is read from within the script call, the moment a real script would read it; the
    // next step replaces it.
    g_React = [&](const std::string& name, int id) {
        if (name == "FlyObjAttack")
            reported.push_back(Hits(id));
        return true;
    };
    GameFlyObj* obj = Launch(&wide, 0, 0);
    obj->SetOwner(owner);
    EXPECT_EQ(obj->GetOwner(), owner);
    ASSERT_TRUE(obj->Move(10, 0));
    // The target stays within reach from (3, 0) to (7, 0).
    for (DWORD t = 100; t <= 1100; t += 100)
        Pass(t);
    EXPECT_EQ(reported, (std::vector<std::vector<GameObj*>>{{target}}));
    EXPECT_EQ(WorldScripts::Calls(), "[" + Attack(1) + "]");
}

TEST_F(GameFlyObjTest, ObjectsGoneSinceAreNeverHandedOut)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    TestObj* owner = Place(0, 0);
    Place(2, 0);
    GameFlyObj* obj = Launch(&plain, 0, 0);
    obj->SetOwner(owner);
    ASSERT_TRUE(obj->Move(5, 0));
    Pass(200);
    // Asserted, since the checks that follow need exactly one entry: 0 is then the valid index,
    // and 1 and -1 are the nearest ones outside.
    ASSERT_EQ(obj->GetAttactListCount(), 1);
    ASSERT_NE(obj->GetAttactObjByIndex(0), nullptr);
    EXPECT_EQ(obj->GetAttactObjByIndex(1), nullptr);
    EXPECT_EQ(obj->GetAttactObjByIndex(-1), nullptr);

    // The target is destroyed and the owner reused as another object.
    m_Objs[1].reset();
    // The owner keeps its address but becomes another object, so the pointer alone does not prove
    // that it is still the one meant. Both the owner and the hit list have to notice that.
    owner->Clear();
    EXPECT_EQ(obj->GetAttactObjByIndex(0), nullptr);
    EXPECT_EQ(obj->GetOwner(), nullptr);
    // The reused object is another one: standing in the path, it is hit.
    owner->ChangePos(3, 0);
    // One more cell, to (3, 0). While it was the owner the object could not be hit; reused, it has
    // lost that protection.
    Pass(300);
    EXPECT_EQ(Hits(1), std::vector<GameObj*>{owner});
}

// The sample's own record is used here, not one built by Type. At 50 ms per cell the object is on
// x = 2 after 100 ms and meets the target on x = 3 at 150 ms, seven cells short of its
// destination, where the hit ends the flight as an arrival would.
TEST_F(GameFlyObjTest, ADisappearingTypeStopsAtTheFirstHit)
{
    // The sample's type 1: size 0, 50 ms per cell, disappears on a hit.
    Place(3, 0);
    GameFlyObj* obj = m_Flies->AddGameFlyObj(1, 0, 0, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsDisapperaredOnHit());
    ASSERT_TRUE(obj->Move(10, 0));
    Pass(100);
    EXPECT_TRUE(obj->IsAlive());
    Pass(150);
    EXPECT_EQ(obj->GetPosX(), 3);
    EXPECT_FALSE(obj->IsMoving());
    EXPECT_FALSE(obj->IsAlive());
    Pass(200);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
    EXPECT_EQ(WorldScripts::Calls(), "[" + Attack(1) + "]");
}

// ---------------------------------------------------------------------------
// Bombing

TEST_F(GameFlyObjTest, ABombingTypeGoesOffOnceWhateverStopsIt)
{
    const tagZorvFlyObjType bomb = Type(0, 100, true);
    const tagZorvFlyObjType bombOnHit = Type(0, 100, true, true);
    const tagZorvFlyObjType bombStill = Type(0, 0, true);
    struct Case
    {
        const char* what;
        const tagZorvFlyObjType* type;
        std::pair<int, int> target; // where an object stands; (-1, -1) none
        int destX;
        std::string calls;
    };
    // In the fourth case the late update at 400 ms puts the object on x = 3, where it hits and
    // arrives in one step. Both would stop it, yet the bomb script may run once, after the attack.
    // A move to its own cell and speed 0 go off inside Move, before the first update.
    const Case cases[] = {
        {"arrival", &bomb, {-1, -1}, 3, "[" + Bomb(1) + "]"},
        {"a move to its own cell", &bomb, {-1, -1}, 0, "[" + Bomb(1) + "]"},
        {"a hit on the way", &bombOnHit, {2, 0}, 5, "[" + Attack(1) + ", " + Bomb(1) + "]"},
        {"a hit on the last step", &bombOnHit, {3, 0}, 3, "[" + Attack(1) + ", " + Bomb(1) + "]"},
        {"speed 0", &bombStill, {-1, -1}, 3, "[" + Bomb(1) + "]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, as the expected texts name ID 1 and the recorded calls have
        // to start empty. The framework's own SetUp and TearDown enclose the loop.
        TearDown();
        SetUp();
        if (c.target.first >= 0)
            Place(c.target.first, c.target.second);
        GameFlyObj* obj = Launch(c.type, 0, 0);
        // The result is not checked, because it is false for speed 0.
        obj->Move(c.destX, 0);
        // The third update comes late: the flight arrives past its end.
        for (DWORD t : {100u, 200u, 400u, 600u})
            Pass(t);
        EXPECT_EQ(WorldScripts::Calls(), c.calls);
        EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
    }
}

// The stop is carried out only if its script can be found. Until then the object stays alive and
// moving on its destination, and each update tries again; once the script is there, the next
// update stops it and the one after collects it.
TEST_F(GameFlyObjTest, AMissingBombScriptKeepsTheObjectFlyingUntilItIsThere)
{
    // A script set that lacks the named function. It takes effect on construction, and so does the
    // complete set built further down.
    WorldScripts without({"FlyObjBombOnArrive"});
    ASSERT_TRUE(without.Ok());
    GameFlyObj* obj = m_Flies->AddGameFlyObj(2, 0, 0, 0);
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(obj->Move(3, 0));
    const char* line = "GameFlyObj::OnStopMove   FlyObjBombOnArrive scriptInfo is Null!";
    Pass(300);
    EXPECT_EQ(m_Log.Count(line, lsLogicError), 1);
    EXPECT_TRUE(obj->IsAlive());
    EXPECT_TRUE(obj->IsMoving());
    Pass(400);
    EXPECT_EQ(m_Log.Count(line, lsLogicError), 2) << "tried again at every update";
    EXPECT_EQ(m_Flies->GetFlyObjByID(1), obj);

    WorldScripts with;
    ASSERT_TRUE(with.Ok());
    Pass(500);
    EXPECT_FALSE(obj->IsAlive());
    EXPECT_EQ(WorldScripts::Calls(), "[" + Bomb(1) + "]");
    Pass(600);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
}

TEST_F(GameFlyObjTest, MissingAndFailingScriptsAreLogged)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    {
        // Lives to the end of this block only; the set that follows has the attack script again.
        WorldScripts without({"FlyObjAttack"});
        Place(1, 0);
        GameFlyObj* obj = Launch(&plain, 0, 0);
        obj->ChangePos(1, 0);
        EXPECT_EQ(m_Log.Count("GameFlyObj::OnCollisionAttack   FlyObjAttack scriptInfo is Null!", lsLogicError), 1);
        EXPECT_TRUE(obj->IsAlive());
    }
    WorldScripts with;
    // The scripts are found but report failure. That is logged, and unlike a missing bomb script
    // it does not hold up the stop.
    g_React = [](const std::string&, int) { return false; };
    Place(2, 0);
    GameFlyObj* attacker = Launch(&plain, 0, 0);
    attacker->ChangePos(2, 0);
    EXPECT_EQ(m_Log.Count("GameFlyObj::OnCollisionAttack RunFunc FlyObjAttack Fail!", lsLogicError), 1);

    const tagZorvFlyObjType bomb = Type(0, 100, true);
    GameFlyObj* bomber = Launch(&bomb, 5, 5);
    EXPECT_TRUE(bomber->Move(5, 5));
    EXPECT_EQ(m_Log.Count("GameFlyObj::OnStopMove RunFunc FlyObjAttack Fail!", lsLogicError), 1);
    EXPECT_FALSE(bomber->IsAlive()) << "the script exists: the object stops";
}

// ---------------------------------------------------------------------------
// Pool and IDs

TEST_F(GameFlyObjTest, ThePoolGrowsByAHundredAndIDsAreNeverReused)
{
    // The count covers the objects handed out as well as the free ones: the first launch leaves it
    // at 1, and the second finds nothing free and adds a hundred, giving 101.
    EXPECT_EQ(m_Flies->GetPoolCount(), 1) << "a copy starts with one object";
    EXPECT_EQ(m_Flies->GetGameWorld(), m_World);
    GameFlyObj* a = m_Flies->AddGameFlyObj(1, 0, 0, 0);
    EXPECT_EQ(m_Log.Count("GameFlyObjManager::AddGameFlyObj new ID = 1", lsDebug), 1);
    EXPECT_EQ(m_Flies->GetPoolCount(), 1);
    GameFlyObj* b = m_Flies->AddGameFlyObj(1, 0, 0, 0);
    EXPECT_EQ(m_Flies->GetPoolCount(), 101);
    GameFlyObj* c = m_Flies->AddGameFlyObj(2, 0, 0, 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetID(), 1);
    EXPECT_EQ(b->GetID(), 2);
    EXPECT_EQ(c->GetID(), 3);
    EXPECT_EQ(c->GetGameObjType(), gotFlyObj);
    EXPECT_EQ(m_Flies->GetPoolObjByIndex(0), a);
    EXPECT_EQ(m_Flies->GetPoolObjByIndex(-1), nullptr);
    EXPECT_EQ(m_Flies->GetPoolObjByIndex(101), nullptr);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 3);
    EXPECT_EQ(m_Flies->GetFlyObjByIndex(0), a);
    EXPECT_EQ(m_Flies->GetFlyObjByIndex(2), c);
    EXPECT_EQ(m_Flies->GetFlyObjByIndex(-1), nullptr);
    EXPECT_EQ(m_Flies->GetFlyObjByIndex(3), nullptr);

    // Deleted twice: the object goes back to the pool once.
    b->SetOwner(a);
    b->Move(9, 9);
    m_Flies->DeleteGameFlyObj(2);
    m_Flies->DeleteGameFlyObj(2);
    // An ID that was never given out is ignored.
    m_Flies->DeleteGameFlyObj(42);
    EXPECT_EQ(m_Flies->GetFlyObjByID(2), nullptr);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 2);
    EXPECT_TRUE(b->IsEmpty());

    GameFlyObj* d = m_Flies->AddGameFlyObj(2, 7, 8, 55);
    // If the second delete had put the object into the free list again, this launch would return
    // the same object as the one before.
    GameFlyObj* e = m_Flies->AddGameFlyObj(2, 7, 8, 55);
    EXPECT_EQ(d, b) << "the object freed last is handed out first";
    EXPECT_NE(e, d);
    EXPECT_EQ(d->GetID(), 4);
    EXPECT_EQ(e->GetID(), 5);
    EXPECT_EQ(d->GetTypeID(), 2);
    EXPECT_EQ(d->GetUserData(), 55);
    EXPECT_EQ(d->GetPosX(), 7);
    EXPECT_EQ(d->GetPosY(), 8);
    EXPECT_EQ(d->GetStartPosX(), -1);
    EXPECT_EQ(d->GetDestPosY(), -1);
    EXPECT_EQ(d->GetOwner(), nullptr);
    EXPECT_EQ(d->GetGameWorld(), m_World);
    EXPECT_TRUE(d->IsAlive());
    EXPECT_FALSE(d->IsMoving());

    // An unknown type: one line, no object, no ID spent.
    m_Log.Clear();
    EXPECT_EQ(m_Flies->AddGameFlyObj(99, 0, 0, 0), nullptr);
    EXPECT_EQ(m_Log.Lines(), (std::vector<std::pair<int, std::string>>{
                                 {lsError, "GameFlyObjManager::AddGameFlyObj Type Error = 99"}}));
    // Objects 1, 3, 4 and 5; the refused launch added none.
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 4);
    EXPECT_FALSE(d->SetBaseInfoByTypeID(99));
    EXPECT_EQ(d->GetTypeID(), 2);
    EXPECT_TRUE(d->SetBaseInfoByTypeID(1));
    EXPECT_EQ(d->GetTypeID(), 1);
    // 6 follows 5 directly, which shows that the refused type took no number.
    EXPECT_EQ(m_Flies->AddGameFlyObj(1, 0, 0, 0)->GetID(), 6);

    // Destroys the objects, so the pointers taken above must not be used from here on. The ID
    // counter goes on to 7, and the pool, now empty, grows to 100 and not to 101.
    m_Flies->Clear();
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
    EXPECT_EQ(m_Flies->GetPoolCount(), 0);
    EXPECT_EQ(m_Flies->GetFlyObjByID(1), nullptr);
    EXPECT_EQ(m_Flies->AddGameFlyObj(1, 0, 0, 0)->GetID(), 7);
    EXPECT_EQ(m_Flies->GetPoolCount(), 100);
}

TEST_F(GameFlyObjTest, AReusedObjectStartsAFreshFlight)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    TestObj* target = Place(1, 0);
    GameFlyObj* first = Launch(&plain, 0, 0);
    first->ChangePos(1, 0);
    ASSERT_EQ(first->GetAttactListCount(), 1);
    m_Flies->DeleteGameFlyObj(1);

    GameFlyObj* second = Launch(&plain, 0, 0);
    // The rest proves something only if the pool gives back the very same object, hence the
    // assertion.
    ASSERT_EQ(second, first);
    EXPECT_EQ(second->GetAttactListCount(), 0) << "nothing of the former flight";
    second->ChangePos(1, 0);
    EXPECT_EQ(Hits(2), std::vector<GameObj*>{target}) << "what the former flight hit is hit again";
    EXPECT_EQ(WorldScripts::Calls(), "[" + Attack(1) + ", " + Attack(2) + "]");
}

// ---------------------------------------------------------------------------
// Scripts that change the flying objects while the pass runs

TEST_F(GameFlyObjTest, AnAttackScriptMayDeleteTheObjectItIsCalledFor)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    Place(2, 0);
    // The object is deleted while its own step is running. At 200 ms the hit on (2, 0) and the
    // arrival fall into the same step, so the code after the script call has to notice that the
    // flight is over before it goes on to the stop.
    g_React = [&](const std::string&, int id) {
        m_Flies->DeleteGameFlyObj(id);
        return true;
    };
    GameFlyObj* obj = Launch(&plain, 0, 0);
    ASSERT_TRUE(obj->Move(2, 0));
    Pass(200);
    EXPECT_TRUE(obj->IsEmpty());
    EXPECT_EQ(obj->GetPosX(), -1) << "the rest of the step left the free object alone";
    EXPECT_EQ(obj->GetDestPosX(), -1);
    EXPECT_EQ(m_Log.Count("OnStopMove"), 0);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
}

// The freed object is the next one handed out, so the script returns to a stop whose object has
// the same address but a new ID, 2. Comparing pointers would not tell the two flights apart.
TEST_F(GameFlyObjTest, ABombScriptMayReplaceTheFlightWithANewOne)
{
    const tagZorvFlyObjType bomb = Type(0, 100, true);
    GameFlyObj* replacement = nullptr;
    g_React = [&](const std::string& name, int id) {
        if (name != "FlyObjBombOnArrive")
            return true;
        m_Flies->DeleteGameFlyObj(id);
        replacement = m_Flies->AddGameFlyObj(2, 20, 20, 0);
        return true;
    };
    GameFlyObj* obj = Launch(&bomb, 0, 0);
    ASSERT_TRUE(obj->Move(3, 0));
    Pass(300);
    ASSERT_EQ(replacement, obj) << "the freed object is the one handed out";
    EXPECT_EQ(replacement->GetID(), 2);
    EXPECT_TRUE(replacement->IsAlive()) << "the old flight's stop must not reach the new one";
    EXPECT_EQ(replacement->GetPosX(), 20);
    EXPECT_EQ(replacement->GetDestPosX(), -1);
    // If the old stop had marked the new flight dead, this update would collect it.
    Pass(400);
    EXPECT_EQ(m_Flies->GetFlyObjByID(2), replacement);
}

TEST_F(GameFlyObjTest, ScriptsMayChangeOtherObjectsWhileThePassRuns)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    struct Case
    {
        const char* what;
        // Run from the attack script of object 2, which the pass reaches first.
        std::function<void(GameFlyObjManager*, GameFlyObj* one)> react;
        int count;
        // Where object 1 stands after the pass; -1 once it is back in the
        // pool; not read when the manager destroyed it.
        int oneY;
    };
    // A value of its own, because -1 already means an object back in the pool.
    constexpr int kDestroyed = INT_MIN;
    // In the second case the pool holds 101 objects, 99 of them free, so 150 launches make it grow
    // during the pass; 2 + 150 give the count of 152. Object 1 is read afterwards, so growing must
    // not move the objects that exist.
    const Case cases[] = {
        {"deletes an object the pass has not reached",
         [](GameFlyObjManager* flies, GameFlyObj*) { flies->DeleteGameFlyObj(1); }, 1, -1},
        {"launches more than the pool holds",
         [](GameFlyObjManager* flies, GameFlyObj*) {
             for (int i = 0; i < 150; ++i)
                 flies->AddGameFlyObj(1, 30, 30, 0);
         },
         152, 1},
        // Stopped, it is deleted when the pass reaches it.
        {"stops another", [](GameFlyObjManager*, GameFlyObj* one) { one->Move(one->GetPosX(), one->GetPosY()); }, 1,
         -1},
        {"clears the manager", [](GameFlyObjManager* flies, GameFlyObj*) { flies->Clear(); }, 0, kDestroyed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Object 2 goes from (10, 0) down to (10, 1) at 100 ms and hits this one, which brings on
        // the reaction in the first pass.
        Place(10, 1);
        GameFlyObj* one = Launch(&plain, 0, 0);
        GameFlyObj* two = Launch(&plain, 10, 0);
        bool reacted = false;
        g_React = [&](const std::string&, int id) {
            if (id == 2 && !reacted)
            {
                reacted = true;
                c.react(m_Flies, one);
            }
            return true;
        };
        ASSERT_TRUE(one->Move(0, 5));
        ASSERT_TRUE(two->Move(10, 5));
        // Drops the lines of the launches, so that the count below is that of the pass alone.
        m_Log.Clear();
        Pass(100);
        EXPECT_TRUE(reacted);
        EXPECT_EQ(m_Log.Count("GameFlyObj ID = 2,ChangePos", lsDebug), 1) << "advanced once in the pass";
        EXPECT_EQ(m_Flies->GetFlyObjCount(), c.count);
        // After Clear the pointer refers to a destroyed object and must not be followed.
        if (c.oneY != kDestroyed)
        {
            EXPECT_EQ(one->GetPosY(), c.oneY);
        }
        // Whatever the script did, the active list may not contain an object that has been reset
        // for the pool.
        for (int i = 0; i < m_Flies->GetFlyObjCount(); ++i)
            EXPECT_NE(m_Flies->GetFlyObjByIndex(i)->GetPosX(), -1);
        Pass(200);
    }
}

// Harder than clearing from the attack script: the object is destroyed while its hit is stopping
// it, two script calls deep in its own step. Nothing may touch it once the script returns, and the
// pass has to end there.
TEST_F(GameFlyObjTest, AScriptMayClearTheManagerWhileItsObjectStops)
{
    const tagZorvFlyObjType bombOnHit = Type(0, 100, true, true);
    Place(1, 0);
    std::vector<std::string> seen;
    g_React = [&](const std::string& name, int) {
        seen.push_back(name);
        if (name == "FlyObjBombOnArrive")
            m_Flies->Clear();
        return true;
    };
    Launch(&bombOnHit, 0, 0)->Move(3, 0);
    Launch(&bombOnHit, 0, 0)->Move(3, 0);
    Pass(100);
    // One hit and one bomb: the other flight, due to hit the same object, was gone before its
    // turn.
    EXPECT_EQ(seen, (std::vector<std::string>{"FlyObjAttack", "FlyObjBombOnArrive"}));
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
    EXPECT_EQ(m_Flies->GetPoolCount(), 0);
    Pass(200);
}

// ---------------------------------------------------------------------------
// The world copy's update

TEST_F(GameFlyObjTest, TheCopysUpdateRunsThePassAfterQueueingItsScript)
{
    const tagZorvFlyObjType plain = Type(0, 100);
    Place(2, 0);
    // A copy of the calls as they stood during the attack, since calls recorded later would hide
    // the order.
    std::string seenFromTheAttack;
    g_React = [&](const std::string&, int) {
        // Work queued before the pass runs here.
        m_Scripts->RunQueued();
        seenFromTheAttack = WorldScripts::Calls();
        return true;
    };
    GameFlyObj* obj = Launch(&plain, 0, 0);
    ASSERT_TRUE(obj->Move(4, 0));
    m_World->Process(kStart + 200);
    EXPECT_EQ(obj->GetPosX(), 2) << "moved with the update's tick";
    // The attack is recorded before its reaction runs the queue, so it comes first. The copy's own
    // script can follow it here only if it was queued before the pass began; queued afterwards, it
    // would be missing from this text.
    EXPECT_EQ(seenFromTheAttack,
              "[" + Attack(1) + ", ('GameWorldProcess', " + std::to_string(int32_t(kStart + 200)) + ")]");
    // At 400 ms the object arrives on x = 4, and the update at 500 collects it.
    m_World->Process(kStart + 400);
    m_World->Process(kStart + 500);
    EXPECT_EQ(m_Flies->GetFlyObjCount(), 0);
}
