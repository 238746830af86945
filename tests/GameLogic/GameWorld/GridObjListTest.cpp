#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "GameLogic/GameWorld/Objects/GridObjList.h"

namespace
{
// The list never reads its objects: distinct addresses stand for them.
GameObj* Fake(DWORD uniqueID)
{
    static std::vector<long long> pool(4096);
    return reinterpret_cast<GameObj*>(&pool[uniqueID % pool.size()]);
}

// Both ways of reading the list give the reference's objects in unique-ID
// order, at the right positions.
void ExpectSame(const GridObjList& list, const std::map<DWORD, GameObj*>& expected)
{
    ASSERT_EQ(list.GetCount(), int(expected.size()));
    int at = 0;
    for (const auto& [uid, obj] : expected)
        EXPECT_EQ(list.GetAt(at++), obj) << "position " << at - 1;
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);
    std::vector<GameObj*> walked;
    list.ForEach([&](GameObj* obj, int position) {
        EXPECT_EQ(position, int(walked.size()));
        walked.push_back(obj);
    });
    std::vector<GameObj*> want;
    for (const auto& [uid, obj] : expected)
        want.push_back(obj);
    EXPECT_EQ(walked, want);
}
} // namespace

// The first object is kept apart from the array: every change at the front
// (an ID below all others, the first deleted, the last one deleted, growth of
// the array) must leave it the object of the lowest ID.
TEST(GridObjList, FirstObjectFollowsEveryChangeAtTheFront)
{
    struct Step
    {
        bool Add;
        DWORD UniqueID;
        bool Changes;
    };
    const std::vector<Step> steps = {
        {true, 50, true},  {true, 40, true},  {true, 60, true},  {true, 40, false}, {true, 10, true},
        {true, 30, true},  {true, 20, true},  {false, 10, true}, {false, 10, false}, {false, 20, true},
        {false, 60, true}, {false, 30, true}, {false, 40, true}, {false, 50, true},  {false, 50, false},
        {true, 70, true},  {true, 5, true},
    };
    GridObjList list;
    std::map<DWORD, GameObj*> expected;
    ExpectSame(list, expected);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << (step.Add ? "add " : "delete ") << step.UniqueID);
        if (step.Add)
        {
            EXPECT_EQ(list.Add(step.UniqueID, Fake(step.UniqueID)), step.Changes);
            expected.emplace(step.UniqueID, Fake(step.UniqueID));
        }
        else
        {
            EXPECT_EQ(list.Delete(step.UniqueID), step.Changes);
            expected.erase(step.UniqueID);
        }
        ExpectSame(list, expected);
    }
}

TEST(GridObjList, AgreesWithAMapThroughAddsAndDeletes)
{
    std::mt19937 random(11);
    GridObjList list;
    std::map<DWORD, GameObj*> expected;
    for (int round = 0; round < 3000; ++round)
    {
        const DWORD uid = random() % 40;
        if (random() % 2)
        {
            EXPECT_EQ(list.Add(uid, Fake(uid)), expected.emplace(uid, Fake(uid)).second);
        }
        else
        {
            EXPECT_EQ(list.Delete(uid), expected.erase(uid) == 1);
        }
        ExpectSame(list, expected);
        if (testing::Test::HasFailure())
            return;
    }
}
