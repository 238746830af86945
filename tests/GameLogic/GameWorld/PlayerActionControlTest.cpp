// A player's position and broadcast, its action state with what the scripts
// hear of it, events, trade, jumps and the player controller's throttle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDefine.h"

namespace
{
// A sight world whose script registry knows one action handler. Each action change then leaves an
// ask in the loader's queue, which the tests read with DrainAsks, while packets are read from the
// recorder.
class PlayerActionControlTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        // "PlayerChangeAction" registered, so that its asks are queued.
        const std::string ini =
            "[Action]\nScriptName=Act.py\nRegType=1\nClassName=PlayerChangeAction\nFuncName=OnAction\n";
        ASSERT_TRUE(GetClientScriptLoader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", ini),
                                                  m_ProgramDir.Path() + "/"));
        // Empties whatever the queue holds before the test body, so that the first DrainAsks of a
        // test returns only asks the test caused itself.
        DrainAsks();
    }
    void TearDown() override
    {
        // Tests that change actions without reading the asks leave them queued; they are taken out
        // here, and DrainAsks still checks that each names OnAction.
        DrainAsks();
        // The registry goes with the test: a later test of the process that
        // changes an action queues nothing it would have to drain.
        EXPECT_TRUE(GetClientScriptLoader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", ""),
                                                  m_ProgramDir.Path() + "/"));
        // The base is torn down last, since the lines above still use its directory to write the
        // empty registry.
        SightWorld::TearDown();
    }

    // The player-message asks queued so far, as (object, value).
    static std::vector<std::pair<int, int>> DrainAsks()
    {
        std::vector<std::pair<int, int>> asks;
        tagScriptAsk ask;
        // Each pop takes one ask off the queue and fills the same variable, until the queue
        // reports that it is empty. Draining is therefore destructive: a second call returns only
        // what was queued since.
        while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
        {
            EXPECT_EQ(ask.Function, "OnAction");
            asks.emplace_back(ask.Object, ask.Value);
        }
        return asks;
    }

    // Players that all see each other around (10, 10), their sights refreshed.
    std::vector<Player*> Crowd(int count)
    {
        std::vector<Player*> players;
        // IDs run from 1, so crowd[0] is player 1. Cells fill rows of three: six players stand on
        // x 10 to 12 and y 10 to 11, and player 2 is at (11, 10).
        for (int i = 0; i < count; ++i)
            players.push_back(AddPlayer(i + 1, 10 + i % 3, 10 + i / 3));
        // A separate pass after all have entered, because a player refreshed earlier could not see
        // those added after it.
        for (Player* p : players)
            p->RefreshView();
        // Entering and refreshing may send packets; they are dropped here so that a test counts
        // only its own.
        m_Recorder.Reset();
        return players;
    }

    // A crowd, each named and listed in the copy, where a partner is found by ID.
    std::vector<Player*> CrowdInCopy(int count)
    {
        // The recorder was reset inside Crowd, before the naming and listing below, so a test that
        // counts packets on this crowd would have to reset it again.
        std::vector<Player*> players = Crowd(count);
        for (Player* p : players)
        {
            p->GetAttributeSetters().SetPlayerName("p" + std::to_string(p->GetID()));
            m_World->GetMapCopyPlayerManager()->AddPlayer(p);
        }
        return players;
    }

    // The IDs of the players that got packets, in order.
    std::vector<int> Receivers() const
    {
        // One entry per packet, not per player: a player that got two packets appears twice, which
        // is what lets the tests catch a double send.
        std::vector<int> ids;
        for (const auto& p : m_Recorder.Packets)
            ids.push_back(p.Player);
        return ids;
    }

    // Stands in for the program directory in both loads of the registry; as a member it lasts
    // through TearDown, which still needs it.
    TempDir m_ProgramDir;
};
} // namespace

// Player 1 has five viewers. The limit counts viewers only, and the sender's own packet comes on
// top of it.
TEST_F(PlayerActionControlTest, NotifyAllStopsAtItsLimitAndReachesSelfOnce)
{
    std::vector<Player*> crowd = Crowd(6);
    Player* self = crowd[0];
    ASSERT_EQ(self->GetCurSight().GetCount(), 5);

    struct Case
    {
        bool ToSelf;
        int Limit;
        int Viewers;
    };
    // Sending stops after the viewer that passes the limit, so a limit of 2 reaches 3 viewers and
    // 4 reaches all 5. A limit of 0 means no limit, and a limit of 5 is not met by five viewers.
    for (const Case c : {Case{true, 2, 3}, Case{false, 2, 3}, Case{true, 0, 5}, Case{true, 5, 5}, Case{false, 1, 2}, Case{false, 4, 5}})
    {
        m_Recorder.Reset();
        EXPECT_EQ(self->NotifyAll("x", 1, c.ToSelf, c.Limit), c.Viewers);
        std::vector<int> ids = Receivers();
        // Stops the test on a wrong count, so that back() below is not called on an empty list.
        ASSERT_EQ(ids.size(), size_t(c.Viewers + (c.ToSelf ? 1 : 0))) << "limit " << c.Limit;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), c.ToSelf ? 1 : 0);
        if (c.ToSelf)
        {
            EXPECT_EQ(ids.back(), 1) << "the player itself comes last";
        }
    }
}

TEST_F(PlayerActionControlTest, NotifyAllKeepsToSightLevelsAndSkipsTheBlind)
{
    std::vector<Player*> crowd = Crowd(4);
    Player* self = crowd[0];
    struct Case
    {
        int SelfLevel, ViewerLevel;
        bool Reached;
    };
    // The rule is not a plain comparison of levels: a viewer at 3 misses a sender at 2 but gets
    // the packet of a sender at 1, and a viewer at 1 gets that of a sender at 2.
    const Case cases[] = {{2, 2, true}, {2, 3, false}, {2, 1, true}, {1, 3, true}, {0, 0, true}};
    for (const Case& c : cases)
    {
        self->SetSightLevel(c.SelfLevel);
        crowd[1]->SetSightLevel(c.ViewerLevel);
        // The other two viewers stay at the sender's level, so player 2 is the only one whose
        // level varies between the cases.
        crowd[2]->SetSightLevel(c.SelfLevel);
        crowd[3]->SetSightLevel(c.SelfLevel);
        m_Recorder.Reset();
        self->NotifyAll("x", 1, false, 0);
        const std::vector<int> ids = Receivers();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), c.Reached ? 1 : 0) << c.SelfLevel << "/" << c.ViewerLevel;
    }
    // After the last case all levels are 0, a pair that was just shown to be reached, so only the
    // sight of 0 can keep player 3 from getting the packet.
    crowd[2]->SetSight(0);
    m_Recorder.Reset();
    self->NotifyAll("x", 1, false, 0);
    const std::vector<int> ids = Receivers();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 3), 0) << "a blind player gets nothing";
}

// Follows one player through a walk. Passing a cell on the way keeps the move going, arriving ends
// it, and a reset ends it anywhere and tells the viewers and the player.
TEST_F(PlayerActionControlTest, PositionSpeedAndReset)
{
    std::vector<Player*> crowd = Crowd(2);
    Player* self = crowd[0];

    self->SetSpeed(300);
    EXPECT_EQ(self->GetSpeed(), 300);
    const std::string speed = Bytes().u8(4).u8(0x18).u32(1).u8(1).u16(71).u32(300).u32(0).b;
    ASSERT_EQ(m_Recorder.Packets.size(), 2u);
    // Viewers come before the player itself, so index 1 in the recorder is the player's own copy,
    // here and in the reset below.
    EXPECT_EQ(m_Recorder.Packets[0].Player, 2);
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, speed);

    ASSERT_TRUE(self->Move(15, 10));
    ASSERT_TRUE(self->IsMoving());
    // (12, 10) lies between the start (10, 10) and the destination (15, 10), so the move must go
    // on.
    self->ChangePos(12, 10);
    EXPECT_TRUE(self->IsMoving());
    self->ChangePos(15, 10);
    EXPECT_FALSE(self->IsMoving()) << "reaching the destination ends the move";
    EXPECT_EQ(self->GetPosX(), 15);

    // A new walk is started so that ResetPos has a move to end; without it the check that the
    // player stands still would prove nothing.
    ASSERT_TRUE(self->Move(18, 10));
    m_Recorder.Reset();
    self->ResetPos(11, 11, 7);
    EXPECT_FALSE(self->IsMoving());
    EXPECT_EQ(self->GetPosX(), 11);
    EXPECT_EQ(self->GetPosY(), 11);
    const std::string reset = Bytes().u8(4).u8(0x29).u32(1).u8(1).u16(11).u16(11).u32(7).b;
    ASSERT_EQ(Receivers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, reset);

    self->GetConnection().SetIsLoginOff(1);
    self->ChangePos(5, 5);
    EXPECT_EQ(self->GetPosX(), 11) << "a player that logged off is not moved";
    // Player 2 stands at (11, 10), so the one object in this cell is the player: the refused move
    // has not taken it out of the map.
    EXPECT_EQ(m_World->GetMap()->GetPosObj(11, 11)->GetObjCount(), 1);
}

// A reset to a place the player does not take (no cell of the map, or a
// player that has logged off) tells nobody of it and leaves the player as it
// was, on its way.
TEST_F(PlayerActionControlTest, AResetToAPlaceNotTakenIsToldToNobody)
{
    std::vector<Player*> crowd = Crowd(2);
    Player* self = crowd[0];
    self->SetSpeed(300);
    struct Case
    {
        const char* Name;
        int X, Y;
        bool LoggedOff;
    };
    const Case cases[] = {
        {"beyond the map's width", 40, 10, false},
        {"beyond the map's height", 10, 400, false},
        {"a negative cell", -1, 10, false},
        {"a logged-off player, a cell of the map", 12, 12, true},
    };
    for (const Case& c : cases)
    {
        // Each case starts logged on, and the flag is set only after Move, so that ResetPos is the
        // call under test that meets a logged-off player.
        self->GetConnection().SetIsLoginOff(0);
        ASSERT_TRUE(self->Move(16, 10)) << c.Name;
        self->GetConnection().SetIsLoginOff(c.LoggedOff ? 1 : 0);
        // Read after Move has begun, so the comparison below is with where the walk stood just
        // before the refused reset.
        const int x = self->GetPosX();
        const int y = self->GetPosY();
        // Move may have sent packets of its own; dropping them here lets the check for an empty
        // recorder speak of ResetPos alone.
        m_Recorder.Reset();
        self->ResetPos(c.X, c.Y, 7);
        EXPECT_TRUE(m_Recorder.Packets.empty()) << c.Name;
        EXPECT_EQ(self->GetPosX(), x) << c.Name;
        EXPECT_EQ(self->GetPosY(), y) << c.Name;
        EXPECT_TRUE(self->IsMoving()) << c.Name;
    }

    // Logged on again, the same cell is taken and told.
    self->GetConnection().SetIsLoginOff(0);
    // The walk of the last case is still going on at this point, so the check that the player
    // stands still shows that the accepted reset ended it.
    m_Recorder.Reset();
    self->ResetPos(12, 12, 7);
    EXPECT_FALSE(self->IsMoving());
    EXPECT_EQ(self->GetPosX(), 12);
    const std::string reset = Bytes().u8(4).u8(0x29).u32(1).u8(1).u16(12).u16(12).u32(7).b;
    ASSERT_EQ(Receivers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, reset);
}

// An action change records the tick and queues an ask even when the action stays the same. The ask
// carries the player's index as its object and the tick as its value.
TEST_F(PlayerActionControlTest, EveryActionChangeIsStampedAndQueuedForTheScripts)
{
    Player* self = Crowd(2)[0];
    PlayerActionControl& action = self->GetActionControl();
    m_Manager->SetTick(500);
    action.ChangeAction(paAttack);
    m_Manager->SetTick(600);
    action.ChangeAction(paAttack);
    EXPECT_EQ(action.GetPlayerAction(), paAttack);
    // Only a real change moves the current action into the last one. If the repeat did so too,
    // attack would appear as its own predecessor and the action before it would be lost.
    EXPECT_EQ(action.GetLastAction(), paNull) << "the same action again keeps the action before it";
    EXPECT_EQ(action.GetPlayerActionTick(), 600);
    const int index = self->GetIndex();
    EXPECT_EQ(DrainAsks(), (std::vector<std::pair<int, int>>{{index, 500}, {index, 600}}));
    EXPECT_TRUE(m_Recorder.Packets.empty());

    // Two values that differ from the defaults, so that the return to paNull must be seen to
    // restore them: moving is allowed again and the move type is mtNull.
    action.SetCanMove(0);
    action.SetMoveType(mtRun);
    // This change queues a third ask that the test does not read; TearDown takes it out.
    action.ChangeAction(paNull);
    EXPECT_EQ(action.GetCanMove(), 1);
    EXPECT_EQ(action.GetMoveType(), mtNull);
    EXPECT_EQ(action.GetLastAction(), paAttack);
}

TEST_F(PlayerActionControlTest, LeavingThePreparationOrAGameEventTellsTheViewers)
{
    Player* self = Crowd(2)[0];
    PlayerActionControl& action = self->GetActionControl();
    // Setting the state moves the action to paPreparing by itself and sends nothing; only leaving
    // the preparation is told.
    self->GetStateAccess().SetPrepareState(3);
    EXPECT_EQ(action.GetPlayerAction(), paPreparing);
    EXPECT_EQ(self->GetStateAccess().GetPrepareState(), 3);
    EXPECT_TRUE(m_Recorder.Packets.empty());

    // Exiting an event while preparing keeps the action but clears the rest.
    GameNPC* npc = AddNPC(12, 12);
    action.SetActionObj(npc);
    action.WaitEvent(44, IPY_XMLNode());
    self->GetScriptValues().EventState = 2;
    // ExitEvent depends on the current action: while preparing it clears the mission and the event
    // state but leaves the action and the object. The call at the end of this test, made while
    // sitting, drops both.
    action.ExitEvent();
    EXPECT_EQ(action.GetPlayerAction(), paPreparing);
    EXPECT_EQ(action.GetActionObj(), npc);
    EXPECT_EQ(action.GetCurrentMissionID(), 0);
    EXPECT_EQ(self->GetScriptValues().EventState, 0);

    // The end packet must be built before the state is zeroed, since it carries the 3 that is
    // being ended; afterwards the state reads 0.
    action.ChangeAction(paGameEvent);
    const std::string prepareEnd = Bytes().u8(8).u8(0x13).u32(1).u8(3).b;
    ASSERT_EQ(Receivers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, prepareEnd) << "the end carries the state it ends";
    EXPECT_EQ(self->GetStateAccess().GetPrepareState(), 0);

    m_Recorder.Reset();
    // Leaving paGameEvent for any other action would need this packet to be seen by viewers too;
    // here the next action is sitting, and the packet goes to viewer 2 and then to the player.
    action.ChangeAction(paSit);
    ASSERT_EQ(Receivers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, Bytes().u8(4).u8(0x21).u32(1).u8(0).b);

    m_Recorder.Reset();
    action.ExitEvent();
    EXPECT_EQ(action.GetPlayerAction(), paNull);
    EXPECT_EQ(action.GetActionObj(), nullptr);
}

TEST_F(PlayerActionControlTest, SitStandRebornJumpTradeAndSpecialEvents)
{
    Player* self = Crowd(2)[0];
    PlayerActionControl& action = self->GetActionControl();
    struct Case
    {
        const char* Name;
        std::function<void()> Do;
        std::string Bytes;
        bool ToViewers;
        int Action;
    };
    // The cases run in order on one player and build on each other: standing up twice sends the
    // packet twice, -2 goes out as 0xFFFFFFFE, and BeginSpecialEvent leaves the action at the
    // paTrade set by the case before it.
    const Case cases[] = {
        {"Sit", [&] { action.Sit(); }, Bytes().u8(4).u8(0x11).u32(1).u8(0).b, true, paSit},
        {"Stand", [&] { action.Stand(); }, Bytes().u8(4).u8(0x11).u32(1).u8(1).b, true, paNull},
        {"Stand again", [&] { action.Stand(); }, Bytes().u8(4).u8(0x11).u32(1).u8(1).b, true, paNull},
        {"Reborn", [&] { action.Reborn(2); }, Bytes().u8(4).u8(0x19).u32(1).u8(2).u16(10).u16(10).b, true, paNull},
        {"StartTrade", [&] { action.StartTrade(-2); }, Bytes().u8(10).u8(1).u32(0xFFFFFFFE).b, false, paTrade},
        {"BeginSpecialEvent", [&] { action.BeginSpecialEvent(9); }, Bytes().u8(8).u8(0x10).u8(9).b, false, paTrade},
    };
    for (const Case& c : cases)
    {
        m_Recorder.Reset();
        c.Do();
        const std::vector<int> expected = c.ToViewers ? std::vector<int>{2, 1} : std::vector<int>{1};
        EXPECT_EQ(Receivers(), expected) << c.Name;
        // The last packet is the player's own copy in both kinds of case, as viewers are served
        // first.
        EXPECT_EQ(m_Recorder.Packets.back().Bytes, c.Bytes) << c.Name;
        EXPECT_EQ(action.GetPlayerAction(), c.Action) << c.Name;
    }
    // These two states are what the last cases left behind, so new cases added at the end of the
    // table can change them.
    EXPECT_EQ(action.GetPlayerTradeState(), tsTradeBegin);
    EXPECT_EQ(action.GetCanMove(), 0);

    self->SetSpeed(100);
    m_Recorder.Reset();
    // The packet carries the start (10, 10), the target (14, 12) and the third argument, and the
    // player counts as moving from then on.
    action.Jump(14, 12, 3);
    EXPECT_EQ(action.GetMoveType(), mtJump);
    EXPECT_TRUE(self->IsMoving());
    EXPECT_EQ(self->GetDestPosX(), 14);
    ASSERT_EQ(Receivers(), (std::vector<int>{2, 1}));
    EXPECT_EQ(m_Recorder.Packets[1].Bytes, Bytes().u8(5).u8(6).u32(1).u16(10).u16(10).u16(14).u16(12).u16(3).b);

    m_Recorder.Reset();
    self->MoveFail();
    EXPECT_FALSE(self->IsMoving());
    ASSERT_EQ(Receivers(), std::vector<int>{1});
    // The failure is told to the player alone, and the packet still names the target (14, 12), so
    // the destination is needed after the jump has been given up.
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, Bytes().u8(5).u8(5).u16(10).u16(10).u16(14).u16(12).b);

    action.BeginEvent(true);
    EXPECT_EQ(action.GetPlayerAction(), paEvent);
    EXPECT_EQ(action.GetCanMove(), 0);
    action.StopMove();
    // StopMove leaves mtNormal, whereas a change to paNull leaves mtNull.
    EXPECT_EQ(action.GetMoveType(), mtNormal);
}

TEST_F(PlayerActionControlTest, ThePartnerPlayerIsFoundAgainByItsID)
{
    std::vector<Player*> crowd = CrowdInCopy(2);
    MapCopyPlayerManager* copy = m_World->GetMapCopyPlayerManager();
    ASSERT_EQ(copy->FindPlayerByID(2), crowd[1]);
    PlayerActionControl& action = crowd[0]->GetActionControl();
    action.SetActionObj(crowd[1]);
    EXPECT_EQ(action.GetActionObj(), crowd[1]);
    EXPECT_EQ(action.GetActionPlayer(), crowd[1]);

    // The player object still exists here; it is only taken off the copy's list. Both getters must
    // go by the lookup, not by a remembered pointer, or they would return a partner that has left.
    copy->DeletePlayer(crowd[1]);
    EXPECT_EQ(action.GetActionObj(), nullptr) << "a partner that left the copy is no partner";
    EXPECT_EQ(action.GetActionPlayer(), nullptr);
    Leave(crowd[1]);
    EXPECT_EQ(action.GetActionObj(), nullptr);
    EXPECT_EQ(action.GetActionPlayer(), nullptr);
    action.SetActionObj(nullptr);
    // Setting no object also clears the stored ID, unlike ExitEvent, which keeps it.
    EXPECT_EQ(crowd[0]->GetActionState().ActionObjID, 0u);
}

// The object and the partner are looked up differently after an event: GetActionObj returns null,
// while GetActionPlayer searches the copy by the ID that ExitEvent left in place.
TEST_F(PlayerActionControlTest, LeavingAnEventForgetsTheObjectButKeepsItsID)
{
    std::vector<Player*> crowd = CrowdInCopy(2);
    MapCopyPlayerManager* copy = m_World->GetMapCopyPlayerManager();
    ASSERT_EQ(copy->FindPlayerByID(2), crowd[1]);
    PlayerActionControl& action = crowd[0]->GetActionControl();
    action.BeginEvent(true);
    action.SetActionObj(crowd[1]);
    action.WaitEvent(7, IPY_XMLNode());
    // Sets a known name first, so that the trace point read further down must have been written
    // during ExitEvent.
    SetTracePoint("IPY_Player::ExitEvent");
    action.ExitEvent();
    EXPECT_EQ(action.GetPlayerAction(), paNull);
    EXPECT_EQ(action.GetActionObj(), nullptr);
    EXPECT_EQ(crowd[0]->GetActionState().ActionObjID, 2u);
    EXPECT_EQ(action.GetActionPlayer(), crowd[1]) << "the partner is still found by the kept ID";
    EXPECT_EQ(action.GetCurrentMissionID(), 0);
    // The nodes are emptied through their own Clear, which names itself.
    EXPECT_EQ(GetTracePoint(), "IPY_XMLNode::Clear");
    EXPECT_TRUE(action.GetWaitEvent().IsEmpty());
}

TEST_F(PlayerActionControlTest, TheControllerPassesOverIdlePlayers)
{
    Player* self = Crowd(1)[0];
    PlayerActionControl& action = self->GetActionControl();
    ASSERT_EQ(m_Manager->GetPlayerManager()->GetIdlePlayerTick(), 5000);
    // The first ask is due and stamps the tick 10000, from which the next cases count.
    EXPECT_TRUE(action.IsProcessDue(10000));
    struct Case
    {
        DWORD Tick;
        bool Due;
    };
    // More than 5000 ticks must have passed: 15000 is not due, 15001 is and becomes the new stamp.
    // The difference is unsigned and survives the wrap of the counter: from 0xFFFFFFF0 to 4984 is
    // 5000, not due, and to 4985 is 5001, due.
    for (const Case c : {Case{15000, false}, Case{15001, true}, Case{15002, false}, Case{0xFFFFFFF0u, true},
                         Case{4984, false}, Case{4985, true}})
        EXPECT_EQ(action.IsProcessDue(c.Tick), c.Due) << c.Tick;

    // Any nonzero value is stored as 1.
    action.SetIsNeedProcess(7);
    EXPECT_TRUE(action.GetIsNeedProcess());
    EXPECT_EQ(self->GetLifeState().IsNeedProcess, 1);
    // With the need set, the same tick is due twice in a row, so a first answer does not make the
    // player wait out the idle time.
    EXPECT_TRUE(action.IsProcessDue(4001));
    EXPECT_TRUE(action.IsProcessDue(4001));

    // A player that was made but not put into the world is not due, however late the tick.
    Player empty;
    EXPECT_FALSE(empty.GetActionControl().IsProcessDue(99999));
}
