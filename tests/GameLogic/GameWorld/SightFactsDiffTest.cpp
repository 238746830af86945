// The sight collection reads the facts that every object keeps of itself for
// admission instead of asking the object. This test runs it side by side with
// the reference collection that asks the objects themselves
// (ReferenceSightCollect.h) over random worlds: objects move, change course,
// appear and vanish, die and come back, change sight level and NPC type, leave
// and are reused, trap summons change owner, and map items lose or change
// their item under them. After every step every viewer's refreshed list must
// hold what the reference collects, entry by entry in order, and a player must
// be registered with everything it sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ReferenceSightCollect.h"
#include "SightWorld.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/Sight/SightAnnouncer.h"
#include "GameLogic/GameWorld/Sight/SightRefresh.h"
#include "tests/foundation/FakeClock.h"

namespace
{
class SightFactsDiffTest : public SightWorld
{
protected:
    SightFactsDiffTest() : SightWorld(40, 40) {}

    void SetUp() override
    {
        // Zones whose first cell is invalid, and cells nobody may enter.
        for (auto [x, y] : {std::pair{8, 8}, {20, 4}, {21, 5}, {0, 36}, {13, 13}})
            m_Cells.SetInvalid(x, y);
        SightWorld::SetUp();
    }

    int Rand(int n) { return int(m_Random() % unsigned(n)); }

    void Build()
    {
        for (int i = 0; i < 12; ++i)
            m_Players.push_back(AddPlayer(m_NextPlayerID++, Rand(40), Rand(40)));
        const int kinds[] = {gnotNormal, gnotNormal, gnotSummon, gnotTruck, gnotPet};
        for (int i = 0; i < 24; ++i)
        {
            auto* npc = new KindNPC(m_World, kinds[i % 5]);
            m_World->GetNPCManager()->AddNPC(npc);
            // Every seventh one without a type: a function NPC.
            if (i % 7 != 0)
                npc->SetNPCTypeID(i % 2 ? 1002 : 1003);
            npc->SetHP(100, 0, false);
            npc->SetVisible(true);
            npc->ChangePos(Rand(40), Rand(40));
            m_NPCs.push_back(npc);
        }
        // Summons of players; the first four are traps (sight type 4), seen
        // by their owner alone.
        for (int i = 0; i < 8; ++i)
        {
            SummonNPC* summon = m_World->GetNPCManager()->AddPlayerSummonNPC();
            ASSERT_NE(summon, nullptr);
            summon->SetNPCTypeID(1002);
            if (i < 4)
                summon->SetSightType(4);
            summon->SetOwner(m_Players[size_t(i)]);
            summon->SetHP(100, 0, false);
            summon->SetVisible(true);
            summon->ChangePos(Rand(40), Rand(40));
            m_NPCs.push_back(summon);
            m_Summons.push_back(summon);
        }
        for (int i = 0; i < 6; ++i)
            Drop();
    }

    void Drop()
    {
        SingleItem* item = m_Manager->GetItemFactory()->CreateItem(2001 + Rand(2));
        if (MapItem* dropped = m_World->GetMapItemManager()->AddDropItem(1 + Rand(38), 1 + Rand(38), item, 0, nullptr))
            m_Items.push_back(dropped);
    }

    GameObj* AnyPlaced()
    {
        std::vector<GameObj*> all;
        for (Player* p : m_Players)
            if (!p->IsEmpty())
                all.push_back(p);
        for (GameNPC* n : m_NPCs)
            all.push_back(n);
        return all[size_t(Rand(int(all.size())))];
    }

    // One random change of the world.
    void Change()
    {
        GameNPC* npc = m_NPCs[size_t(Rand(int(m_NPCs.size())))];
        Player* player = m_Players[size_t(Rand(int(m_Players.size())))];
        switch (Rand(20))
        {
        case 0:
        case 1:
        case 2: {
            GameObj* obj = AnyPlaced();
            // A step, or a jump anywhere (also to invalid cells and off the map).
            if (Rand(3) != 0)
                obj->ChangePos(obj->GetPosX() + Rand(3) - 1, obj->GetPosY() + Rand(3) - 1);
            else
                obj->ChangePos(Rand(44) - 2, Rand(44) - 2);
            break;
        }
        case 3:
            AnyPlaced()->SetDestPos(Rand(40), Rand(40));
            break;
        case 4:
            npc->SetVisible(!npc->GetVisible());
            break;
        case 5:
            if (!player->IsEmpty())
                player->SetVisible(!player->GetVisible());
            break;
        case 6:
            npc->SetHP(Rand(2) ? 0 : 100, 0, false);
            break;
        case 7:
            if (npc->GetID() != 0 && npc->IsAlive())
                npc->SetDead(0, 0, 0);
            else if (npc->GetID() != 0)
                npc->Reborn(Rand(40), Rand(40), false);
            break;
        case 8:
            AnyPlaced()->SetSightLevel(Rand(4));
            break;
        case 9:
            // A player leaves; its object comes back as another login.
            if (!player->IsEmpty())
            {
                Leave(player);
            }
            else
            {
                Player* again = AddPlayer(m_NextPlayerID++, Rand(40), Rand(40));
                for (Player*& p : m_Players)
                    if (p == player)
                        p = again;
            }
            break;
        case 10:
            // An NPC slot emptied, then reused for another NPC.
            if (npc->GetID() != 0)
            {
                npc->Clear();
            }
            else
            {
                npc->SetID(npc->GetIndex() + 1);
                npc->SetNPCTypeID(1002);
                npc->SetHP(100, 0, false);
                npc->SetVisible(true);
                npc->ChangePos(Rand(40), Rand(40));
            }
            break;
        case 11:
            // Emptied while it stands on the map.
            npc->SetID(npc->GetID() == 0 ? npc->GetIndex() + 1 : 0);
            break;
        case 12:
            if (!m_Items.empty())
            {
                MapItem* item = m_Items[size_t(Rand(int(m_Items.size())))];
                // The item destroyed under its map item, which hears nothing.
                if (SingleItem* held = item->GetItem())
                    m_Manager->GetItemFactory()->ClearItem(held);
            }
            break;
        case 13:
            if (!m_Items.empty() && Rand(2))
            {
                const size_t at = size_t(Rand(int(m_Items.size())));
                m_World->GetMapItemManager()->DeleteDropItem(m_Items[at]->GetID());
                m_Items.erase(m_Items.begin() + long(at));
            }
            else
            {
                Drop();
            }
            break;
        case 14:
            if (!player->IsEmpty())
                player->AddAllianceSight(AnyPlaced());
            break;
        case 15:
            if (!player->IsEmpty())
                player->SetSight(player->GetIsBlind() ? 16 : (Rand(3) == 0 ? 0 : 3 + Rand(14)));
            break;
        case 16:
            // A registration taken away from outside the player's own sight:
            // the NPC stays where it is, seen as before.
            if (!player->IsEmpty())
                npc->DeleteViewer(player);
            break;
        case 17: {
            // A summon changes hands (a trap is then seen by another player);
            // its copied type turns it into a function NPC or back.
            SummonNPC* summon = m_Summons[size_t(Rand(int(m_Summons.size())))];
            if (Rand(2))
                summon->SetOwner(player->IsEmpty() ? nullptr : player);
            else
                summon->SetType(summon->GetType() == ntFunctionNPC ? 1 : ntFunctionNPC);
            break;
        }
        case 18:
            if (!m_Items.empty())
            {
                // The item under a map item takes another item type, or none.
                if (SingleItem* held = m_Items[size_t(Rand(int(m_Items.size())))]->GetItem())
                    held->Assign(DWORD(Rand(2) == 0 ? 0 : 2001 + Rand(2)));
            }
            break;
        case 19:
            // An NPC takes another NPC type (or one the table lacks: none).
            if (npc->GetID() != 0)
                npc->SetNPCTypeID(Rand(4) == 0 ? 99999 : 1002 + Rand(2));
            break;
        }
    }

    // Refreshes the viewer and compares its list with the reference's.
    void RefreshAndCompare(GameObj* viewer, const ReferenceSight::Settings& settings, int step)
    {
        SCOPED_TRACE(testing::Message() << "step " << step << ", viewer " << viewer->GetID() << " type "
                                        << viewer->GetGameObjType());
        std::set<DWORD> before;
        for (int i = 0; i < viewer->GetCurSight().GetCount(); ++i)
            before.insert(viewer->GetCurSight().GetAt(i)->GetUniqueID());
        const bool changes = viewer->GetViewReady() && viewer->GetSight() != 0;
        const std::vector<ReferenceSight::Entry> expected = ReferenceSight::Collector(viewer, settings).Run();
        viewer->RefreshView();
        if (!changes)
            return;
        std::map<DWORD, const tagInSightObj*> got;
        SightList& list = viewer->GetCurSight();
        for (int i = 0; i < list.GetCount(); ++i)
            got[list.GetAt(i)->GetUniqueID()] = list.GetAt(i);
        ASSERT_EQ(got.size(), expected.size());
        // In the order of collection, or by unique ID once a lookup in the
        // list has sorted its positions.
        std::vector<DWORD> order, collected;
        for (int i = 0; i < list.GetCount(); ++i)
            order.push_back(list.GetAt(i)->GetUniqueID());
        for (const ReferenceSight::Entry& e : expected)
            collected.push_back(e.UniqueID);
        std::vector<DWORD> sorted = collected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(order == collected || order == sorted);
        // The org procedure copies onto a player's entries that stayed in sight
        // the course it announced before; everything else stands as collected.
        const bool copied = !settings.Set && viewer->GetGameObjType() == gotPlayer;
        for (const ReferenceSight::Entry& e : expected)
        {
            auto it = got.find(e.UniqueID);
            ASSERT_NE(it, got.end()) << "unique ID " << e.UniqueID;
            const tagInSightObj& g = *it->second;
            if (copied && before.count(e.UniqueID))
                continue;
            EXPECT_EQ(g.ID, e.ID);
            EXPECT_EQ(int(g.ObjType), e.ObjType);
            EXPECT_EQ(g.PosX, e.PosX);
            EXPECT_EQ(g.PosY, e.PosY);
            EXPECT_EQ(g.DestPosX, e.DestPosX);
            EXPECT_EQ(g.DestPosY, e.DestPosY);
            EXPECT_EQ(int(g.Visible), e.Visible);
            EXPECT_EQ(g.PlaceX, e.PlaceX);
            EXPECT_EQ(g.PlaceY, e.PlaceY);
            EXPECT_EQ(g.PlaceIndex, e.PlaceIndex);
        }
        // A player is registered with every non-player object it sees.
        if (viewer->GetGameObjType() == gotPlayer)
            for (const auto& [uid, entry] : got)
            {
                GameObj* seen = entry->GetObj();
                if (seen && entry->ObjType != gotPlayer)
                {
                    EXPECT_EQ(seen->GetViewerList().Find(DWORD(viewer->GetID())), viewer) << "unique ID " << uid;
                }
            }
    }

    void Run(const ReferenceSight::Settings& settings, unsigned seed)
    {
        m_Random.seed(seed);
        Procedure(settings.Set, settings.Spiral, settings.ViewListMax, settings.VisionFix);
        Build();
        for (int step = 0; step < 60; ++step)
        {
            for (int i = 0; i < 6; ++i)
                Change();
            if (!RefreshAll({}, settings, step))
                return;
        }
    }

    // Refreshes every viewer, those given first, in a random order, and
    // compares; false at the first failure.
    bool RefreshAll(std::vector<GameObj*> viewers, const ReferenceSight::Settings& settings, int step)
    {
        for (Player* p : m_Players)
            if (!p->IsEmpty())
                viewers.push_back(p);
        for (GameNPC* n : m_NPCs)
            if (n->GetID() != 0 && n->IsAlive())
                viewers.push_back(n);
        std::shuffle(viewers.begin(), viewers.end(), m_Random);
        for (GameObj* viewer : viewers)
        {
            RefreshAndCompare(viewer, settings, step);
            if (HasFatalFailure() || HasNonfatalFailure())
                return false;
        }
        return true;
    }

    // A change of nothing that admission reads: an object steps about on the
    // map or changes course.
    void QuietChange()
    {
        GameObj* obj = AnyPlaced();
        if (Rand(2))
            obj->ChangePos(std::clamp(obj->GetPosX() + Rand(3) - 1, 0, 39), std::clamp(obj->GetPosY() + Rand(3) - 1, 0, 39));
        else
            obj->SetDestPos(Rand(40), Rand(40));
    }

    // What every viewer list holds and what every client was sent since the
    // last call, as text.
    std::string Observe()
    {
        std::string seen;
        auto viewers = [&](GameObj* obj) {
            seen += "viewers of " + std::to_string(obj->GetID()) + ":";
            for (int i = 0; i < obj->GetAttentionCount(); ++i)
                if (Player* p = obj->GetViewerList().GetAt(i))
                    seen += " " + std::to_string(p->GetID());
            seen += "\n";
        };
        for (GameNPC* n : m_NPCs)
            viewers(n);
        for (MapItem* item : m_Items)
            viewers(item);
        std::map<int, std::string> sent;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            sent[p.Player] += testing::PrintToString(p.Bytes) + " ";
        for (const auto& [player, bytes] : sent)
            seen += "to " + std::to_string(player) + ": " + bytes + "\n";
        m_Recorder.Reset();
        return seen;
    }

    // A random world with a crowd that stands still in it, whose players'
    // neighbourhoods stand between the steps that change what admission
    // reads; each step's observations go to `steps`.
    void RunWithCrowd(unsigned seed, std::vector<std::string>& steps)
    {
        m_Random.seed(seed);
        FakeClock clock;
        clock.SetTick(5000);
        Procedure(false, false);
        Build();
        std::vector<Player*> crowd;
        for (int i = 0; i < 70; ++i)
            crowd.push_back(AddPlayer(1000 + i, 15 + i % 10, 16 + i / 10));
        const ReferenceSight::Settings settings{false, false, false, 0};
        for (int step = 0; step < 45; ++step)
        {
            // A step that changes what admission reads, one that shows again
            // who turned invisible, and one in which only courses change.
            if (step % 3 == 0)
                for (int i = 0; i < 6; ++i)
                    Change();
            if (step % 3 == 1)
                for (Player* p : m_Players)
                    if (!p->IsEmpty() && !p->GetVisible())
                        p->SetVisible(true);
            for (int i = 0; i < 4; ++i)
                QuietChange();
            if (!RefreshAll(std::vector<GameObj*>(crowd.begin(), crowd.end()), settings, step))
                return;
            steps.push_back(Observe());
        }
        for (Player* p : crowd)
            Leave(p);
    }

    // Starts again with a world of its own.
    void StartAgain()
    {
        TearDown();
        m_Players.clear();
        m_NPCs.clear();
        m_Items.clear();
        m_Summons.clear();
        m_NextPlayerID = 1;
        SetUp();
    }

    std::mt19937 m_Random;
    std::vector<Player*> m_Players;
    std::vector<GameNPC*> m_NPCs;
    std::vector<MapItem*> m_Items;
    std::vector<SummonNPC*> m_Summons;
    int m_NextPlayerID = 1;
};

struct Case
{
    const char* Name;
    ReferenceSight::Settings Settings;
};
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.Name;
}
const Case kCases[] = {
    {"org box", {false, false, false, 0}},
    {"org spiral", {false, true, false, 0}},
    {"set box", {true, false, false, 0}},
    {"set spiral", {true, true, false, 0}},
    {"org spiral, cap 3, vision fix", {false, true, true, 3}},
    {"set spiral, cap 2", {true, true, false, 2}},
    {"set box, vision fix", {true, false, true, 0}},
    {"org box, vision fix", {false, false, true, 0}},
};
} // namespace

class SightFactsDiff : public SightFactsDiffTest, public testing::WithParamInterface<Case>
{
};

TEST_P(SightFactsDiff, FactsCollectWhatTheObjectsSay)
{
    Run(GetParam().Settings, 20261215u);
}

INSTANTIATE_TEST_SUITE_P(Ways, SightFactsDiff, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// An item that changes under its map item, which hears nothing of it itself:
// the players around see the map item exactly while its item is not empty.
TEST_F(SightFactsDiffTest, AMapItemIsSeenWhileItsItemIsNotEmpty)
{
    Procedure(false, false);
    Player* player = AddPlayer(1, 10, 10);
    SingleItem* item = m_Manager->GetItemFactory()->CreateItem(2001);
    MapItem* dropped = m_World->GetMapItemManager()->AddDropItem(12, 10, item, 0, nullptr);
    ASSERT_NE(dropped, nullptr);
    struct Step
    {
        const char* What;
        std::function<void()> Change;
        bool Seen;
    };
    const Step steps[] = {
        {"dropped", [] {}, true},
        {"its item type taken away", [&] { item->Assign(0); }, false},
        {"an item type again", [&] { item->Assign(2002); }, true},
        {"read from bytes too short to hold an item", [&] { item->ReadData(nullptr, 0); }, false},
        {"an item type again", [&] { item->Assign(2001); }, true},
        {"its data cleared", [&] { item->ClearData(); }, false},
    };
    for (const Step& step : steps)
    {
        step.Change();
        player->RefreshView();
        EXPECT_EQ(player->CanSeeOther(dropped), step.Seen) << step.What;
        EXPECT_EQ(dropped->IsEmpty(), !step.Seen) << step.What;
    }
    // Given back to the factory under the map item.
    item->Assign(2001);
    player->RefreshView();
    ASSERT_TRUE(player->CanSeeOther(dropped));
    m_Manager->GetItemFactory()->ClearItem(item);
    player->RefreshView();
    EXPECT_FALSE(player->CanSeeOther(dropped));
}

namespace
{
// The process's announcer, but for the refresh's trust in its entries: every
// refresh then runs, as it did before any could stand.
class RunningAnnouncer : public ISightAnnouncer
{
public:
    void SendSeeOther(GameObj& viewer, GameObj& target) override { Real().SendSeeOther(viewer, target); }
    void UpdateSightObjState(GameObj& viewer, tagInSightObj& entry) override
    {
        Real().UpdateSightObjState(viewer, entry);
    }
    void SendDisappear(GameObj& viewer, const std::vector<tagInSightObj*>& entries) override
    {
        Real().SendDisappear(viewer, entries);
    }

private:
    static ISightAnnouncer& Real() { return SightAnnouncer::GetInstance(); }
};
} // namespace

// The same random world twice, with a crowd among it whose players' refreshes
// stand while nothing that admission reads changes, and whose players see
// objects come and go: once as the server refreshes, and once with every
// refresh run. After every step each viewer list holds the same players and
// each client has been sent the same bytes, and every list holds what the
// reference collects.
TEST_F(SightFactsDiffTest, RefreshesThatStandLeaveWhatRunsLeave)
{
    std::vector<std::string> standing;
    std::vector<std::string> running;
    GameObj::SetSightAnnouncer(&SightAnnouncer::GetInstance());
    const uint64_t stoodBefore = SightRefresh::GetStoodRefreshes();
    RunWithCrowd(20261217u, standing);
    const uint64_t stood = SightRefresh::GetStoodRefreshes() - stoodBefore;
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(stood, 500u) << "the crowd's refreshes stand";

    StartAgain();
    RunningAnnouncer runs;
    GameObj::SetSightAnnouncer(&runs);
    RunWithCrowd(20261217u, running);
    GameObj::SetSightAnnouncer(&m_Recorder);
    EXPECT_EQ(SightRefresh::GetStoodRefreshes() - stoodBefore, stood) << "no refresh stands";
    ASSERT_EQ(standing.size(), running.size());
    for (size_t step = 0; step < standing.size(); ++step)
        ASSERT_EQ(standing[step], running[step]) << "step " << step;
}
