/*
 * Checks a list that maps player IDs to object references, using players created in a sight world.
 * The small cases pin down order, duplicates, out-of-range indexes and references whose player has
 * left. The last case applies the same random adds and deletes to the list and to a std::set, then
 * compares count, lookups and iteration.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Sight/ViewerList.h"

namespace
{
class ViewerListTest : public SightWorld
{
protected:
    // Nothing is sorted here, so a comparison with the result also checks the order that GetAt
    // gives.
    std::vector<Player*> InIDOrder(ViewerList& list)
    {
        std::vector<Player*> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.GetAt(i));
        return out;
    }
};
} // namespace

TEST_F(ViewerListTest, OneRegistrationPerPlayerIDInIDOrder)
{
    Player* a = AddPlayer(10, 1, 1);
    Player* b = AddPlayer(20, 1, 1);
    Player* c = AddPlayer(30, 1, 1);
    ViewerList list;
    list.Add(30, c->GetRef());
    list.Add(10, a->GetRef());
    list.Add(20, b->GetRef());
    // A repeated ID must not add an entry: four Add calls leave a count of 3, with valid indexes 0
    // to 2.
    list.Add(10, a->GetRef());
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(InIDOrder(list), (std::vector<Player*>{a, b, c}));
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.Find(20), b);
    EXPECT_TRUE(list.Delete(20));
    EXPECT_FALSE(list.Delete(20));
    EXPECT_EQ(InIDOrder(list), (std::vector<Player*>{a, c}));
    std::set<GameObj*> visited;
    list.ForEach([&](GameObj* obj) { visited.insert(obj); });
    // Comparing sets leaves the visiting order of ForEach unchecked.
    EXPECT_EQ(visited, (std::set<GameObj*>{a, c}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Find(10), nullptr);
}

TEST_F(ViewerListTest, AStaleRegistrationNeitherReachesNorBlocks)
{
    Player* old = AddPlayer(7, 1, 1);
    ViewerList list;
    list.Add(7, old->GetRef());
    // The player logs out (its object is cleared for reuse), then logs in
    // again on another object.
    Leave(old);
    EXPECT_EQ(list.Find(7), nullptr);
    int reached = 0;
    list.ForEach([&](GameObj*) { ++reached; });
    EXPECT_EQ(reached, 0);
    Player* again = AddPlayer(7, 1, 1);
    // The new reference takes the place of the dead one under ID 7, so the count is 1, not 2.
    list.Add(7, again->GetRef());
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Find(7), again);
    // A live registration is not taken over by another object of the same ID.
    Player* intruder = AddPlayer(8, 1, 1);
    list.Add(7, intruder->GetRef());
    EXPECT_EQ(list.Find(7), again);
}

TEST_F(ViewerListTest, AgreesWithASetThroughManyRegistrationsAndReleases)
{
    Player* p = AddPlayer(1, 1, 1);
    // The fixed seed makes failures repeatable. The generator lives outside the loop, so each
    // stride continues the sequence instead of replaying it.
    std::mt19937 random(11);
    for (DWORD stride : {1u, 128u, 0x10000u})
    {
        SCOPED_TRACE(stride);
        ViewerList list;
        std::set<DWORD> reference;
        for (int step = 0; step < 20000; ++step)
        {
            // IDs are multiples of the stride, 0 included; the largest, 1999 * 0x10000 =
            // 131006464, still fits a DWORD.
            const DWORD id = DWORD(random() % 2000) * stride;
            if (random() % 2)
            {
                // One live player stands behind every ID, so a null from Find can only mean that
                // the ID is not registered.
                list.Add(id, p->GetRef());
                reference.insert(id);
            }
            else
            {
                // erase returns 1 only if the ID was present, which is when Delete must report
                // true.
                EXPECT_EQ(list.Delete(id), reference.erase(id) == 1);
            }
        }
        ASSERT_EQ(list.GetCount(), int(reference.size()));
        for (DWORD probe = 0; probe < 2000; ++probe)
            ASSERT_EQ(list.Find(probe * stride) != nullptr, reference.count(probe * stride) == 1);
        int visited = 0;
        list.ForEach([&](GameObj*) { ++visited; });
        EXPECT_EQ(visited, list.GetCount());
    }
}
