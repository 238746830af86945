// The GameServer packet table as a whole: which pairs are known, the order
// and names of the handler slots, and the record each pair is read into.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameServerPack/ServerPackTable.h"

namespace
{
// One expected row of the table. The position of a row in kSlots is the slot number it is checked
// against, so moving a line there changes what the test demands.
struct Row
{
    int Group;
    int Type;
    const char* Slot;
};

// The handler slots in their order, with the pair each takes.
const Row kSlots[] = {
    {2, 1, "OnMTeamRefresh"},
    {3, 5, "OnMPlayerTruckStateRefresh"},
    {3, 1, "OnMTruckRefresh"},
    {3, 3, "OnMTruckRefreshAnswer"},
    {3, 2, "OnMTruckMsg"},
    {1, 8, "OnMActiveEvent"},
    {1, 9, "OnMOnAllMapServerInitOK"},
    {1, 7, "OnMExpRateChange"},
    {1, 6, "OnMOnHour"},
    {1, 20, "OnMPlayerGameServerInitOK"},
    {1, 16, "OnMMissionPub"},
    {1, 1, "OnMOnDay"},
    {1, 3, "OnMOnMonth"},
    {1, 2, "OnMOnWeek"},
    {1, 4, "OnMOnYear"},
    {1, 17, "OnMSavePlayer"},
    {1, 5, "OnMGameServerInitOK"},
    {1, 23, "OnMUpdatePlayerName"},
    {1, 19, "OnMBroadcastMsg"},
    {1, 22, "OnMGeneralPack"},
    {1, 21, "OnPlayerRouteServerInitOK"},
    {1, 18, "OnMOnTimeSync"},
    {6, 3, "OnMQueryPlayerPosResult"},
    {6, 2, "OnMQueryPlayerPos"},
    {6, 1, "OnMFriendInfo"},
    {7, 1, "OnMCanSendPackAnswerResult"},
    {4, 4, "OnMClearForbiddenDrop"},
    {4, 3, "OnMForbiddenDrop"},
    {4, 1, "OnMLeaveEvent"},
    {4, 6, "OnLMUpdataLastOrderId"},
    {4, 2, "OnMPayMoney"},
    {4, 5, "OnPlayerCoinToGold"},
    {5, 1, "OnMFamilyRefresh"},
    {5, 3, "OnGMDelFamilyTech"},
    {5, 2, "OnGMFamilyTechInfo"},
    {8, 2, "OnMInitFamilyWarFB"},
    {8, 3, "OnMFamilyWarEnd"},
    {8, 5, "OnMOpenAnswerFB"},
    {8, 6, "OnMPlayerCountByCountry"},
    {8, 1, "OnMLeaveFB"},
    {8, 4, "OnMRequestFamilyWar"},
    {9, 2, "OnGMMergeQueryNewAccountResult"},
    {9, 1, "OnGMMergeRegisterPlayerResult"},
};
} // namespace

// Each slot is compared by position, then looked up again by its pair, so Row and SlotOf must stay
// inverse to each other. The name rule skips three letters of the record: "tagMOnDay" + 3 is
// "MOnDay", which gives "OnMOnDay".
TEST(ServerPackTable, HoldsTheFortyThreeKindsInTheOrderOfTheirSlots)
{
    // Stops the test when the counts differ, since the loop below runs to PackCount and would
    // index past the end of kSlots.
    ASSERT_EQ(std::size(kSlots), size_t(ServerPackTable::PackCount));
    for (int slot = 0; slot < ServerPackTable::PackCount; ++slot)
    {
        const Row& want = kSlots[slot];
        SCOPED_TRACE(want.Slot);
        const tagPackRow& row = ServerPackTable::Row(slot);
        EXPECT_EQ(row.Group, want.Group);
        EXPECT_EQ(row.Type, want.Type);
        EXPECT_STREQ(row.Event, want.Slot);
        // The slot is named after its record: On + the name without "tag".
        EXPECT_EQ(std::string("On") + (row.Record + 3), want.Slot);
        EXPECT_STREQ(row.Layout().Name, row.Record);
        // Going back from pair to slot also catches a pair listed twice, as one pair can answer
        // only one slot.
        EXPECT_EQ(ServerPackTable::SlotOf(row.Group, row.Type), slot);
    }
}

// Walks all 65536 pairs that two bytes can form. With 43 slots already shown to find themselves, a
// count of 43 leaves no room for a further pair.
TEST(ServerPackTable, KnowsNoOtherPair)
{
    int known = 0;
    // The counters are int because a BYTE would wrap from 255 to 0 and the loop would not end.
    for (int group = 0; group < 256; ++group)
        for (int type = 0; type < 256; ++type)
            if (ServerPackTable::SlotOf(static_cast<BYTE>(group), static_cast<BYTE>(type)) >= 0)
                ++known;
    EXPECT_EQ(known, 43);
    // Picked near the edges: (1, 10) lies in a gap of group 1, (1, 24) just past its highest type
    // 23, and (10, 1) past the last group.
    const std::vector<std::pair<int, int>> refused = {{1, 10}, {3, 4}, {10, 1}, {0, 0}, {1, 0},  {1, 15},
                                                      {1, 24}, {2, 2}, {4, 7},  {5, 4}, {6, 4},  {7, 2},
                                                      {8, 0},  {8, 7}, {9, 0},  {9, 3}, {255, 1}};
    for (auto [group, type] : refused)
        EXPECT_EQ(ServerPackTable::SlotOf(static_cast<BYTE>(group), static_cast<BYTE>(type)), -1)
            << group << "/" << type;
}

TEST(ServerPackTable, EveryRecordWritesItsOwnPairFirst)
{
    // The head bytes a record writes are its own; its reader skips them, since
    // the table picked the record by them already.
    struct Head
    {
        int Group;
        int Type;
        std::vector<BYTE> Written;
    };
    std::vector<Head> heads;
// The list header is included with this macro defined, so each of its entries becomes a block that
// builds a fresh record, writes it into a buffer of GetLength bytes and keeps the result with the
// pair the list names.
#define MS_SERVER_PACK(group, type, Name)                                    \
    {                                                                        \
        tag##Name record;                                                    \
        std::vector<BYTE> bytes(static_cast<size_t>(record.GetLength()));    \
        record.WriteData(bytes.data(), static_cast<int>(bytes.size()));      \
        heads.push_back({group, type, bytes});                               \
    }
#include "GameLogic/GameServerPack/ServerPackList.h"
    ASSERT_EQ(heads.size(), 43u);
    for (const Head& h : heads)
    {
        SCOPED_TRACE(std::to_string(h.Group) + "/" + std::to_string(h.Type));
        // A head of two bytes and at least one byte of content; a shorter result stops the test
        // before the bytes are indexed.
        ASSERT_GE(h.Written.size(), 3u);
        EXPECT_EQ(h.Written[0], h.Group);
        EXPECT_EQ(h.Written[1], h.Type);
    }
}
