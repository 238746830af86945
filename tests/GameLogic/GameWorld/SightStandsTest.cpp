// A player's whole box refresh is not run again while what its last one stood
// on stands: the same candidates around it, whatever zones they walked to, no
// change of what admission reads, its list as it left it. Every change that
// could make a refresh build another list or announce anything runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ReferenceSightCollect.h"
#include "SightWorld.h"
#include "GameLogic/GameWorld/Sight/SightRefresh.h"
#include "tests/common/ByteBuilder.h"

namespace
{
using Events = std::vector<SightRecorder::Event>;

// A recorder that, as the process's announcer does while no script runs,
// lets the refresh trust its entries, and records an announced course in the
// entry as that announcer does.
class TrustingRecorder : public SightRecorder
{
public:
    bool EntriesHoldSince(unsigned /*mark*/) const override { return true; }
    void UpdateSightObjState(GameObj& viewer, tagInSightObj& entry) override
    {
        SightRecorder::UpdateSightObjState(viewer, entry);
        if (GameObj* seen = entry.GetObj())
        {
            entry.DestPosX = WORD(seen->GetDestPosX());
            entry.DestPosY = WORD(seen->GetDestPosY());
        }
    }
};

class SightStandsTest : public SightWorld
{
protected:
    // A map large enough that a box of sight 16 covers part of it.
    SightStandsTest() : SightWorld(100, 100) {}

    std::set<DWORD> Listed(GameObj* viewer)
    {
        std::set<DWORD> ids;
        for (int i = 0; i < viewer->GetCurSight().GetCount(); ++i)
            ids.insert(viewer->GetCurSight().GetAt(i)->GetUniqueID());
        return ids;
    }

    // Players who stand still in a block around (x, y): a neighbourhood
    // stands only where a walk gathers as many as a crowd.
    void AddBystanders(int firstID, int x, int y)
    {
        for (int i = 0; i < 70; ++i)
            AddPlayer(firstID + i, x - 5 + i % 10, y - 4 + i / 10);
    }

    // Refreshes the viewer; whether the refresh stood.
    bool Refresh(Player* viewer)
    {
        const uint64_t before = SightRefresh::GetStoodRefreshes();
        viewer->RefreshView();
        return SightRefresh::GetStoodRefreshes() != before;
    }
};
} // namespace

TEST_F(SightStandsTest, ACrowdWalkingAboutAmongItselfIsNotCollectedAgain)
{
    TrustingRecorder recorder;
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 50, 50);
    std::vector<Player*> crowd;
    for (int i = 0; i < 6; ++i)
        crowd.push_back(AddPlayer(10 + i, 44 + 2 * i, 45 + i));
    // A few around it: each refresh is run.
    EXPECT_FALSE(Refresh(viewer));
    EXPECT_FALSE(Refresh(viewer));
    ASSERT_EQ(recorder.Of("appear", 1).size(), crowd.size());
    AddBystanders(100, 50, 50);
    EXPECT_FALSE(Refresh(viewer));
    const std::set<DWORD> listed = Listed(viewer);
    ASSERT_EQ(listed.size(), crowd.size() + 70);

    // Each walks into another zone of the box: the grids list them anew, the
    // walk gathers the same objects.
    for (int step = 0; step < 3; ++step)
    {
        for (size_t i = 0; i < crowd.size(); ++i)
            crowd[i]->ChangePos(40 + int(i) * 3 + step * 5, 56 - int(i) * 2 - step * 4);
        recorder.Reset();
        EXPECT_TRUE(Refresh(viewer)) << step;
        EXPECT_TRUE(recorder.Events.empty()) << step;
        EXPECT_EQ(Listed(viewer), listed) << step;
    }
}

TEST_F(SightStandsTest, EveryChangeThatARefreshWouldSeeRunsIt)
{
    TrustingRecorder recorder;
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 50, 50);
    Player* a = AddPlayer(2, 46, 46);
    Player* b = AddPlayer(3, 54, 53);
    AddBystanders(100, 50, 50);
    GameNPC* wolf = nullptr;
    // Each change, and what the refresh that runs after it announces.
    struct Case
    {
        const char* name;
        std::function<void()> change;
        Events announced;
    };
    const std::vector<Case> cases = {
        {"a newcomer", [&] { AddPlayer(4, 52, 47); }, {{"appear", 1, {4}}}},
        {"one walks out of the box", [&] { b->ChangePos(90, 90); }, {{"disappear", 1, {3}}}},
        {"one walks back in", [&] { b->ChangePos(54, 53); }, {{"appear", 1, {3}}}},
        {"one turns invisible", [&] { a->SetVisible(false); }, {{"disappear", 1, {2}}}},
        {"and visible again", [&] { a->SetVisible(true); }, {{"appear", 1, {2}}}},
        {"the viewer's sight level", [&] { viewer->SetSightLevel(1); }, {}},
        {"the viewer walks into another box", [&] { viewer->ChangePos(47, 47); }, {}},
        {"its list loses an entry from outside", [&] { viewer->DeleteFromSight(a); }, {{"appear", 1, {2}}}},
        {"a player of the crowd far away leaves the map", [&] { Leave(AddPlayer(5, 95, 5)); }, {}},
        {"an NPC comes", [&] { wolf = AddNPC(48, 49); }, {}},
    };
    EXPECT_FALSE(Refresh(viewer));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        recorder.Reset();
        EXPECT_FALSE(Refresh(viewer));
        Events announced = recorder.Events;
        if (wolf)
            std::erase_if(announced, [&](const SightRecorder::Event& e) { return e.IDs == std::vector<int>{wolf->GetID()}; });
        EXPECT_EQ(announced, c.announced);
    }
    // With an NPC in sight the refresh stands as well, and still does what
    // the refresh would: it tells the client of the NPC's new course, and
    // registers the viewer again where its registration was taken.
    ASSERT_NE(viewer->GetCurSight().Find(wolf->GetUniqueID()), nullptr);
    recorder.Reset();
    EXPECT_TRUE(Refresh(viewer));
    EXPECT_TRUE(recorder.Events.empty());
    wolf->SetDestPos(52, 52);
    a->ChangePos(45, 47);
    EXPECT_TRUE(Refresh(viewer));
    EXPECT_EQ(recorder.Events, (Events{{"update", 1, {wolf->GetID()}}}));
    wolf->DeleteViewer(viewer);
    ASSERT_EQ(wolf->GetViewerList().Find(DWORD(viewer->GetID())), nullptr);
    EXPECT_TRUE(Refresh(viewer));
    EXPECT_EQ(wolf->GetViewerList().Find(DWORD(viewer->GetID())), viewer);
}

// A crowd of 80 players walking about at random, some stepping away and back,
// some turning invisible and visible again, some leaving and others coming,
// and NPCs among them changing course: after every refresh, run or not, each
// list holds what a collection that asks the objects themselves holds, what
// the client was told of each player's visibility and each NPC's course is
// so, the viewer is registered with each NPC it sees, and a refresh that did
// not run announced nothing but courses.
TEST_F(SightStandsTest, ListsHoldWhatTheWorldShowsWhetherOrNotTheRefreshRan)
{
    TrustingRecorder recorder;
    Procedure(false, false);
    std::mt19937 random(20261216u);
    auto rand = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<Player*> players;
    int nextID = 1;
    for (int i = 0; i < 80; ++i)
        players.push_back(AddPlayer(nextID++, 45 + rand(10), 45 + rand(10)));
    // A few NPCs among them that change course now and then.
    std::vector<GameNPC*> npcs;
    for (int i = 0; i < 4; ++i)
        npcs.push_back(AddNPC(45 + rand(10), 45 + rand(10)));
    uint64_t stood = 0;
    for (int step = 0; step < 80; ++step)
    {
        if (step % 3 == 0)
            npcs[size_t(rand(int(npcs.size())))]->SetDestPos(45 + rand(10), 45 + rand(10));
        // Mostly steps inside the crowd's square; now and then something
        // that admission reads. Who turned invisible turns visible again.
        for (Player* p : players)
            if (!p->IsEmpty() && !p->GetVisible())
                p->SetVisible(true);
        for (int k = 0; k < 3; ++k)
        {
            Player*& p = players[size_t(rand(int(players.size())))];
            switch (rand(step % 4 == 0 ? 8 : 40))
            {
            case 0:
                p->SetVisible(false);
                break;
            case 1:
                Leave(p);
                p = AddPlayer(nextID++, 45 + rand(10), 45 + rand(10));
                break;
            case 2:
                p->ChangePos(rand(100), rand(100));
                break;
            default:
                p->ChangePos(45 + rand(10), 45 + rand(10));
                break;
            }
        }
        for (Player* viewer : players)
        {
            if (viewer->IsEmpty())
                continue;
            SCOPED_TRACE(testing::Message() << "step " << step << ", viewer " << viewer->GetID());
            recorder.Reset();
            const bool ran = !Refresh(viewer);
            stood += ran ? 0 : 1;
            if (!ran)
            {
                for (const SightRecorder::Event& e : recorder.Events)
                    EXPECT_EQ(e.Kind, "update");
            }
            std::set<DWORD> expected;
            for (const ReferenceSight::Entry& e : ReferenceSight::Collector(viewer, {}).Run())
                expected.insert(e.UniqueID);
            ASSERT_EQ(Listed(viewer), expected);
            // What the client was told of each player's visibility holds.
            for (int i = 0; i < viewer->GetCurSight().GetCount(); ++i)
                if (const tagInSightObj* entry = viewer->GetCurSight().GetAt(i); GameObj* seen = entry->GetObj())
                {
                    if (entry->ObjType == gotPlayer)
                    {
                        ASSERT_EQ(entry->Visible != 0, seen->GetVisible()) << seen->GetID();
                    }
                    // Registered with every NPC it sees, told its course.
                    if (entry->ObjType != gotPlayer)
                    {
                        ASSERT_EQ(seen->GetViewerList().Find(DWORD(viewer->GetID())), viewer) << seen->GetID();
                        ASSERT_EQ(entry->DestPosX, seen->GetDestPosX());
                        ASSERT_EQ(entry->DestPosY, seen->GetDestPosY());
                    }
                }
        }
    }
    // Most steps leave a viewer's neighbourhood as it stood.
    EXPECT_GT(stood, 2500u);
}

// A player among a crowd that stands still, so that its refreshes stand, or
// alone, so that each runs: its registration with what left its sight lasts
// one refresh past the one that told its client the object left, whether the
// refreshes after that one stand or run.
namespace
{
struct Leaving
{
    const char* Name;
    void (*Leave)(Player* viewer, GameNPC* wolf);
};
const Leaving kLeavings[] = {
    {"the wolf walks away", [](Player*, GameNPC* wolf) { wolf->ChangePos(90, 90); }},
    {"the wolf turns invisible", [](Player*, GameNPC* wolf) { wolf->SetVisible(false); }},
    {"the wolf dies", [](Player*, GameNPC* wolf) { wolf->SetHP(0, 0, false); }},
    {"the player walks to another crowd", [](Player* viewer, GameNPC*) { viewer->ChangePos(14, 14); }},
};

std::string TestName(std::string name)
{
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Helpers of the cases below; Crowd: whether the player stands among one.
class SightStandsRelease : public SightStandsTest
{
protected:
    virtual bool Crowd() const = 0;
    // The crowd the player stands in, and another far from it.
    void AddCrowds()
    {
        if (!Crowd())
            return;
        AddBystanders(100, 50, 50);
        AddBystanders(200, 14, 14);
    }
    static bool Registered(Player* viewer, GameNPC* npc)
    {
        return npc->GetViewerList().Find(DWORD(viewer->GetID())) == viewer;
    }
    static bool ToldGone(const SightRecorder& recorder, Player* viewer, GameNPC* npc)
    {
        for (const SightRecorder::Event& e : recorder.Of("disappear", viewer->GetID()))
            if (std::find(e.IDs.begin(), e.IDs.end(), npc->GetID()) != e.IDs.end())
                return true;
        return false;
    }
    // Whether the NPC's broadcast reaches the player's client.
    static bool Reaches(SightRecorder& recorder, GameNPC* npc, Player* viewer)
    {
        recorder.Reset();
        const std::string roar = Bytes().u8(0x04).u8(0x07).u16(1).u32(DWORD(npc->GetID()));
        npc->NotifyAll(roar.data(), int(roar.size()), false, 0);
        for (const SightRecorder::Packet& p : recorder.Packets)
            if (p.Player == viewer->GetID())
                return true;
        return false;
    }
};

class SightStandsLeaving : public SightStandsRelease, public testing::WithParamInterface<std::tuple<int, bool>>
{
protected:
    bool Crowd() const override { return std::get<1>(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Ways, SightStandsLeaving,
                         testing::Combine(testing::Range(0, int(std::size(kLeavings))), testing::Bool()),
                         [](const auto& info) {
                             return TestName(kLeavings[std::get<0>(info.param)].Name) +
                                    (std::get<1>(info.param) ? "_in_a_crowd" : "_alone");
                         });

class SightStandsRun : public SightStandsRelease, public testing::WithParamInterface<bool>
{
protected:
    bool Crowd() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Ways, SightStandsRun, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "in_a_crowd" : "alone"); });
} // namespace

TEST_P(SightStandsLeaving, WhatLeftReachesThePlayerNoMoreOnceTheNextRefreshIsOver)
{
    const Leaving& leaving = kLeavings[std::get<0>(GetParam())];
    TrustingRecorder recorder;
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 50, 50);
    AddCrowds();
    EXPECT_FALSE(Refresh(viewer));
    GameNPC* wolf = AddNPC(52, 50);
    EXPECT_FALSE(Refresh(viewer));
    ASSERT_TRUE(Registered(viewer, wolf));

    leaving.Leave(viewer, wolf);
    recorder.Reset();
    EXPECT_FALSE(Refresh(viewer));
    EXPECT_TRUE(ToldGone(recorder, viewer, wolf));
    EXPECT_TRUE(Registered(viewer, wolf)) << "one refresh late";
    EXPECT_TRUE(Reaches(recorder, wolf, viewer)) << "one refresh late";

    // Among the crowd the next refreshes stand; alone they run.
    for (int refresh = 0; refresh < 2; ++refresh)
    {
        EXPECT_EQ(Refresh(viewer), Crowd()) << refresh;
        EXPECT_FALSE(Registered(viewer, wolf)) << refresh;
        EXPECT_FALSE(Reaches(recorder, wolf, viewer)) << refresh;
    }
}

// A refresh that runs after refreshes that stood empties the list they stood
// on, as it would the list of a refresh run two refreshes before: what left
// sight in it is released at once, and what stays stays registered.
TEST_P(SightStandsRun, ARunAfterRefreshesThatStoodReleasesFromTheListTheyStoodOn)
{
    TrustingRecorder recorder;
    Procedure(false, false);
    Player* viewer = AddPlayer(1, 50, 50);
    AddCrowds();
    GameNPC* stayer = AddNPC(47, 52);
    EXPECT_FALSE(Refresh(viewer));
    GameNPC* wolf = AddNPC(52, 50);
    EXPECT_FALSE(Refresh(viewer));
    ASSERT_TRUE(Registered(viewer, wolf));
    for (int refresh = 0; refresh < 2; ++refresh)
    {
        EXPECT_EQ(Refresh(viewer), Crowd()) << refresh;
        EXPECT_TRUE(Registered(viewer, wolf)) << refresh;
        EXPECT_TRUE(Registered(viewer, stayer)) << refresh;
    }
    wolf->ChangePos(90, 90);
    recorder.Reset();
    EXPECT_FALSE(Refresh(viewer));
    EXPECT_TRUE(ToldGone(recorder, viewer, wolf));
    EXPECT_FALSE(Registered(viewer, wolf));
    EXPECT_TRUE(Registered(viewer, stayer));
    EXPECT_EQ(Refresh(viewer), Crowd());
    EXPECT_TRUE(Registered(viewer, stayer));
    EXPECT_TRUE(Reaches(recorder, stayer, viewer));
}
