/*
 * Checks what a world object does on its own, through TestObj: unique IDs, timed movement, the
 * tick table, the value store, allied sight, visibility and reuse by Clear. The tests run on a
 * fixture over SightWorld that swaps the system clock for one reading g_Now. A test therefore
 * fixes the start tick of a move by assigning g_Now, then hands later ticks straight to UpdatePos.
 * Effects beyond the object's own state are read from captured log lines and from the fixture's
 * packet recorder.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestObj.h"
#include "SightWorld.h"
#include "foundation/SysClock.h"

namespace
{
// Shared by the tests and not reset by SetUp, so a test that depends on the start tick must assign
// it before calling Move.
DWORD g_Now = 100000;
DWORD TestTick()
{
    return g_Now;
}

class GameObjTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        SysClock::SetTickSource(&TestTick);
    }
    void TearDown() override
    {
        // The test clock is taken away before the base fixture is dismantled, so it does not
        // outlive the test.
        SysClock::SetTickSource(nullptr);
        SightWorld::TearDown();
    }
};
} // namespace

TEST_F(GameObjTest, UniqueIDsCountUpAndAreNeverReused)
{
    const DWORD last = m_Manager->LastGameObjID;
    const int live = m_Manager->LiveGameObjCount;
    auto a = std::make_unique<TestObj>();
    auto b = std::make_unique<TestObj>();
    EXPECT_EQ(a->GetUniqueID(), last + 1);
    EXPECT_EQ(b->GetUniqueID(), last + 2);
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 2);
    a.reset();
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 1);
    auto c = std::make_unique<TestObj>();
    EXPECT_EQ(c->GetUniqueID(), last + 3);
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 2);
    // Three objects were made but only two lived at once, so the peak is live + 2 and not live +
    // 3.
    EXPECT_EQ(m_Manager->MaxGameObjCount, live + 2);
    // A reused object is another object: it gets a new unique ID.
    c->Clear();
    EXPECT_EQ(c->GetUniqueID(), last + 4);
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 2);
}

TEST_F(GameObjTest, ConstructionWithoutACurrentManagerFails)
{
    GetGameWorldUniverse()->SetCurGameWorldManager(nullptr);
    EXPECT_ANY_THROW(TestObj obj);
    // Put the manager back, so that tear-down and whatever runs later find a current one again.
    GetGameWorldUniverse()->SetCurGameWorldManager(m_Manager);
}

TEST_F(GameObjTest, MoveToItsOwnPlaceOrWithoutSpeed)
{
    TestObj obj(m_World);
    obj.ChangePos(10, 10);
    obj.Speed = 100;
    EXPECT_TRUE(obj.Move(10, 10));
    EXPECT_FALSE(obj.IsMoving());

    obj.Speed = 0;
    // Set by hand to show that a move refused for lack of speed also ends one already running.
    obj.Moving = true;
    LogCapture log;
    EXPECT_FALSE(obj.Move(12, 10));
    EXPECT_FALSE(obj.IsMoving());
    EXPECT_TRUE(log.Count("GameLogic\\GameWorld\\GameObj : 439 , speed = 0, obj id = 0 type = 0") > 0);

    obj.Speed = 100;
    m_Cells.SetInvalid(30, 30);
    EXPECT_FALSE(obj.Move(30, 30));
    EXPECT_FALSE(obj.Move(40, 10));
    EXPECT_FALSE(obj.IsMoving());
}

// Speed is the number of ticks per cell, so a higher value is slower: at speed 100, 350 ticks
// cover 3 cells and x goes from 10 to 13. On the diagonal, 20 ticks at speed 10 cover 2 of 5
// cells, giving x = 3*2/5 = 1 and y = 4*2/5 = 1 after truncation.
TEST_F(GameObjTest, UpdatePosMeasuresEveryStepFromTheStart)
{
    struct Step
    {
        // Ticks since the start at 5000. DWORD(-10) wraps around, so the sum is 4990, a tick
        // before the start, which must leave the object where it is and still moving.
        DWORD after;
        int x, y;
        bool moving;
    };
    struct Case
    {
        const char* name;
        int fromX, fromY, toX, toY, speed, dist;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"straight, two updates", 10, 10, 20, 10, 100, 10, {{350, 13, 10, true}, {1000, 20, 10, false}}},
        {"straight, one late update", 10, 10, 20, 10, 100, 10, {{1100, 20, 10, false}}},
        {"diagonal, truncated", 0, 0, 3, 4, 10, 5, {{20, 1, 1, true}, {49, 2, 3, true}, {50, 3, 4, false}}},
        {"tick not after the start", 5, 5, 9, 5, 10, 4, {{0, 5, 5, true}, {DWORD(-10), 5, 5, true}}},
        {"less than one cell yet", 5, 5, 9, 5, 10, 4, {{9, 5, 5, true}}},
    };
    for (const Case& c : cases)
    {
        TestObj obj(m_World);
        obj.ChangePos(c.fromX, c.fromY);
        obj.Speed = c.speed;
        g_Now = 5000;
        ASSERT_TRUE(obj.Move(c.toX, c.toY)) << c.name;
        EXPECT_EQ(obj.GetDestDist(), c.dist) << c.name;
        EXPECT_EQ(obj.GetMoveStartTick(), 5000u) << c.name;
        for (const Step& s : c.steps)
        {
            obj.UpdatePos(5000 + s.after);
            EXPECT_EQ(obj.X, s.x) << c.name << " +" << s.after;
            EXPECT_EQ(obj.Y, s.y) << c.name << " +" << s.after;
            EXPECT_EQ(obj.IsMoving(), s.moving) << c.name << " +" << s.after;
        }
    }
}

// The move is accepted with a good speed, which fixes the distance at 4. Only then does the speed
// turn negative, so 100 ticks / -10 gives the logged -10. The object must not be left moving for
// ever, hence the jump to the destination.
TEST_F(GameObjTest, UpdatePosWithABrokenMoveLandsOnTheDestinationAndFails)
{
    TestObj obj(m_World, gotNPC);
    obj.ChangePos(2, 2);
    obj.Speed = 10;
    g_Now = 1000;
    ASSERT_TRUE(obj.Move(6, 2));
    obj.Speed = -10; // a negative speed: the distance covered is negative
    LogCapture log;
    obj.UpdatePos(1100);
    EXPECT_EQ(obj.X, 6);
    EXPECT_FALSE(obj.IsMoving());
    EXPECT_TRUE(log.Count("GameLogic\\GameWorld\\GameObj : 353, if(m_DestDist <= 0 || moveDist <= 0), "
                             "m_DestDist = 4 moveDist = -10)") > 0);
}

TEST_F(GameObjTest, SetSpeedRestartsARunningMoveFromNow)
{
    TestObj obj(m_World);
    obj.ChangePos(0, 0);
    obj.Speed = 100;
    g_Now = 1000;
    ASSERT_TRUE(obj.Move(10, 0));
    obj.UpdatePos(1300);
    EXPECT_EQ(obj.X, 3);
    // The restart takes its start tick from the clock, so g_Now has to match the last update. From
    // x = 3 at tick 1300, 100 ticks at speed 50 add 2 cells and give 5; measured from the old
    // start it would be 400 / 50 = 8.
    g_Now = 1300;
    EXPECT_TRUE(obj.SetSpeed(50));
    EXPECT_EQ(obj.GetStartPosX(), 3);
    EXPECT_EQ(obj.GetMoveStartTick(), 1300u);
    obj.UpdatePos(1400);
    EXPECT_EQ(obj.X, 5);
    obj.StopMove();
    EXPECT_FALSE(obj.SetSpeed(10)); // standing: nothing to restart
}

TEST_F(GameObjTest, MoveFailOfAPlayerTheManagerDoesNotKnowIsLogged)
{
    TestObj ghost(m_World, gotPlayer);
    // No player has this index, so MoveFail only logs and returns before it stops anything. An NPC
    // needs no such lookup and is simply stopped.
    ghost.SetIndex(999999);
    ghost.SetID(77);
    ghost.Moving = true;
    LogCapture log;
    ghost.MoveFail();
    EXPECT_TRUE(log.Count("GameObj::MoveFail : index = 999999") > 0);
    EXPECT_TRUE(ghost.IsMoving());

    TestObj npc(m_World, gotNPC);
    npc.Moving = true;
    npc.MoveFail();
    EXPECT_FALSE(npc.IsMoving());

    // A known player tells its client and stops.
    Player* player = AddPlayer(5, 4, 4);
    player->SetSpeed(100);
    ASSERT_TRUE(player->Move(8, 4));
    // Drops the packets sent while the player was set up and started moving, so only the one from
    // MoveFail is counted.
    m_Recorder.Reset();
    // The player is found by index alone: the ghost borrows it, and the real player gets the
    // packet and is stopped. After two leading bytes the packet holds four little-endian words,
    // the position 4, 4 and the destination 8, 4. The length is given because the bytes contain
    // zeros.
    ghost.SetIndex(player->GetIndex());
    ghost.MoveFail();
    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, std::string("\x05\x05\x04\x00\x04\x00\x08\x00\x04\x00", 10));
    EXPECT_EQ(m_Recorder.Packets[0].Destination, 1);
    EXPECT_FALSE(player->IsMoving());
}

TEST_F(GameObjTest, TickTableValueStoreAndAlliances)
{
    TestObj obj(m_World);
    // With a count of 3 the valid types are 0 to 2. Writing type 3 is ignored and reading outside
    // the range answers -1, while 0 means a valid type with no tick set.
    obj.SetTickTypeCount(3);
    EXPECT_EQ(obj.GetTickTypeCount(), 3);
    EXPECT_EQ(obj.GetTickByType(2), 0);
    obj.SetTickByType(3, 7);
    obj.SetTickByType(1, 7);
    EXPECT_EQ(obj.GetTickByType(-1), -1);
    EXPECT_EQ(obj.GetTickByType(3), -1);
    EXPECT_EQ(obj.GetTickByType(1), 7);
    EXPECT_EQ(obj.ClearAllTick(), 3);
    EXPECT_EQ(obj.GetTickByType(1), 0);

    obj.SetDict("a", 5);
    obj.SetDict("a", 9);
    EXPECT_EQ(obj.GetDictByKey("a"), 9);
    EXPECT_EQ(obj.GetDictByKey("A"), 0);

    TestObj ally(m_World);
    obj.AddAllianceSight(&ally);
    obj.AddAllianceSight(&ally);
    EXPECT_EQ(obj.GetAllianceSightCount(), 1);
    EXPECT_EQ(obj.GetAllianceSightAt(0), &ally);
    EXPECT_EQ(obj.GetAllianceSightAt(1), nullptr);
    obj.DeleteAllianceSightByIndex(5);
    EXPECT_EQ(obj.GetAllianceSightCount(), 1);
    {
        // The entry of a destroyed object keeps its place and is still counted, so callers must
        // expect null below the count. Deleting index 0 afterwards leaves just that dead entry.
        auto gone = std::make_unique<TestObj>(m_World);
        obj.AddAllianceSight(gone.get());
    }
    EXPECT_EQ(obj.GetAllianceSightCount(), 2);
    EXPECT_EQ(obj.GetAllianceSightAt(1), nullptr); // destroyed: never reached
    obj.DeleteAllianceSightByIndex(0);
    EXPECT_EQ(obj.GetAllianceSightCount(), 1);
}

TEST_F(GameObjTest, ClearResetsForReuseAndKeepsSightAndIdentitySettings)
{
    // The values differ from those of a fresh object, so a setting that survives Clear can be told
    // from one that was reset. The viewer is there to give the attention and sight lists something
    // to lose.
    TestObj obj(m_World, gotNPC);
    obj.ChangePos(3, 3);
    obj.SetSight(9);
    obj.SetSightType(1);
    obj.SetVisible(true);
    obj.SetSightLevel(2);
    obj.SetIsDefVisible(true);
    obj.SetID(44);
    obj.SetIndex(6);
    obj.SetDict("k", 1);
    obj.SetTickTypeCount(2);
    obj.SetTickByType(0, 5);
    Player* viewer = AddPlayer(1, 4, 4);
    obj.AddViewer(viewer);
    obj.Clear();
    EXPECT_EQ(obj.GetSight(), 9);
    EXPECT_EQ(obj.GetSightType(), 1);
    EXPECT_EQ(obj.GetID(), 44);
    EXPECT_EQ(obj.GetIndex(), 6);
    EXPECT_FALSE(obj.GetVisible());
    EXPECT_EQ(obj.GetSightLevel(), 0);
    EXPECT_FALSE(obj.GetIsDefVisible());
    EXPECT_EQ(obj.GetDictByKey("k"), 0);
    EXPECT_EQ(obj.GetTickByType(0), 0);
    EXPECT_EQ(obj.GetTickTypeCount(), 2);
    EXPECT_EQ(obj.GetAttentionCount(), 0);
    EXPECT_EQ(obj.GetInSightObjCount(), 0);
    EXPECT_EQ(obj.GetLastSight().GetCount(), 0);
    EXPECT_EQ(obj.GetCurCell(), nullptr); // off the map
    EXPECT_EQ(obj.GetCurZone(), nullptr);
}

TEST_F(GameObjTest, ADeadNPCMadeVisibleIsLogged)
{
    TestObj dead(m_World, gotNPC);
    dead.SetID(31);
    dead.Alive = false;
    LogCapture log;
    // The call is only reported, not refused: the dead NPC becomes visible all the same.
    dead.SetVisible(true);
    EXPECT_TRUE(dead.GetVisible());
    EXPECT_TRUE(log.Count("Dead NPC(31) should not call SetVisible(true)") > 0);
}

TEST_F(GameObjTest, BlindnessIsASightOfZero)
{
    TestObj obj(m_World);
    // Blindness is derived from the sight range, so setting the flag alone has no effect on the
    // answer.
    obj.SetIsBlind(true);
    EXPECT_FALSE(obj.GetIsBlind());
    obj.SetSight(0);
    EXPECT_TRUE(obj.GetIsBlind());
}
