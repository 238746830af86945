// The checkpoints of the players who wrote requests: which one a lost
// request brings a player back to, and which ones go.
#include <gtest/gtest.h>

#include "GameLogic/Controlers/KeptSaves.h"

namespace
{
auto Online(bool online)
{
    return [online](DWORD) { return online; };
}
} // namespace

// A lost request numbered n brings its player back to his latest checkpoint
// marked below n; none below it (or a number 0, not known): none.
TEST(SaveCheckpoints, TheLatestCheckpointBeforeTheLostRequest)
{
    struct Case
    {
        uint64_t number;
        const char* entry; // null: none
    };
    const Case cases[] = {{1, nullptr}, {3, nullptr}, {4, "at 3"}, {7, "at 3"}, {8, "at 7"}, {100, "at 9"}, {0, nullptr}};
    for (const Case& c : cases)
    {
        SaveCheckpoints points;
        points.Add(5, 3, "at 3");
        points.Add(5, 7, "at 7");
        points.Add(5, 9, "at 9");
        points.Add(6, 2, "of another");
        std::string entry = "untouched";
        EXPECT_EQ(points.TakeBefore(5, c.number, entry), c.entry != nullptr) << c.number;
        EXPECT_EQ(entry, c.entry ? c.entry : "untouched") << c.number;
        EXPECT_EQ(points.CountOf(5), 0u) << "a withheld player needs none";
        EXPECT_EQ(points.CountOf(6), 1u);
    }
}

// Once every packet up to a mark is settled, a player online keeps his
// latest checkpoint so settled and the later ones; one who left keeps only
// those not settled. A save of his drops them all.
TEST(SaveCheckpoints, WhatGoes)
{
    SaveCheckpoints points;
    for (uint64_t mark = 1; mark <= 5; ++mark)
        points.Add(5, mark, "at " + std::to_string(mark));
    points.Prune(0, Online(true));
    EXPECT_EQ(points.CountOf(5), 5u);
    points.Prune(3, Online(true));
    EXPECT_EQ(points.CountOf(5), 3u);
    std::string entry;
    {
        SaveCheckpoints same;
        for (uint64_t mark = 1; mark <= 5; ++mark)
            same.Add(5, mark, "at " + std::to_string(mark));
        same.Prune(3, Online(true));
        EXPECT_TRUE(same.TakeBefore(5, 4, entry));
        EXPECT_EQ(entry, "at 3") << "the latest settled one stays";
    }
    points.Prune(4, Online(false));
    EXPECT_EQ(points.CountOf(5), 1u) << "only the one not settled";
    points.Prune(5, Online(false));
    EXPECT_EQ(points.CountOf(5), 0u);

    points.Add(5, 6, "at 6");
    points.Add(5, 7, "at 7");
    points.NoteSave(5);
    EXPECT_EQ(points.CountOf(5), 0u);
    EXPECT_FALSE(points.TakeBefore(5, 8, entry));
}

// The players noted since the last take, each once.
TEST(SaveCheckpoints, TheNotedPlayersEachOnce)
{
    SaveCheckpoints points;
    EXPECT_TRUE(points.TakeNoted().empty());
    for (DWORD id : {7u, 7u, 3u, 7u, 3u})
        points.NoteRequest(id);
    EXPECT_EQ(points.TakeNoted(), (std::vector<DWORD>{3, 7}));
    EXPECT_TRUE(points.TakeNoted().empty());
}
