#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestObj.h"
#include "SightWorld.h"
#include "GameLogic/GameWorld/Objects/GridListing.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CProfile.h"
#include "foundation/CProfileNode.h"

namespace
{
using Events = std::vector<SightRecorder::Event>;

// The four ways a refresh can run: org or set procedure, box or spiral.
struct Way
{
    const char* name;
    bool set;
    bool spiral;
};
const Way kWays[] = {{"org box", false, false}, {"org spiral", false, true}, {"set box", true, false}, {"set spiral", true, true}};

class SightTest : public SightWorld
{
protected:
    // The IDs of the objects in a viewer's current list.
    std::set<int> Seen(GameObj* viewer)
    {
        std::set<int> ids;
        for (int i = 0; i < viewer->GetCurSight().GetCount(); ++i)
            ids.insert(viewer->GetCurSight().GetAt(i)->ID);
        return ids;
    }
    GameNPC* AddKind(int x, int y, int kind, int npcTypeID = 1002)
    {
        auto* npc = new KindNPC(m_World, kind);
        m_World->GetNPCManager()->AddNPC(npc);
        // Without an NPC type the object is a function NPC (type 0).
        if (npcTypeID)
            npc->SetNPCTypeID(npcTypeID);
        npc->SetHP(100, 0, false);
        npc->SetVisible(true);
        npc->ChangePos(x, y);
        return npc;
    }
    // A map item lying at (x, y): seen by players only.
    std::unique_ptr<TestObj> AddItem(int id, int x, int y)
    {
        auto item = std::make_unique<TestObj>(m_World, gotItem);
        item->SetID(id);
        item->SetVisible(true);
        item->ChangePos(x, y);
        return item;
    }
};
} // namespace

TEST_F(SightTest, WhatAPlayerAdmits)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        Player* viewer = AddPlayer(1, 10, 10);
        Player* other = AddPlayer(2, 11, 10);
        Player* hidden = AddPlayer(3, 12, 10);
        hidden->SetVisible(false);
        GameNPC* wolf = AddNPC(10, 11);
        GameNPC* ghost = AddNPC(10, 12);
        ghost->SetVisible(false);
        GameNPC* dead = AddNPC(11, 11);
        dead->SetHP(0, 0, false);
        GameNPC* function = AddNPC(12, 12, 1001); // a guard of NPC type 1
        auto item = AddItem(900, 9, 9);
        GameNPC* emptied = AddNPC(9, 10);
        emptied->SetID(0);
        viewer->RefreshView();
        // Invisible players are listed (the client is told nothing of them);
        // invisible, dead and empty NPCs are not.
        EXPECT_EQ(Seen(viewer), (std::set<int>{other->GetID(), hidden->GetID(), wolf->GetID(), function->GetID(), 900}));
        EXPECT_FALSE(viewer->CanSeeOther(viewer));
        EXPECT_FALSE(viewer->CanSeeOther(ghost));
        EXPECT_FALSE(viewer->CanSeeOther(dead));
        EXPECT_TRUE(viewer->CanSeeOther(item.get()));
        // Clean up for the next way: players leave, NPCs go off the map.
        for (Player* p : {viewer, other, hidden})
            Leave(p);
        for (GameNPC* n : {wolf, ghost, dead, function, emptied})
            n->Clear();
    }
}

// Two players on one cell walk the same places: the second refresh may use
// what the first gathered only while the grid lists what it listed then.
// Whatever is listed or moved in between, the second sees it as it stands.
TEST_F(SightTest, TheSecondViewerOnACellSeesWhatChangedSinceTheFirstRefreshed)
{
    struct Change
    {
        const char* What;
        // Where the NPC stands before (-1: not yet on the map) and after.
        int FromX;
        int ToX;
        bool Seen;
    };
    const Change changes[] = {
        {"put on the map", -1, 12, true},
        {"steps into sight", 35, 12, true},
        {"steps out of sight", 12, 35, false},
        {"steps within sight into another zone", 12, 5, true},
    };
    for (const Way& way : kWays)
        for (const Change& change : changes)
        {
            SCOPED_TRACE(testing::Message() << way.name << ", " << change.What);
            Procedure(way.set, way.spiral);
            Player* first = AddPlayer(1, 10, 10);
            Player* second = AddPlayer(2, 10, 10);
            GameNPC* npc = change.FromX >= 0 ? AddNPC(change.FromX, 10) : nullptr;
            first->RefreshView();
            if (npc)
                npc->ChangePos(change.ToX, 10);
            else
                npc = AddNPC(change.ToX, 10);
            second->RefreshView();
            EXPECT_EQ(second->CanSeeOther(npc), change.Seen);
            EXPECT_EQ(Seen(second).count(npc->GetID()), change.Seen ? 1u : 0u);
            // Found where it stands now: its cell, or its zone.
            if (const tagInSightObj* entry = second->GetCurSight().Lookup(npc->GetUniqueID()))
            {
                EXPECT_EQ(int(entry->PlaceX), way.spiral ? change.ToX : change.ToX / 4);
            }
            Leave(first);
            Leave(second);
            npc->Clear();
        }
}

// An NPC whose facts a test changes where the grid lists nothing anew.
class ChangingNPC : public KindNPC
{
public:
    using KindNPC::KindNPC;
    using GameNPC::ForgetNPCData;
    using GameNPC::SetPosNowhere;
};

// Viewers of one kind on one cell admit the same candidates from the same
// gathering. A fact of a candidate that changes after two of them refreshed,
// while the grid lists nothing anew, is seen by the third as it stands.
TEST_F(SightTest, TheThirdViewerOnACellSeesFactsThatChangedWithoutAnyRelisting)
{
    using Field = int (*)(const tagInSightObj&);
    constexpr int kPlayer = -1;
    struct Change
    {
        const char* What;
        // Wolves (NPCs of sight type 1) look instead of players.
        bool Wolves;
        // The target: a player (kPlayer), or an NPC of that kind.
        int Kind;
        std::function<void(GameObj&)> Before;
        std::function<void(GameObj&)> After;
        bool Seen;
        bool SeenByOrgBox;
        // A field of the third viewer's entry and its value, when seen.
        Field Read = nullptr;
        int Value = 0;
    };
    auto npc = [](GameObj& obj) -> ChangingNPC& { return static_cast<ChangingNPC&>(obj); };
    const std::function<void(GameObj&)> nothing = [](GameObj&) {};
    const Change changes[] = {
        {"turns invisible", false, gnotNormal, nothing, [](GameObj& o) { o.SetVisible(false); }, false, false},
        {"turns visible", false, gnotNormal, [](GameObj& o) { o.SetVisible(false); },
         [](GameObj& o) { o.SetVisible(true); }, true, true},
        {"a player turns invisible", false, kPlayer, nothing, [](GameObj& o) { o.SetVisible(false); }, true, true,
         [](const tagInSightObj& e) { return int(e.Visible); }, 0},
        {"takes another sight level", false, gnotNormal, nothing, [](GameObj& o) { o.SetSightLevel(2); }, true,
         false},
        {"dies", false, gnotNormal, nothing, [&](GameObj& o) { npc(o).SetHP(0, 0, false); }, false, false},
        {"is reborn", false, gnotNormal, [&](GameObj& o) { npc(o).SetHP(0, 0, false); },
         [&](GameObj& o) { npc(o).SetHP(100, 0, false); }, true, true},
        {"is emptied", false, gnotNormal, nothing, [](GameObj& o) { o.SetID(0); }, false, false},
        {"takes another ID", false, gnotNormal, nothing, [](GameObj& o) { o.SetID(777); }, true, true,
         [](const tagInSightObj& e) { return e.ID; }, 777},
        {"sets out for another cell", false, gnotNormal, nothing, [](GameObj& o) { o.SetDestPos(20, 15); }, true,
         true, [](const tagInSightObj& e) { return int(e.DestPosX) * 1000 + e.DestPosY; }, 20015},
        {"stands nowhere", false, gnotNormal, nothing, [&](GameObj& o) { npc(o).SetPosNowhere(); }, true, true,
         [](const tagInSightObj& e) { return int(e.PosX); }, 0xFFFF},
        {"a summon becomes a function NPC", true, gnotSummon, nothing, [&](GameObj& o) { npc(o).ForgetNPCData(); },
         false, false},
    };
    for (const Way& way : kWays)
        for (const Change& change : changes)
        {
            SCOPED_TRACE(testing::Message() << way.name << ", " << change.What);
            Procedure(way.set, way.spiral);
            std::vector<GameObj*> viewers;
            for (int i = 0; i < 3; ++i)
                viewers.push_back(change.Wolves ? static_cast<GameObj*>(AddNPC(10, 10))
                                                : static_cast<GameObj*>(AddPlayer(1 + i, 10, 10)));
            GameObj* target = nullptr;
            if (change.Kind == kPlayer)
            {
                target = AddPlayer(9, 12, 10);
            }
            else
            {
                auto* made = new ChangingNPC(m_World, change.Kind);
                m_World->GetNPCManager()->AddNPC(made);
                made->SetNPCTypeID(1002);
                made->SetHP(100, 0, false);
                made->SetVisible(true);
                made->ChangePos(12, 10);
                target = made;
            }
            change.Before(*target);
            viewers[0]->RefreshView();
            viewers[1]->RefreshView();
            const uint64_t listing = GridListing::Count();
            change.After(*target);
            ASSERT_EQ(GridListing::Count(), listing);
            viewers[2]->RefreshView();
            const bool orgBox = !way.set && !way.spiral;
            const tagInSightObj* entry = viewers[2]->GetCurSight().Lookup(target->GetUniqueID());
            EXPECT_EQ(entry != nullptr, orgBox ? change.SeenByOrgBox : change.Seen);
            if (entry && change.Read)
            {
                EXPECT_EQ(change.Read(*entry), change.Value);
            }
            for (GameObj* obj : viewers)
                if (change.Wolves)
                    obj->Clear();
                else
                    Leave(static_cast<Player*>(obj));
            if (change.Kind == kPlayer)
                Leave(static_cast<Player*>(target));
            else
                target->Clear();
        }
}

TEST_F(SightTest, WhatAnNPCAdmits)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        GameNPC* viewer = AddNPC(20, 20); // a wolf: sight 6, sight type 1
        ASSERT_EQ(viewer->GetSightType(), 1);
        Player* player = AddPlayer(1, 21, 20);
        GameNPC* ordinary = AddNPC(20, 21);
        GameNPC* summon = AddKind(19, 20, gnotSummon);
        GameNPC* truck = AddKind(19, 19, gnotTruck);
        GameNPC* pet = AddKind(21, 21, gnotPet);
        GameNPC* guardPet = AddKind(22, 22, gnotPet, 1001); // a guard: not a function NPC
        GameNPC* functionSummon = AddKind(18, 20, gnotSummon, 0);
        auto item = AddItem(901, 20, 19);
        viewer->RefreshView();
        std::set<int> expected{player->GetID(), summon->GetID(), truck->GetID(), pet->GetID(), guardPet->GetID()};
        // The org box procedure also refuses pets to an NPC viewer.
        if (!way.set && !way.spiral)
            expected = {player->GetID(), summon->GetID(), truck->GetID()};
        EXPECT_EQ(Seen(viewer), expected);
        EXPECT_FALSE(viewer->CanSeeOther(ordinary));
        EXPECT_FALSE(viewer->CanSeeOther(functionSummon));
        EXPECT_FALSE(viewer->CanSeeOther(item.get()));
        // An NPC's sight tells no client and registers no viewer.
        EXPECT_TRUE(m_Recorder.Events.empty());
        EXPECT_EQ(player->GetAttentionCount(), 0);
        Leave(player);
        for (GameNPC* n : {viewer, ordinary, summon, truck, pet, guardPet, functionSummon})
            n->Clear();
    }
}

// A viewer outside any copy cannot ask about an NPC: refused, and the org
// collectors say so at Fatal; a dead NPC is refused, said only with the debug
// marker present.
TEST_F(SightTest, AdmissionRefusalsThatTheOrgCollectorsLog)
{
    GameNPC* wolf = AddNPC(10, 10);
    TestObj homeless(nullptr, gotNPC);
    {
        LogCapture log;
        EXPECT_FALSE(homeless.Spread_CheckAddObjToSight(wolf, 0, 10, 10));
        EXPECT_FALSE(homeless.CheckAddObjToSight(wolf, 2, 2, 0));
        EXPECT_FALSE(homeless.CanAddObjToSight(wolf));
        EXPECT_EQ(log.Count("Spread_CheckAddObjToSight!curGameWorld is null!", lsFatal), 1);
        EXPECT_EQ(log.Count("CheckAddObjToSight!curGameWorld is null!", lsFatal), 2); // the spiral's line holds it too
        EXPECT_EQ(homeless.GetInSightObjCount(), 0);
    }
    Player* viewer = AddPlayer(1, 11, 10);
    wolf->SetHP(0, 0, false);
    const int marked = IsDebugMarkerPresent() ? 1 : 0;
    LogCapture log;
    EXPECT_FALSE(viewer->Spread_CheckAddObjToSight(wolf, 0, 10, 10));
    EXPECT_FALSE(viewer->CheckAddObjToSight(wolf, 2, 2, 0));
    EXPECT_FALSE(viewer->CanAddObjToSight(wolf));
    EXPECT_EQ(log.Count("GameObj::Spread_CheckAddObjToSight target->GetVisible()==1", lsError), marked);
    EXPECT_EQ(log.Count("GameObj::CheckAddObjToSight target->GetVisible()==1", lsError), marked);
    EXPECT_EQ(log.Count("", lsError), 2 * marked);
    // Alive again: admitted.
    wolf->SetHP(5, 0, false);
    EXPECT_TRUE(viewer->CanAddObjToSight(wolf));
}

TEST_F(SightTest, FunctionNPCsAreHiddenFromNPCViewers)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        GameNPC* viewer = AddNPC(20, 20);
        viewer->SetSightType(0); // sees ordinary NPCs
        GameNPC* wolf = AddNPC(21, 20);
        GameNPC* function = AddKind(22, 20, gnotNormal, 0);
        viewer->RefreshView();
        EXPECT_TRUE(viewer->CanSeeOther(wolf));
        EXPECT_FALSE(viewer->CanSeeOther(function));
        for (GameNPC* n : {viewer, wolf, function})
            n->Clear();
    }
}

TEST_F(SightTest, SightLevelsMatterToTheOrgBoxOnly)
{
    struct Case
    {
        int viewerLevel, targetLevel;
        bool orgBox;
    };
    const Case cases[] = {{2, 3, false}, {2, 2, true}, {1, 3, true}, {3, 1, true}, {0, 0, true}};
    for (const Case& c : cases)
        for (const Way& way : kWays)
        {
            SCOPED_TRACE(std::string(way.name) + " levels " + std::to_string(c.viewerLevel) + "/" +
                         std::to_string(c.targetLevel));
            Procedure(way.set, way.spiral);
            Player* viewer = AddPlayer(1, 10, 10);
            Player* target = AddPlayer(2, 12, 10);
            viewer->SetSightLevel(c.viewerLevel);
            target->SetSightLevel(c.targetLevel);
            viewer->RefreshView();
            const bool orgBox = !way.set && !way.spiral;
            EXPECT_EQ(viewer->CanSeeOther(target), orgBox ? c.orgBox : true);
            Leave(viewer);
            Leave(target);
        }
}

TEST_F(SightTest, ACapOfZeroOrBelowAdmitsEveryPlayer)
{
    for (int cap : {0, -1})
        for (bool set : {false, true})
        {
            SCOPED_TRACE(std::to_string(cap) + (set ? " set" : " org"));
            Procedure(set, true, cap);
            Player* viewer = AddPlayer(1, 10, 10);
            std::vector<Player*> others;
            for (int i = 0; i < 5; ++i)
                others.push_back(AddPlayer(10 + i, 11 + i, 10));
            GameNPC* wolf = AddNPC(10, 12);
            viewer->RefreshView();
            EXPECT_EQ(Seen(viewer).size(), 6u);
            EXPECT_EQ(viewer->GetSightPlayerCount(), 5);
            EXPECT_TRUE(viewer->CanSeeOther(wolf));
            Leave(viewer);
            for (Player* p : others)
                Leave(p);
            wolf->Clear();
        }
}

TEST_F(SightTest, ThePlayerCapFillsFromTheCentreOutward)
{
    for (bool set : {false, true})
    {
        SCOPED_TRACE(set ? "set" : "org");
        Procedure(set, true, 2);
        Player* viewer = AddPlayer(1, 10, 10);
        Player* centre = AddPlayer(2, 10, 10);
        // Two in one ring-2 cell: the lower unique ID wins.
        Player* first = AddPlayer(3, 12, 9);
        Player* second = AddPlayer(4, 12, 9);
        ASSERT_LT(first->GetUniqueID(), second->GetUniqueID());
        GameNPC* wolf = AddNPC(12, 12); // NPCs are not capped
        viewer->RefreshView();
        EXPECT_EQ(Seen(viewer), (std::set<int>{2, 3, wolf->GetID()}));
        EXPECT_EQ(viewer->GetSightPlayerCount(), 2);
        // Met first in ring order: (12, 9) comes before (11, 12) in ring 2.
        first->ChangePos(11, 12);
        viewer->RefreshView();
        EXPECT_EQ(Seen(viewer), (std::set<int>{2, 4, wolf->GetID()}));
        for (Player* p : {viewer, centre, first, second})
            Leave(p);
        wolf->Clear();
    }
}

TEST_F(SightTest, ViewerListsFollowThePlayersSightOneRefreshLate)
{
    Procedure(false, false);
    Player* player = AddPlayer(1, 10, 10);
    GameNPC* wolf = AddNPC(11, 10);
    player->RefreshView();
    ASSERT_EQ(wolf->GetAttentionCount(), 1);
    EXPECT_EQ(wolf->GetViewerList().GetAt(0), player);

    player->ChangePos(35, 35);
    player->RefreshView();
    EXPECT_FALSE(player->CanSeeOther(wolf));
    EXPECT_EQ(wolf->GetAttentionCount(), 1); // released with the list of the refresh before
    player->RefreshView();
    EXPECT_EQ(wolf->GetAttentionCount(), 0);

    // A player that leaves releases both lists.
    player->ChangePos(10, 10);
    player->RefreshView();
    player->ChangePos(35, 35);
    player->RefreshView();
    ASSERT_EQ(wolf->GetAttentionCount(), 1);
    Leave(player);
    EXPECT_EQ(wolf->GetAttentionCount(), 0);
}

TEST_F(SightTest, AppearAndDisappearFollowVisibility)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        m_Recorder.Reset();
        Player* viewer = AddPlayer(1, 10, 10);
        Player* other = AddPlayer(2, 11, 10);
        other->SetVisible(false);
        GameNPC* wolf = AddNPC(10, 11);
        viewer->RefreshView();
        // The invisible player is listed but not announced.
        EXPECT_TRUE(viewer->CanSeeOther(other));
        EXPECT_EQ(m_Recorder.Of("appear", 1), (Events{{"appear", 1, {wolf->GetID()}}}));

        m_Recorder.Reset();
        other->SetVisible(true);
        viewer->RefreshView();
        EXPECT_EQ(m_Recorder.Of("appear", 1), (Events{{"appear", 1, {2}}}));
        EXPECT_TRUE(m_Recorder.Of("disappear", 1).empty());

        m_Recorder.Reset();
        other->SetVisible(false);
        wolf->SetVisible(false);
        viewer->RefreshView();
        EXPECT_TRUE(m_Recorder.Of("appear", 1).empty());
        ASSERT_EQ(m_Recorder.Of("disappear", 1).size(), 1u);
        std::vector<int> gone = m_Recorder.Of("disappear", 1)[0].IDs;
        std::sort(gone.begin(), gone.end());
        std::vector<int> expected{2, wolf->GetID()};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(gone, expected);
        EXPECT_TRUE(viewer->CanSeeOther(other));
        EXPECT_FALSE(viewer->CanSeeOther(wolf));

        // Nothing changes: nothing is announced as come or gone.
        m_Recorder.Reset();
        viewer->RefreshView();
        EXPECT_TRUE(m_Recorder.Of("appear", 1).empty());
        EXPECT_TRUE(m_Recorder.Of("disappear", 1).empty());

        for (Player* p : {viewer, other})
            Leave(p);
        wolf->Clear();
    }
}

TEST_F(SightTest, ObjectsThatStayInSightAreAskedForTheirCourse)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        Player* viewer = AddPlayer(1, 10, 10);
        GameNPC* wolf = AddNPC(12, 10);
        viewer->RefreshView();
        m_Recorder.Reset();
        wolf->ChangePos(13, 10);
        viewer->RefreshView();
        EXPECT_EQ(m_Recorder.Of("update", 1), (Events{{"update", 1, {wolf->GetID()}}}));
        EXPECT_TRUE(m_Recorder.Of("appear", 1).empty());
        Leave(viewer);
        wolf->Clear();
    }
}

// The set procedure handles what stayed in sight, then what came into sight,
// then what left, each in unique-ID order; the disappear list holds the players
// that turned invisible before the objects that left.
TEST_F(SightTest, TheSetProcedureAnnouncesStaysThenAppearsThenDisappears)
{
    for (bool spiral : {false, true})
    {
        SCOPED_TRACE(spiral ? "spiral" : "box");
        Procedure(true, spiral);
        Player* viewer = AddPlayer(1, 10, 10);
        Player* leaves = AddPlayer(2, 11, 10);
        GameNPC* comes = AddNPC(35, 30);
        GameNPC* stays = AddNPC(12, 10);
        Player* hides = AddPlayer(3, 13, 10);
        ASSERT_LT(leaves->GetUniqueID(), comes->GetUniqueID());
        ASSERT_LT(comes->GetUniqueID(), stays->GetUniqueID());
        ASSERT_LT(stays->GetUniqueID(), hides->GetUniqueID());
        viewer->RefreshView();

        leaves->ChangePos(35, 35);
        comes->ChangePos(10, 12);
        stays->ChangePos(12, 11);
        hides->SetVisible(false);
        m_Recorder.Reset();
        viewer->RefreshView();
        EXPECT_EQ(m_Recorder.Events, (Events{{"update", 1, {stays->GetID()}},
                                             {"appear", 1, {comes->GetID()}},
                                             {"disappear", 1, {3, 2}}}));
        for (Player* p : {viewer, leaves, hides})
            Leave(p);
        comes->Clear();
        stays->Clear();
    }
}

// The set procedure orders the lists apart: the current list keeps the order
// of collection, so the spiral lists the nearest objects first.
TEST_F(SightTest, TheSetProcedureLeavesTheCurrentListInCollectionOrder)
{
    Procedure(true, true);
    Player* viewer = AddPlayer(1, 10, 10);
    GameNPC* far = AddNPC(14, 10);
    GameNPC* near = AddNPC(11, 10);
    for (int refresh = 0; refresh < 2; ++refresh)
    {
        viewer->RefreshView();
        ASSERT_EQ(viewer->GetInSightObjCount(), 2);
        EXPECT_EQ(viewer->GetInSightObjByIndex(0), near);
        EXPECT_EQ(viewer->GetInSightObjByIndex(1), far);
    }
}

TEST_F(SightTest, AReusedObjectIsAnotherObjectToEverySightList)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        Player* viewer = AddPlayer(1, 10, 10);
        GameNPC* wolf = AddNPC(11, 10);
        viewer->RefreshView();
        ASSERT_EQ(viewer->GetInSightObjByIndex(0), wolf);
        const int oldID = wolf->GetID();
        const DWORD oldUID = wolf->GetUniqueID();

        // The NPC manager empties the object and hands it out again.
        wolf->Clear();
        EXPECT_NE(wolf->GetUniqueID(), oldUID);
        EXPECT_EQ(viewer->GetInSightObjByIndex(0), nullptr);
        wolf->SetID(oldID + 100);
        wolf->SetNPCTypeID(1002);
        wolf->SetHP(50, 0, false);
        wolf->SetVisible(true);
        wolf->ChangePos(11, 10);

        m_Recorder.Reset();
        viewer->RefreshView();
        EXPECT_EQ(m_Recorder.Of("disappear", 1), (Events{{"disappear", 1, {oldID}}}));
        EXPECT_EQ(m_Recorder.Of("appear", 1), (Events{{"appear", 1, {oldID + 100}}}));
        Leave(viewer);
        wolf->Clear();
    }
}

namespace
{
// What a viewer's client shows after the events: an appear shows the object
// of its ID, a disappear takes those of its IDs away.
std::set<int> Shown(const Events& events, int viewer)
{
    std::set<int> shown;
    for (const SightRecorder::Event& e : events)
    {
        if (e.Viewer != viewer)
            continue;
        for (int id : e.IDs)
        {
            if (e.Kind == "appear")
                shown.insert(id);
            else if (e.Kind == "disappear")
                shown.erase(id);
        }
    }
    return shown;
}

// The position of the first event of that kind for the viewer that names the
// ID, and how many such events there are.
std::pair<size_t, int> FindEvent(const Events& events, const std::string& kind, int viewer, int id)
{
    std::pair<size_t, int> found{events.size(), 0};
    for (size_t i = 0; i < events.size(); ++i)
    {
        const SightRecorder::Event& e = events[i];
        if (e.Kind != kind || e.Viewer != viewer || std::find(e.IDs.begin(), e.IDs.end(), id) == e.IDs.end())
            continue;
        if (found.second++ == 0)
            found.first = i;
    }
    return found;
}
} // namespace

// Objects that come into sight under the ID of one that left in the same
// refresh (the same player ID logged in again on another slot, an NPC object
// reused, a map item made anew): the client is told once that the old one
// left, before the new one appears, and ends the refresh showing what the
// viewer sees.
TEST_F(SightTest, AnArrivalUnderTheIDOfOneThatLeftIsShownAfterTheLeaving)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        m_Recorder.Reset();
        Player* viewer = AddPlayer(1, 10, 10);
        Player* first = AddPlayer(2, 11, 10);
        GameNPC* wolf = AddNPC(10, 12);
        // An ID apart from the players', for the client model below.
        wolf->SetID(700);
        const int wolfID = wolf->GetID();
        std::unique_ptr<TestObj> item = AddItem(600, 12, 12);
        ASSERT_EQ(std::set<int>({1, 2, 600, wolfID}).size(), 4u) << "the client model keeps the IDs apart";
        viewer->RefreshView();
        ASSERT_EQ(Shown(m_Recorder.Events, 1), (std::set<int>{2, wolfID, 600}));

        Leave(first);
        Player* second = AddPlayer(2, 12, 10);
        ASSERT_NE(second, first) << "another slot";
        wolf->Clear();
        wolf->SetID(wolfID);
        wolf->SetNPCTypeID(1002);
        wolf->SetHP(50, 0, false);
        wolf->SetVisible(true);
        wolf->ChangePos(11, 11);
        item.reset();
        std::unique_ptr<TestObj> again = AddItem(600, 13, 12);
        const size_t before = m_Recorder.Events.size();
        viewer->RefreshView();

        EXPECT_EQ(Shown(m_Recorder.Events, 1), Seen(viewer));
        EXPECT_EQ(Shown(m_Recorder.Events, 1), (std::set<int>{2, wolfID, 600}));
        const Events refresh(m_Recorder.Events.begin() + long(before), m_Recorder.Events.end());
        for (int id : {2, wolfID, 600})
        {
            const auto gone = FindEvent(refresh, "disappear", 1, id);
            const auto came = FindEvent(refresh, "appear", 1, id);
            EXPECT_EQ(gone.second, 1) << id;
            EXPECT_EQ(came.second, 1) << id;
            EXPECT_LT(gone.first, came.first) << id;
        }

        // The next refresh has nothing to tell.
        m_Recorder.Reset();
        viewer->RefreshView();
        EXPECT_TRUE(m_Recorder.Of("appear", 1).empty());
        EXPECT_TRUE(m_Recorder.Of("disappear", 1).empty());
        for (Player* p : {viewer, second})
            Leave(p);
        wolf->Clear();
    }
}

TEST_F(SightTest, NoSightListReachesADestroyedObject)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        Player* viewer = AddPlayer(1, 10, 10);
        auto npc = std::make_unique<TestObj>(m_World, gotNPC);
        npc->SetID(555);
        npc->SetVisible(true);
        npc->ChangePos(11, 10);
        // An ally far off, not seen itself, around which the set procedure looks.
        auto ally = std::make_unique<TestObj>(m_World, gotNPC);
        ally->ChangePos(30, 30);
        viewer->AddAllianceSight(ally.get());
        viewer->RefreshView();
        viewer->RefreshView(); // now in both lists
        ASSERT_TRUE(viewer->CanSeeOther(npc.get()));
        npc->AddViewer(viewer);

        // Destroyed while every list still holds it; only the sanitizers and
        // these answers can tell whether anything reads it afterwards.
        npc.reset();
        ally.reset();
        EXPECT_EQ(viewer->GetInSightObjByIndex(0), nullptr);
        EXPECT_EQ(viewer->GetAllianceSightAt(0), nullptr);
        m_Recorder.Reset();
        viewer->RefreshView();
        EXPECT_EQ(m_Recorder.Of("disappear", 1), (Events{{"disappear", 1, {555}}}));
        viewer->RefreshView();
        viewer->SetSight(0);
        Leave(viewer);
    }
}

TEST_F(SightTest, BlindPlayersTellTheirClientEverythingIsGone)
{
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 10, 10);
    Player* hidden = AddPlayer(2, 11, 10);
    hidden->SetVisible(false);
    GameNPC* wolf = AddNPC(12, 10);
    viewer->RefreshView();
    m_Recorder.Reset();
    viewer->SetSight(0);
    EXPECT_EQ(m_Recorder.Events, (Events{{"disappear", 1, {wolf->GetID()}}}));
    EXPECT_TRUE(viewer->GetIsBlind());
    EXPECT_EQ(viewer->GetInSightObjCount(), 0);
    EXPECT_EQ(wolf->GetAttentionCount(), 0);
    m_Recorder.Reset();
    viewer->RefreshView();
    EXPECT_EQ(viewer->GetInSightObjCount(), 0);
    EXPECT_TRUE(m_Recorder.Events.empty());
    viewer->SetSight(16);
    viewer->RefreshView();
    EXPECT_TRUE(viewer->CanSeeOther(wolf));
}

TEST_F(SightTest, ARefreshOfAnObjectThatIsNotReadyChangesNothing)
{
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 10, 10);
    GameNPC* wolf = AddNPC(12, 10);
    viewer->RefreshView();
    viewer->SetViewReady(false);
    wolf->ChangePos(30, 30);
    viewer->RefreshView();
    EXPECT_TRUE(viewer->CanSeeOther(wolf));
    // The player's next change of position makes it ready again.
    viewer->ChangePos(29, 30);
    EXPECT_TRUE(viewer->GetViewReady());
}

TEST_F(SightTest, AViewerOffTheMapLooksFromTheNearestEdge)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        // A viewer whose position lies beyond the east edge (it stands in no cell).
        TestObj viewer(m_World, gotNPC);
        viewer.SetSightType(0);
        viewer.X = 150;
        viewer.Y = 20;
        ASSERT_EQ(viewer.ClampPosX(viewer.X), 39);
        GameNPC* edge = AddNPC(38, 20);
        GameNPC* inland = AddNPC(10, 20);
        viewer.SetSight(3);
        viewer.RefreshView();
        EXPECT_TRUE(viewer.CanSeeOther(edge));
        EXPECT_FALSE(viewer.CanSeeOther(inland));
        edge->Clear();
        inland->Clear();
    }
}

TEST_F(SightTest, ARebornNPCJoinsThePlayersAroundItWithoutARecord)
{
    Procedure(false, true, 1);
    Player* a = AddPlayer(1, 10, 10);
    Player* b = AddPlayer(2, 11, 10);
    Player* far = AddPlayer(3, 35, 35);
    a->RefreshView(); // a's cap of 1 is taken by b
    ASSERT_EQ(a->GetSightPlayerCount(), 1);
    GameNPC* wolf = AddNPC(12, 12);
    m_Recorder.Reset();
    wolf->RefreshView_NPCReborn();
    EXPECT_TRUE(a->CanSeeOther(wolf));
    EXPECT_TRUE(b->CanSeeOther(wolf));
    EXPECT_FALSE(far->CanSeeOther(wolf));
    EXPECT_EQ(wolf->GetAttentionCount(), 2);
    EXPECT_EQ(a->GetSightPlayerCount(), 1);
    EXPECT_TRUE(m_Recorder.Events.empty());
    // Twice changes nothing.
    wolf->RefreshView_NPCReborn();
    EXPECT_EQ(a->GetInSightObjCount(), 2);
}

TEST_F(SightTest, TheSettingsAreReadAtEveryRefresh)
{
    Player* viewer = AddPlayer(1, 5, 5);
    Player* scout = AddPlayer(2, 35, 35);
    GameNPC* wolf = AddNPC(34, 34);
    viewer->AddAllianceSight(scout);
    Procedure(false, false);
    viewer->RefreshView();
    EXPECT_FALSE(viewer->CanSeeOther(wolf));
    // The set procedure also sees around the viewer's allies.
    Procedure(true, false);
    viewer->RefreshView();
    EXPECT_TRUE(viewer->CanSeeOther(wolf));
    EXPECT_TRUE(viewer->CanSeeOther(scout));
    // An ally whose area overlaps the viewer's adds nothing twice.
    scout->ChangePos(6, 6);
    viewer->RefreshView();
    std::set<DWORD> unique;
    for (int i = 0; i < viewer->GetInSightObjCount(); ++i)
        unique.insert(viewer->GetCurSight().GetAt(i)->GetUniqueID());
    EXPECT_EQ(int(unique.size()), viewer->GetInSightObjCount());
}

// A refresh reads the keys its way of refreshing uses, each time: a table
// that lacks one is told about in the log at every refresh that needs it, and
// only then.
TEST_F(SightTest, ARefreshReadsOnlyTheKeysItUses)
{
    Player* viewer = AddPlayer(1, 10, 10);
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> table;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"box without a cap", {{"cbNewViewRefresh", "0"}, {"chkSpreadView", "0"}, {"chkVisionFix", "0"}}, {}},
        {"set box without a cap", {{"cbNewViewRefresh", "1"}, {"chkSpreadView", "0"}, {"chkVisionFix", "0"}}, {}},
        {"spiral without a cap",
         {{"cbNewViewRefresh", "0"}, {"chkSpreadView", "1"}, {"chkVisionFix", "0"}},
         {"key = edtViewListMax"}},
        {"an empty table, box",
         {},
         {"key = cbNewViewRefresh", "key = chkSpreadView", "key = chkVisionFix"}},
    };
    for (const Case& c : cases)
    {
        Settings(c.table);
        LogCapture log;
        viewer->RefreshView();
        viewer->RefreshView();
        EXPECT_EQ(log.Count("can not find con"), int(2 * c.missing.size())) << c.name;
        for (const std::string& key : c.missing)
            EXPECT_EQ(log.Count(key), 2) << c.name << ": " << key;
    }
}

// A zone whose first cell is not valid lists nobody: the box does not find the
// objects in its other cells, the spiral, which walks the cells, does.
TEST_F(SightTest, ObjectsInAZoneThatDoesNotExistAreFoundByTheSpiralOnly)
{
    m_Cells.SetInvalid(8, 8);
    GameNPC* wolf = AddNPC(9, 9);
    ASSERT_EQ(wolf->GetCurZone(), nullptr);
    ASSERT_NE(wolf->GetCurCell(), nullptr);
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        Player* viewer = AddPlayer(1, 10, 10);
        viewer->RefreshView();
        EXPECT_EQ(viewer->CanSeeOther(wolf), way.spiral);
        Leave(viewer);
    }
}

TEST_F(SightTest, TheBoxTakesWholeZonesUnlessTheVisionFixCuts)
{
    for (bool fix : {false, true})
    {
        SCOPED_TRACE(fix ? "vision fix" : "no fix");
        Procedure(false, false, 0, fix);
        Player* viewer = AddPlayer(1, 16, 16);
        viewer->SetSight(2);
        Player* beyond = AddPlayer(2, 19, 16); // 3 cells off, inside zone 4
        viewer->RefreshView();
        EXPECT_EQ(viewer->CanSeeOther(beyond), !fix);
        Procedure(false, true, 0, fix); // the spiral keeps to the square
        viewer->RefreshView();
        EXPECT_FALSE(viewer->CanSeeOther(beyond));
        Leave(viewer);
        Leave(beyond);
    }
}

TEST_F(SightTest, NotifyAllReachesThoseThatSee)
{
    Procedure(false, false);
    Player* a = AddPlayer(1, 10, 10);
    Player* b = AddPlayer(2, 11, 10);
    Player* c = AddPlayer(3, 12, 10);
    Player* loading = AddPlayer(4, 10, 11);
    loading->SetMapLoadOK(false);
    Player* other = AddPlayer(5, 10, 12);
    GameNPC* wolf = AddNPC(11, 11);
    for (Player* p : {a, b, c, loading, other})
        p->RefreshView();
    // Levels set after the refresh: the org box would not list across them.
    other->SetSightLevel(2);
    a->SetSightLevel(3);
    wolf->SetSightLevel(3);

    m_Recorder.Reset();
    EXPECT_EQ(wolf->NotifyAll("hi", 2, false, 0), 5);
    std::set<int> reached;
    for (const auto& packet : m_Recorder.Packets)
    {
        reached.insert(packet.Player);
        EXPECT_EQ(packet.Bytes, "hi");
        EXPECT_EQ(packet.Destination, 1);
    }
    // a shares the level; b, c and loading have level 0 (not 1), other has 2.
    EXPECT_EQ(reached, (std::set<int>{1}));

    wolf->SetSightLevel(1);
    m_Recorder.Reset();
    wolf->NotifyAll("hi", 2, false, 0);
    reached.clear();
    for (const auto& packet : m_Recorder.Packets)
        reached.insert(packet.Player);
    // Every viewer whose client has loaded the map.
    EXPECT_EQ(reached, (std::set<int>{1, 2, 3, 5}));

    // The viewers are reached in the order of their IDs, whatever the order
    // in which they registered.
    {
        GameNPC* boar = AddNPC(30, 30);
        for (int id : {70, 50, 30, 10, 60, 40, 20})
            boar->AddViewer(AddPlayer(id, 31, 31));
        m_Recorder.Reset();
        boar->NotifyAll("o", 1, false, 0);
        std::vector<int> order;
        for (const auto& packet : m_Recorder.Packets)
            order.push_back(packet.Player);
        EXPECT_EQ(order, (std::vector<int>{10, 20, 30, 40, 50, 60, 70}));
    }

    // A blind viewer gets nothing (here one still registered by hand).
    b->SetSight(0);
    wolf->AddViewer(b);
    m_Recorder.Reset();
    wolf->NotifyAll("hi", 2, false, 0);
    reached.clear();
    for (const auto& packet : m_Recorder.Packets)
        reached.insert(packet.Player);
    EXPECT_EQ(reached, (std::set<int>{1, 3, 5}));
    b->SetSight(16);
    b->RefreshView();

    // A player reaches the players of its own sight; a limit ends the walk
    // once limit + 1 of them have the bytes.
    c->SetSightLevel(1);
    m_Recorder.Reset();
    c->NotifyAll("x", 1, true, 0);
    reached.clear();
    for (const auto& packet : m_Recorder.Packets)
        reached.insert(packet.Player);
    EXPECT_EQ(reached, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(std::count_if(m_Recorder.Packets.begin(), m_Recorder.Packets.end(),
                            [](const SightRecorder::Packet& p) { return p.Player == 3; }),
              1);
    m_Recorder.Reset();
    c->NotifyAll("x", 1, false, 2);
    EXPECT_EQ(m_Recorder.Packets.size(), 3u);
}

// The viewer lists must hold exactly what the rules say after every refresh:
// a refresh releases the player from the objects of the list it empties (the
// list of two refreshes before) and registers it with every non-player object
// of its new list; an object's own emptying and a removal from outside take
// registrations away. A model of those rules is checked against the lists
// while players and NPCs wander, frame after frame, in every way of refreshing.
TEST_F(SightTest, ViewerListsKeepToTheRulesWhileEveryoneWanders)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        std::mt19937 random(5);
        std::vector<Player*> players;
        std::vector<GameNPC*> npcs;
        for (int i = 0; i < 6; ++i)
            players.push_back(AddPlayer(100 + i, int(random() % 40), int(random() % 40)));
        for (int i = 0; i < 12; ++i)
            npcs.push_back(AddNPC(int(random() % 40), int(random() % 40)));
        for (Player* p : players)
            p->SetSight(8);
        // What the rules say: for each NPC, the IDs of the players registered.
        std::map<GameNPC*, std::set<int>> expected;
        auto nonPlayers = [](SightList& list) {
            std::set<GameObj*> objs;
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetAt(i)->ObjType != gotPlayer)
                    objs.insert(list.GetAt(i)->GetObj());
            return objs;
        };
        for (int frame = 0; frame < 60; ++frame)
        {
            for (GameObj* obj : std::vector<GameObj*>(players.begin(), players.end()))
                obj->ChangePos(std::clamp(obj->GetPosX() + int(random() % 7) - 3, 0, 39),
                               std::clamp(obj->GetPosY() + int(random() % 7) - 3, 0, 39));
            for (GameNPC* npc : npcs)
                npc->ChangePos(std::clamp(npc->GetPosX() + int(random() % 5) - 2, 0, 39),
                               std::clamp(npc->GetPosY() + int(random() % 5) - 2, 0, 39));
            for (Player* p : players)
            {
                // The list the refresh empties is the one of two refreshes before.
                const std::set<GameObj*> emptied = nonPlayers(p->GetLastSight());
                p->RefreshView();
                for (GameObj* obj : emptied)
                    for (GameNPC* npc : npcs)
                        if (npc == obj)
                            expected[npc].erase(p->GetID());
                for (GameObj* obj : nonPlayers(p->GetCurSight()))
                    for (GameNPC* npc : npcs)
                        if (npc == obj)
                            expected[npc].insert(p->GetID());
            }
            // Now and then an NPC empties its viewer list (it disappears), or a
            // registration is taken from outside.
            GameNPC* npc = npcs[random() % npcs.size()];
            if (frame % 7 == 3)
            {
                npc->GetViewerList().Clear();
                expected[npc].clear();
            }
            if (frame % 5 == 1)
            {
                Player* p = players[random() % players.size()];
                npc->DeleteViewer(p);
                expected[npc].erase(p->GetID());
            }
            for (GameNPC* n : npcs)
            {
                std::set<int> actual;
                for (int i = 0; i < n->GetAttentionCount(); ++i)
                    actual.insert(n->GetViewerList().GetAt(i)->GetID());
                ASSERT_EQ(actual, expected[n]) << "frame " << frame << " NPC " << n->GetID();
            }
        }
        for (Player* p : players)
            Leave(p);
        for (GameNPC* n : npcs)
            n->Clear();
    }
}

// Once a refresh has ended, a player's long list of the refresh before holds
// only the non-player objects it saw (their registrations are released from
// it later), and another viewer's holds nothing; the list just built is
// whole.
TEST_F(SightTest, TheListBeforeKeepsOnlyWhatIsReadOfItAgain)
{
    for (const Way& way : kWays)
    {
        SCOPED_TRACE(way.name);
        Procedure(way.set, way.spiral);
        Player* viewer = AddPlayer(1, 20, 20);
        viewer->SetSight(8);
        std::vector<Player*> others;
        for (int i = 0; i < 80; ++i)
            others.push_back(AddPlayer(10 + i, 16 + i % 10, 16 + i / 10));
        GameNPC* npc = AddNPC(22, 20);
        GameNPC* wolf = AddNPC(20, 22); // an NPC viewer: it sees the players
        const auto uids = [](SightList& list) {
            std::set<DWORD> seen;
            for (int i = 0; i < list.GetCount(); ++i)
                seen.insert(list.GetAt(i)->GetUniqueID());
            return seen;
        };
        for (int refresh = 0; refresh < 3; ++refresh)
        {
            const std::set<DWORD> built = uids(viewer->GetCurSight());
            viewer->RefreshView();
            wolf->RefreshView();
            ASSERT_GT(viewer->GetCurSight().GetCount(), 64) << refresh;
            EXPECT_TRUE(viewer->GetCurSight().Contains(npc->GetUniqueID()));
            std::set<DWORD> expected;
            for (GameObj* obj : {static_cast<GameObj*>(npc), static_cast<GameObj*>(wolf)})
                if (built.count(obj->GetUniqueID()))
                    expected.insert(obj->GetUniqueID());
            EXPECT_EQ(uids(viewer->GetLastSight()), expected) << refresh;
            ASSERT_GT(wolf->GetCurSight().GetCount(), 64) << refresh;
            EXPECT_EQ(wolf->GetLastSight().GetCount(), 0);
            EXPECT_EQ(wolf->GetLastSight().GetRoom(), 0u);
        }
        Leave(viewer);
        for (Player* p : others)
            Leave(p);
        npc->Clear();
        wolf->Clear();
    }
}

namespace
{
// A profile tree as text: each step's name, then its children in brackets.
std::string Tree(const CProfileNode* node)
{
    std::string text = node->GetName();
    if (node->GetChildCount() == 0)
        return text;
    text += "[";
    for (int i = 0; i < node->GetChildCount(); ++i)
        text += (i ? " " : "") + Tree(node->GetChildAt(i));
    return text + "]";
}

// Runs work on a thread of its own with profiling on, and gives back that
// thread's profile tree below its root.
template <class Work>
std::string ProfileOf(Work work)
{
    DWORD tid = 0;
    SetProfileEnabled(true);
    std::thread t([&] {
        tid = CProfile::CurrentThreadID();
        work();
    });
    t.join();
    SetProfileEnabled(false);
    CProfile* profile = CProfile::GetInstance();
    std::lock_guard<std::recursive_mutex> lock(profile->GetLock());
    for (int i = 0; i < profile->GetManagerCount(); ++i)
        if (CProfileManager* m = profile->GetManagerAt(i); m && m->GetThreadID() == tid)
            return Tree(m->GetRoot());
    return "";
}
} // namespace

TEST_F(SightTest, ProfilerBracketsEncloseTheStepsOfTheirNames)
{
    Player* viewer = AddPlayer(1, 10, 10);
    AddNPC(11, 10);
    AddPlayer(2, 12, 10);
    struct Case
    {
        bool set, spiral;
        const char* tree;
    };
    const Case cases[] = {
        {false, false,
         "root[GameObj::RefreshView_org()[GameObj::CheckAddObjToSight() GameObj::ClearSight() "
         "GameObj::NotifyObjState GameObj::SendSeeOther()]]"},
        {false, true,
         "root[GameObj::RefreshView_org()[GameObj::ClearSight() GameObj::NotifyObjState "
         "GameObj::Spread_RefreshObjViewEx()[GameObj::SpreadViewAddObj()[GameObj::Spread_CheckAddObjToSight()] "
         "GameObj::ViewDiff_AppearProc()]]]"},
        {true, false, "root[GameObj::RefreshView_set()]"},
        {true, true, "root[GameObj::RefreshView_set()]"},
    };
    for (const Case& c : cases)
    {
        Procedure(c.set, c.spiral);
        EXPECT_EQ(ProfileOf([&] { viewer->RefreshView(); }), c.tree) << c.set << c.spiral;
    }
    GameNPC* reborn = AddNPC(10, 11);
    EXPECT_EQ(ProfileOf([&] { reborn->RefreshView_NPCReborn(); }), "root[GameObj::RefreshView_NPCReborn()]");
}
