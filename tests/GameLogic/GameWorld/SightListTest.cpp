#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <random>
#include <vector>

#include "GameLogic/GameWorld/Sight/SightList.h"
#include "GameLogic/GameWorld/Sight/UniqueIDOrder.h"
#include "foundation/PlayerDefine.h"

namespace
{
tagInSightObj Entry(DWORD uid, int id = 0)
{
    tagInSightObj e;
    e.UniqueID = uid;
    e.ID = id;
    return e;
}

std::vector<DWORD> Order(SightList& list)
{
    std::vector<DWORD> uids;
    for (int i = 0; i < list.GetCount(); ++i)
        uids.push_back(list.GetAt(i)->GetUniqueID());
    return uids;
}
} // namespace

TEST(SightList, PositionsFollowAddingUntilAKeyLookupSorts)
{
    SightList list;
    list.AddUnsorted(Entry(9, 90));
    list.AddUnsorted(Entry(3, 30));
    list.AddUnsorted(Entry(5, 50));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{9, 3, 5}));
    // Membership does not reorder.
    EXPECT_TRUE(list.Contains(3));
    EXPECT_FALSE(list.Contains(4));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{9, 3, 5}));
    // A key lookup sorts first, as the program's index lists do.
    ASSERT_NE(list.Find(5), nullptr);
    EXPECT_EQ(list.Find(5)->ID, 50);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{3, 5, 9}));
    EXPECT_EQ(list.Find(4), nullptr);
}

TEST(SightList, UniqueIDsOrderUnsigned)
{
    SightList list;
    list.AddUnsorted(Entry(0x80000000u));
    list.AddUnsorted(Entry(1));
    list.Sort();
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 0x80000000u}));
}

TEST(SightList, DeleteAndClearKeepTheIndexTrue)
{
    SightList list;
    for (DWORD uid : {4u, 8u, 2u, 6u})
        list.AddUnsorted(Entry(uid, int(uid) * 10));
    EXPECT_TRUE(list.DeleteKey(8));
    EXPECT_FALSE(list.DeleteKey(8));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{2, 4, 6}));
    EXPECT_EQ(list.Find(6)->ID, 60);
    EXPECT_FALSE(list.Contains(8));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Contains(2));
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.AddUnsorted(Entry(2, 7));
    EXPECT_EQ(list.Find(2)->ID, 7);
}

TEST(SightList, ManyEntriesStayFindableThroughGrowthAndRebuilds)
{
    std::vector<DWORD> uids(3000);
    for (size_t i = 0; i < uids.size(); ++i)
        uids[i] = DWORD(i * 7919 % 100003 + 1);
    std::shuffle(uids.begin(), uids.end(), std::mt19937(12345));
    SightList list;
    for (int round = 0; round < 3; ++round)
    {
        list.Clear();
        for (DWORD uid : uids)
        {
            ASSERT_FALSE(list.Contains(uid));
            list.AddUnsorted(Entry(uid, int(uid)));
        }
        EXPECT_EQ(list.GetCount(), int(uids.size()));
        for (DWORD uid : uids)
            ASSERT_TRUE(list.Contains(uid)) << uid;
        EXPECT_FALSE(list.Contains(100005));
        for (DWORD uid : uids)
            ASSERT_EQ(list.Find(uid)->ID, int(uid));
        std::vector<DWORD> order = Order(list);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
}

TEST(SightList, AppendsAfterASortJoinTheOrderAtTheNextLookup)
{
    SightList list;
    for (DWORD uid : {5u, 1u, 3u})
        list.AddUnsorted(Entry(uid, int(uid) * 10));
    tagInSightObj* three = list.Find(3);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 3, 5}));
    list.Append(2).ID = 20;
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 3, 5, 2}));
    ASSERT_NE(list.Find(2), nullptr);
    EXPECT_EQ(list.Find(2)->ID, 20);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 3, 5}));
    // A sort moves no entry.
    EXPECT_EQ(list.Lookup(3), three);
    list.AddUnsorted(Entry(9, 90)); // in order: nothing to sort
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 3, 5, 9}));
    EXPECT_TRUE(list.DeleteKey(3));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 5, 9}));
    for (DWORD uid : {1u, 2u, 5u, 9u})
        EXPECT_EQ(list.Find(uid)->ID, int(uid) * 10);
    EXPECT_FALSE(list.Contains(3));
    list.Append(4);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 5, 9, 4}));
    EXPECT_EQ(list.GetAt(4)->PlaceX, tagInSightObj::NoPlace);
}

// A crowd that comes and goes: the list that held thousands holds a few for
// a long while (and gives back its room), then thousands again; every
// refresh finds, orders and says the same as a list that never shrank.
TEST(SightList, ACrowdThatComesAndGoesLeavesTheListTrue)
{
    SightList list;
    std::mt19937 random(36);
    auto refresh = [&](int count) {
        list.Clear();
        std::map<DWORD, int> expected;
        while (int(expected.size()) < count)
        {
            const DWORD uid = DWORD(random() % 100000) + 1;
            if (expected.count(uid))
                continue;
            expected[uid] = int(uid % 977);
            list.AddUnsorted(Entry(uid, expected[uid]));
        }
        ASSERT_EQ(list.GetCount(), count);
        std::vector<DWORD> uids;
        for (const auto& [uid, id] : expected)
        {
            const tagInSightObj* found = list.Find(uid);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->ID, id);
            uids.push_back(uid);
        }
        EXPECT_EQ(Order(list), uids);
        EXPECT_FALSE(list.Contains(100001));
    };
    refresh(3000);
    for (int i = 0; i < 200; ++i)
        refresh(i % 5);
    refresh(2500);
    refresh(40);
}

namespace
{
// An entry of a player or an NPC whose reference is told by its unique ID.
tagInSightObj Seen(DWORD uid, int type)
{
    tagInSightObj e = Entry(uid);
    e.ObjType = BYTE(type);
    e.Obj = GameObjRef::Make(uid, uid * 3 + 1);
    return e;
}

// A reference as (slot, generation), so that a mismatch reads plainly.
std::vector<std::pair<DWORD, DWORD>> Refs(const std::vector<GameObjRef>& refs)
{
    std::vector<std::pair<DWORD, DWORD>> out;
    for (const GameObjRef& r : refs)
        out.emplace_back(r.GetSlot(), r.GetGeneration());
    return out;
}

// The players' references as the entries name them, in the present order.
std::vector<GameObjRef> PlayersOfEntries(SightList& list)
{
    std::vector<GameObjRef> refs;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i)->ObjType == gotPlayer)
            refs.push_back(list.GetAt(i)->Obj);
    return refs;
}
} // namespace

// The players' references kept beside the entries follow every change of the
// list: after each step they are the entries' players in the present order.
TEST(SightList, ThePlayersReferencesFollowTheEntriesThroughEveryChange)
{
    const auto add = [](std::vector<std::pair<DWORD, int>> entries) {
        return [entries](SightList& list) {
            for (const auto& [uid, type] : entries)
                list.AddUnsorted(Seen(uid, type));
        };
    };
    const auto find = [](DWORD uid) { return [uid](SightList& list) { ASSERT_NE(list.Find(uid), nullptr); }; };
    const auto erase = [](DWORD uid) { return [uid](SightList& list) { ASSERT_TRUE(list.DeleteKey(uid)); }; };
    const auto clear = [](SightList& list) { list.Clear(); };
    const int P = gotPlayer;
    const int N = gotNPC;
    struct Case
    {
        const char* Name;
        std::vector<std::function<void(SightList&)>> Steps;
    };
    const Case cases[] = {
        {"made in place and filled after",
         {[](SightList& list) {
              for (const auto& [uid, type] : {std::pair{7u, int(gotPlayer)}, {3u, int(gotNPC)}, {5u, int(gotPlayer)}})
              {
                  tagInSightObj& e = list.Append(uid);
                  e.ObjType = BYTE(type);
                  e.Obj = Seen(uid, type).Obj;
              }
          },
          [](SightList& list) {
              tagInSightObj& e = list.Append(9);
              e.ObjType = gotPlayer;
              e.Obj = Seen(9, gotPlayer).Obj;
          }}},
        {"added out of order, then ordered by a lookup", {add({{9, P}, {2, N}, {4, P}, {1, P}}), find(4)}},
        {"ordered, added to, and ordered again",
         {add({{8, P}, {2, P}}), find(2), add({{6, P}, {3, N}, {1, P}}), find(6), add({{7, P}})}},
        {"ordered by a lookup before its players were asked for",
         {[](SightList& list) {
             for (DWORD uid : {5u, 4u, 3u})
                 list.AddUnsorted(Seen(uid, gotPlayer));
             ASSERT_NE(list.Find(4), nullptr);
         }}},
        {"players and an NPC deleted", {add({{2, P}, {4, P}, {6, N}, {8, P}}), erase(4), erase(6), find(8), erase(2)}},
        {"deleted from an unordered list", {add({{9, P}, {1, P}, {5, N}}), erase(1)}},
        {"a player's place taken by an NPC after a clearing",
         {add({{1, P}, {2, N}, {3, P}}), clear, add({{1, N}, {3, P}}), clear, add({{2, P}})}},
        {"emptied of a crowd until its room is given back",
         {[](SightList& list) {
              for (DWORD uid = 1; uid <= 1000; ++uid)
                  list.AddUnsorted(Seen(uid, uid % 3 == 0 ? gotNPC : gotPlayer));
          },
          [](SightList& list) {
              for (int round = 0; round < 120; ++round)
              {
                  list.Clear();
                  list.AddUnsorted(Seen(DWORD(round + 2), gotPlayer));
                  list.AddUnsorted(Seen(1, gotNPC));
              }
          },
          find(1)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SightList list;
        for (size_t step = 0; step < c.Steps.size(); ++step)
        {
            c.Steps[step](list);
            ASSERT_EQ(Refs(list.GetPlayerRefs()), Refs(PlayersOfEntries(list))) << "after step " << step;
        }
    }
}

// Two lists taking turns as a refresh uses them: the list just built becomes
// the previous one, and the other is emptied to follow it and filled anew.
// A list that follows one at least as long as what it takes fills without
// moving its entries or growing its index; room far beyond what both held
// lately is still given back; the previous list's players stay true.
TEST(SightList, ListsTakingTurnsFillWithoutGrowingAndGiveBackRoom)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<int, int>> Runs; // (entries, refreshes)
        size_t MostRoomAtEnd;
        // Emptied once more before each fill, as some procedures do.
        bool ClearedAgain = false;
    };
    const Case cases[] = {
        {"a steady crowd", {{2000, 6}}, 4096},
        {"a crowd that gathers, then stays", {{5, 1}, {50, 1}, {700, 1}, {3000, 4}}, 8192},
        {"a crowd that thins out", {{3000, 2}, {2990, 1}, {2500, 1}, {1200, 1}, {1199, 3}}, 8192},
        {"a crowd that has gone", {{3000, 3}, {3, 400}}, 128},
        {"a crowd that comes back", {{3000, 2}, {3, 200}, {2500, 3}}, 8192},
        {"a crowd that gathers, emptied twice", {{5, 1}, {3000, 4}}, 8192, true},
        {"a crowd that has gone, emptied twice", {{3000, 3}, {3, 400}}, 128, true},
    };
    std::mt19937 random(11);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SightList a;
        SightList b;
        SightList* current = &a;
        SightList* previous = &b;
        int refresh = 0;
        for (const auto& [count, times] : c.Runs)
            for (int t = 0; t < times; ++t, ++refresh)
            {
                std::swap(current, previous);
                current->ClearToFollow(*previous);
                if (c.ClearedAgain)
                    current->Clear();
                const bool roomEnough = count <= previous->GetCount();
                const size_t room = current->GetRoom();
                const size_t indexRoom = current->GetIndexRoom();
                std::map<DWORD, int> types;
                const tagInSightObj* first = nullptr;
                while (int(types.size()) < count)
                {
                    const DWORD uid = DWORD(random() % 1000000) + 1;
                    if (types.count(uid))
                        continue;
                    types[uid] = uid % 4 == 0 ? gotNPC : gotPlayer;
                    tagInSightObj& e = current->AddUnsorted(Seen(uid, types[uid]));
                    if (!first)
                        first = &e;
                }
                if (roomEnough)
                {
                    ASSERT_EQ(current->GetRoom(), room) << "refresh " << refresh;
                    ASSERT_EQ(current->GetIndexRoom(), indexRoom) << "refresh " << refresh;
                    ASSERT_EQ(current->GetAt(0), first) << "refresh " << refresh;
                }
                ASSERT_EQ(Refs(current->GetPlayerRefs()), Refs(PlayersOfEntries(*current))) << "refresh " << refresh;
                // The previous list is looked up (and so ordered) while the
                // two are compared; asked for its players, it names them.
                ASSERT_EQ(previous->Find(previous->GetCount() > 0 ? previous->GetAt(0)->GetUniqueID() : 0) != nullptr,
                          previous->GetCount() > 0);
                ASSERT_EQ(Refs(previous->GetPlayerRefs()), Refs(PlayersOfEntries(*previous))) << "refresh " << refresh;
                for (const auto& [uid, type] : types)
                    ASSERT_EQ(current->Find(uid)->ObjType, type);
            }
        EXPECT_LE(current->GetRoom(), c.MostRoomAtEnd);
        EXPECT_LE(previous->GetRoom(), c.MostRoomAtEnd);
        EXPECT_LE(current->GetIndexRoom(), 2 * c.MostRoomAtEnd);
        EXPECT_LE(previous->GetIndexRoom(), 2 * c.MostRoomAtEnd);
    }
}

// What a refresh keeps of a viewer's list of the refresh before. A long
// list of a player keeps the entries of non-player objects in their present
// order, still found by key, in no more room than they need, and no player to
// broadcast to; one that is mostly non-players stays whole. A long list of
// another viewer keeps nothing, and a short list stays as it is.
TEST(SightList, ShedAfterARefreshKeepsWhatIsReadAgain)
{
    enum Kept
    {
        NonPlayers,
        Nothing,
        Whole,
    };
    struct Case
    {
        const char* Name;
        std::vector<std::pair<DWORD, int>> Entries;
        bool PlayersList;
        // Looked up (and so ordered) before.
        bool Ordered;
        Kept Expected;
    };
    const int P = gotPlayer;
    const int N = gotNPC;
    const int I = gotItem;
    // `count` entries from that unique ID down, every `every`th of `kind`.
    const auto crowd = [](DWORD count, DWORD every, int kind) {
        std::vector<std::pair<DWORD, int>> entries;
        for (DWORD uid = count; uid >= 1; --uid)
            entries.push_back({uid, uid % every == 0 ? kind : int(gotPlayer)});
        return entries;
    };
    const std::vector<std::pair<DWORD, int>> mixed = {{9, P}, {2, N}, {4, P}, {6, I}, {1, N}, {3, P}};
    const Case cases[] = {
        {"a crowd with a few NPCs, as added", crowd(3000, 500, N), true, false, NonPlayers},
        {"a crowd with a few items, ordered", crowd(3000, 300, I), true, true, NonPlayers},
        {"a crowd of players only", crowd(100, 2, P), true, true, Nothing},
        {"a crowd mostly of NPCs", crowd(100, 2, N), true, false, Whole},
        {"a crowd with a few NPCs, not a player's", crowd(3000, 500, N), false, true, Nothing},
        {"twenty players", crowd(20, 2, P), true, false, Nothing},
        {"sixteen players: a short list", crowd(16, 2, P), true, false, Whole},
        {"a short list of a player", mixed, true, true, Whole},
        {"a short list of another viewer", mixed, false, false, Whole},
        {"empty", {}, true, false, Whole},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SightList list;
        for (const auto& [uid, type] : c.Entries)
            list.AddUnsorted(Seen(uid, type));
        if (c.Ordered)
            list.Find(1);
        const std::vector<DWORD> before = Order(list);
        const size_t roomBefore = list.GetRoom();
        std::vector<DWORD> nonPlayers;
        for (DWORD uid : before)
            if (list.Lookup(uid)->ObjType != gotPlayer)
                nonPlayers.push_back(uid);

        list.ShedAfterRefresh(c.PlayersList);
        switch (c.Expected)
        {
        case Whole:
            EXPECT_EQ(Order(list), before);
            EXPECT_EQ(list.GetRoom(), roomBefore);
            break;
        case NonPlayers:
            EXPECT_EQ(Order(list), nonPlayers);
            EXPECT_TRUE(list.GetPlayerRefs().empty());
            EXPECT_EQ(list.GetRoom(), nonPlayers.size());
            for (DWORD uid : nonPlayers)
                ASSERT_NE(list.Find(uid), nullptr) << uid;
            break;
        case Nothing:
            EXPECT_EQ(list.GetCount(), 0);
            EXPECT_EQ(list.GetRoom(), 0u);
            EXPECT_EQ(list.GetIndexRoom(), 0u);
            EXPECT_EQ(list.Find(before.empty() ? 1 : before[0]), nullptr);
            break;
        }

        // Made to follow a list as the next refresh does, it holds nothing and
        // takes room for what it follows.
        SightList built;
        for (DWORD uid = 1; uid <= 40; ++uid)
            built.AddUnsorted(Seen(uid, uid % 2 ? P : N));
        list.ClearToFollow(built);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_GE(list.GetRoom(), 40u);
        for (DWORD uid = 1; uid <= 40; ++uid)
            list.AddUnsorted(Seen(uid, P));
        EXPECT_EQ(Refs(list.GetPlayerRefs()), Refs(PlayersOfEntries(list)));
    }
}

TEST(UniqueIDOrder, OrdersByTheHighHalfShortAndLongAlike)
{
    std::mt19937 random(3);
    // Lengths about each change of method and digit; unique IDs anywhere,
    // in a narrow band, and in a band across the sign bit (the order is
    // unsigned).
    struct Band
    {
        DWORD Base;
        DWORD Spread;
    };
    for (size_t n : {0u, 1u, 7u, 23u, 24u, 40u, 127u, 128u, 255u, 256u, 511u, 512u, 3000u})
        for (Band band : {Band{0, 0x3FFFu}, Band{0, 0xFFFFFFFFu}, Band{0x12340000u, 0xFFFu}, Band{0x7FFFF000u, 0x1FFFu}})
        {
            std::vector<uint64_t> keys;
            std::vector<DWORD> uids;
            while (uids.size() < n)
            {
                const DWORD uid = band.Base + (DWORD(random()) & band.Spread);
                if (std::find(uids.begin(), uids.end(), uid) == uids.end())
                    uids.push_back(uid);
            }
            std::map<DWORD, uint64_t> lowOf;
            for (size_t i = 0; i < n; ++i)
            {
                keys.push_back((uint64_t(uids[i]) << 32) | (i * 7));
                lowOf[uids[i]] = i * 7;
            }
            std::vector<uint64_t> scratch;
            UniqueIDOrder::Sort(keys, scratch);
            std::sort(uids.begin(), uids.end());
            ASSERT_EQ(keys.size(), n);
            for (size_t i = 0; i < n; ++i)
            {
                ASSERT_EQ(DWORD(keys[i] >> 32), uids[i]) << n << " keys, at " << i;
                // The low half travels with its unique ID.
                ASSERT_EQ(keys[i] & 0xFFFFFFFFu, lowOf[uids[i]]);
            }
        }
}
