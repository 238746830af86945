// The counts the scripts give to size a list, a table or a pack: each has the
// cap its record or type gives. A larger count is refused with one warning
// line, changes nothing (nothing is emptied before the check) and makes
// nothing, so a count of 2^31-1 ends at once. The world is a copy with player
// 7 and the wolf (NPC 1, type 1002), whose refresh group makes summons.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Items/RolePack.h"
#include "GameLogic/GameWorld/NPC/CustomNPCRefresh.h"
#include "GameLogic/GameWorld/NPC/NPCAngry.h"
#include "GameLogic/GameWorld/NPC/NPCDrop.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/Player/TradeList.h"
#include "GameLogic/GameWorld/PlayerState/PlayerChat.h"
#include "PlayerAndWolfWorld.h"

namespace
{
using Texts = std::vector<std::string>;

class ScriptCountCaps : public PlayerAndWolfWorld
{
protected:
    struct Case
    {
        const char* Caller;
        int Cap;
        // Gives the state a shape of its own, so that a change shows.
        std::function<void()> Fill;
        std::function<void(int)> Call;
        // What a refused call must leave as it was.
        std::function<std::string()> State;
        // A count within the cap, that is taken.
        int Fits;
    };

    static std::string Refused(const char* caller, int count, int cap)
    {
        return std::string(caller) + " count " + std::to_string(count) + " is more than " + std::to_string(cap) +
               ", refused";
    }

    void Check(const Case& c)
    {
        SCOPED_TRACE(c.Caller);
        c.Fill();
        const std::string before = c.State();
        for (int count : {c.Cap + 1, INT_MAX})
        {
            LogCapture log;
            c.Call(count);
            EXPECT_EQ(c.State(), before) << count;
            EXPECT_EQ(log.Texts(lsWarning), Texts{Refused(c.Caller, count, c.Cap)}) << count;
        }
        LogCapture log;
        c.Call(c.Fits);
        EXPECT_NE(c.State(), before) << "a count within the cap is taken";
        EXPECT_TRUE(log.Texts(lsWarning).empty());
    }

    RolePack* FirstPack()
    {
        RoleItemManager* items = m_Player->GetItemManager();
        if (items->GetPackCount() == 0)
            items->InitPackType(2);
        return items->GetPack(0);
    }
};

std::string Join(std::initializer_list<long long> values)
{
    std::string out;
    for (long long v : values)
        out += std::to_string(v) + ",";
    return out;
}
} // namespace

TEST_F(ScriptCountCaps, TheWolfsHateListAndItsSummons)
{
    NPCAngry* hate = m_Wolf->GetNPCAngry();
    const std::vector<Case> cases = {
        {"NPCAngry::Init", NPCAngry::kMaxCount,
         [&] {
             hate->Init(3);
             hate->SetLastResortTick(9);
         },
         [&](int n) { hate->Init(n); },
         [&] { return Join({hate->GetAngryCount(), hate->GetLastResortTick()}); }, NPCAngry::kMaxCount},
        // Set forgets the summons first: a refused count must not.
        {"GameNPC::SetSummonCount", NPCAngry::kMaxCount, [&] { m_Wolf->AddSummonCount(2, 1002, 3); },
         [&](int n) { m_Wolf->SetSummonCount(1, 1002, n); }, [&] { return Join({m_Wolf->GetSummonCount()}); }, 4},
        {"GameNPC::AddSummonCount", NPCAngry::kMaxCount, [] {}, [&](int n) { m_Wolf->AddSummonCount(1, 1002, n); },
         [&] { return Join({m_Wolf->GetSummonCount()}); }, 4},
    };
    for (const Case& c : cases)
        Check(c);
    // Each summon made within the cap has a hate list of that size.
    const int summons = m_Wolf->GetSummonCount();
    ASSERT_GT(summons, 0);
    EXPECT_EQ(m_Wolf->GetSummonNPCAt(summons - 1)->GetNPCAngry()->GetAngryCount(), 4);
}

TEST_F(ScriptCountCaps, TheRefreshGroup)
{
    // The copy has no refresh point here: the group is the test's own, and
    // the summons it makes forget it before it goes.
    NPCManager* npcs = m_World->GetNPCManager();
    CustomNPCRefresh own(nullptr, npcs);
    CustomNPCRefresh* group = &own;
    auto state = [&] { return Join({group->GetCount(), group->GetNewBornNPCCount(), group->GetRefreshTick()}); };
    const std::vector<Case> cases = {
        {"CustomNPCRefresh::Refresh", NPCAngry::kMaxCount, [&] { group->Refresh(1002, 3, 1, false); },
         [&](int n) { group->Refresh(1002, n, 2, false); }, state, 4},
        {"CustomNPCRefresh::Refresh", CustomNPCRefresh::kMaxRefreshCount, [] {},
         [&](int n) { group->Refresh(1002, 3, n, false); }, state, 2},
    };
    for (const Case& c : cases)
        Check(c);
    for (int i = 0; i < npcs->GetSummonNPCCount(); ++i)
        if (SummonNPC* summon = npcs->GetSummonNPCAt(i); summon->GetRefreshGroup() == group)
            summon->SetRefreshGroup(nullptr);
}

TEST_F(ScriptCountCaps, ThePlayersPacksChannelsTradeAndTicks)
{
    RolePack* pack = FirstPack();
    PlayerChat chat(*m_Player);
    TradeList& trade = m_Player->GetTradeList();
    auto slotOf = [](RolePack* p, int index) { return static_cast<long long>(reinterpret_cast<uintptr_t>(p->GetAt(index))); };
    const std::vector<Case> cases = {
        // The pack keeps its slots, their objects and its usable count.
        {"RolePack::InitItems", RolePack::kMaxItemCount,
         [&] {
             pack->InitItems(3);
             pack->SetCount(2);
         },
         [&](int n) { pack->InitItems(n); },
         [&] { return Join({pack->GetMaxCount(), pack->GetCount(), slotOf(pack, 0), slotOf(pack, 2)}); },
         RolePack::kMaxItemCount},
        {"PlayerChat::SetMaxChannelCount", PlayerChat::kMaxChannelCount,
         [&] {
             chat.SetMaxChannelCount(4);
             chat.SetTalkTick(3, 77);
         },
         [&](int n) { chat.SetMaxChannelCount(n); },
         [&] { return Join({chat.GetMaxChannelCount(), chat.GetTalkTick(3)}); }, PlayerChat::kMaxChannelCount},
        {"TradeList::SetTradeListCount", TradeList::kMaxTradeListCount, [&] { trade.SetTradeListCount(4); },
         [&](int n) { trade.SetTradeListCount(n); }, [&] { return Join({trade.GetTradeItemCount()}); },
         TradeList::kMaxTradeListCount},
        {"GameObj::SetTickTypeCount", GameObj::kMaxTickTypeCount,
         [&] {
             m_Player->SetTickTypeCount(3);
             m_Player->SetTickByType(2, 7);
         },
         [&](int n) { m_Player->SetTickTypeCount(n); },
         [&] { return Join({m_Player->GetTickTypeCount(), m_Player->GetTickByType(2)}); }, GameObj::kMaxTickTypeCount},
        {"GameWorld::SetTickTypeCount", GameObj::kMaxTickTypeCount,
         [&] {
             m_World->SetTickTypeCount(3);
             m_World->SetTickByType(2, 7);
         },
         [&](int n) { m_World->SetTickTypeCount(n); },
         [&] { return Join({m_World->GetTickByType(2), m_World->GetTickByType(3)}); }, 4},
    };
    for (const Case& c : cases)
        Check(c);
    EXPECT_EQ(pack->GetMaxCount(), RolePack::kMaxItemCount);
    ASSERT_NE(pack->GetAt(RolePack::kMaxItemCount - 1), nullptr);
    EXPECT_EQ(pack->GetAt(RolePack::kMaxItemCount - 1)->GetPlaceIndex(), RolePack::kMaxItemCount - 1);
}

// Pack types and drop types are appended: the cap counts those already
// there, so a refused call must have added none.
TEST_F(ScriptCountCaps, AppendedPackAndDropTypes)
{
    RoleItemManager* items = m_Player->GetItemManager();
    FirstPack();
    const int held = items->GetPackCount();
    const int room = RoleItemManager::kMaxPackTypeCount - held;
    const std::vector<Case> cases = {
        {"RoleItemManager::InitPackType", room, [] {}, [&](int n) { items->InitPackType(n); },
         [&] { return Join({items->GetPackCount()}); }, room},
    };
    for (const Case& c : cases)
        Check(c);
    EXPECT_EQ(items->GetPackCount(), RoleItemManager::kMaxPackTypeCount);
    {
        LogCapture log;
        items->InitPackType(1);
        EXPECT_EQ(log.Texts(lsWarning), Texts{Refused("RoleItemManager::InitPackType", 1, 0)});
        EXPECT_EQ(items->GetPackCount(), RoleItemManager::kMaxPackTypeCount);
    }

    NPCDrop drop(nullptr);
    drop.SetItemDropTypeCount(2);
    const int dropRoom = NPCDrop::kMaxDropTypeCount - 2;
    LogCapture log;
    drop.SetItemDropTypeCount(dropRoom + 1);
    drop.SetItemDropTypeCount(INT_MAX);
    EXPECT_EQ(log.Texts(lsWarning), (Texts{Refused("NPCDrop::SetItemDropTypeCount", dropRoom + 1, dropRoom),
                                           Refused("NPCDrop::SetItemDropTypeCount", INT_MAX, dropRoom)}));
    // Had a refused call added any, this would not fit.
    log.Clear();
    drop.SetItemDropTypeCount(dropRoom);
    EXPECT_TRUE(log.Texts(lsWarning).empty());
    drop.SetItemDropTypeCount(1);
    EXPECT_EQ(log.Texts(lsWarning), Texts{Refused("NPCDrop::SetItemDropTypeCount", 1, 0)});
}
