// The client packet table as a whole: which pairs are known, the order of the
// handler slots, the event names, and that every record carries its own pair.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameLogic/ClientPack/ClientPackRecords.h"
#include "GameLogic/ClientPack/ClientPackTable.h"

namespace
{
// Known types per group, as ranges [first, last].
const std::map<int, std::vector<std::pair<int, int>>> kKnown = {
    {1, {{1, 5}, {7, 27}, {32, 36}}}, {2, {{1, 13}}}, {3, {{1, 25}, {32, 38}, {43, 63}, {254, 254}}},
    {4, {{1, 5}}}, {5, {{1, 3}}}, {6, {{1, 12}}}, {7, {{1, 25}, {32, 41}, {48, 67}}},
    {8, {{1, 3}, {5, 7}, {9, 12}, {14, 32}, {34, 39}}}, {9, {{1, 12}}}, {10, {{1, 8}}}, {11, {{1, 2}}},
    {12, {{1, 16}}}, {13, {{1, 18}}}, {14, {{1, 4}}}, {15, {{1, 25}}}, {16, {{1, 2}}}, {17, {{1, 7}}},
    {18, {{1, 7}}}, {19, {{1, 3}}}, {20, {{1, 5}}}, {21, {{1, 6}}}, {22, {{1, 13}}}, {23, {{1, 5}}},
    {24, {{1, 1}}}, {25, {{1, 9}}}, {26, {{1, 9}, {17, 19}}}, {27, {{1, 6}}}, {50, {{12, 12}}},
};

// Looks the pair up in the ranges above, both ends included. A group that is not listed has no
// known types. The tests compare the real table with this, so a pair added there must be added to
// the ranges too.
bool Known(int group, int type)
{
    auto it = kKnown.find(group);
    if (it == kKnown.end())
        return false;
    for (auto [first, last] : it->second)
        if (type >= first && type <= last)
            return true;
    return false;
}
} // namespace

TEST(ClientPackTable, KnowsExactlyTheListedPairs)
{
    int known = 0;
    // Goes through all 65536 pairs. The counters are ints because a BYTE would wrap from 255 to 0
    // and the loop would never end.
    for (int group = 0; group < 256; ++group)
        for (int type = 0; type < 256; ++type)
        {
            const int slot = ClientPackTable::SlotOf(static_cast<BYTE>(group), static_cast<BYTE>(type));
            ASSERT_EQ(slot >= 0, Known(group, type)) << group << "/" << type;
            if (slot < 0)
                continue;
            ++known;
            // Goes back from the slot to the pair. Since every known pair finds itself again, no
            // two pairs can share a slot.
            const tagClientPackRow& row = ClientPackTable::Row(slot);
            EXPECT_EQ(row.Group, group);
            EXPECT_EQ(row.Type, type);
        }
    EXPECT_EQ(known, 370);
}

TEST(ClientPackTable, RefusesTypeZeroAndTheGaps)
{
    // Mostly the edges of the gaps: in group 3, types 26 and 39 follow a range, 42 comes before
    // one, and 253 and 255 stand on either side of the lone 254.
    const std::vector<std::pair<int, int>> refused = {
        {1, 0}, {1, 6}, {1, 28}, {1, 31}, {3, 0}, {3, 26}, {3, 39}, {3, 42}, {3, 64}, {3, 253}, {3, 255},
        {7, 26}, {7, 31}, {7, 42}, {7, 47}, {8, 4}, {8, 8}, {8, 13}, {8, 33}, {24, 2}, {26, 10}, {26, 16},
        {50, 1}, {50, 0}, {0, 1}, {28, 1}, {49, 1}, {51, 1}, {255, 1}};
    // Asks for exactly -1, where the test above accepts any negative slot.
    for (auto [group, type] : refused)
        EXPECT_EQ(ClientPackTable::SlotOf(static_cast<BYTE>(group), static_cast<BYTE>(type)), -1) << group << "/" << type;
    for (const auto& [group, ranges] : kKnown)
        EXPECT_EQ(ClientPackTable::SlotOf(static_cast<BYTE>(group), 0), -1) << group;
}

TEST(ClientPackTable, SlotsStandInTheGroupOrderWithTheirCounts)
{
    // Groups in slot order with the number of rows each has. Groups 26, 27 and 2 take slots 0 to
    // 11, 12 to 17 and 18 to 30, so group 3 begins at 31. The order is not numeric, and a row
    // added to one group shifts every later slot.
    const std::vector<std::pair<int, int>> order = {
        {26, 12}, {27, 6}, {2, 13}, {3, 54}, {1, 31}, {6, 12}, {7, 55}, {4, 5}, {5, 3}, {8, 35},
        {9, 12},  {11, 2}, {12, 16}, {10, 8}, {15, 25}, {13, 18}, {14, 4}, {17, 7}, {16, 2}, {19, 3},
        {18, 7},  {21, 6}, {20, 5}, {23, 5}, {22, 13}, {25, 9}, {24, 1}, {50, 1}};
    // Declared outside the loops because it runs on from group to group and at the end must equal
    // the size of the table.
    int slot = 0;
    for (auto [group, count] : order)
        for (int i = 0; i < count; ++i, ++slot)
            ASSERT_EQ(ClientPackTable::Row(slot).Group, group) << "slot " << slot;
    EXPECT_EQ(slot, ClientPackTable::PackCount);
}

TEST(ClientPackTable, SlotsInsideAGroupFollowTheTable)
{
    // Samples of the rows' order inside their groups, and the two ends.
    const std::vector<std::tuple<int, int, int, std::string>> rows = {
        {0, 26, 7, "tagCBeginVs"},
        {11, 26, 19, "tagCHightLadderChallenge"},
        {12, 27, 6, "tagCGPlayerBourseItemChangePrice"},
        {18, 2, 13, "tagCTalkBattlefield"},
        {31, 3, 60, "tagCReceiveRecallReward"},
        {46, 3, 254, "tagCFakePack"},
        {85, 1, 32, "tagCClientMachineNote"},
        {96, 1, 1, "tagCPlayerLogin"},
        {115, 1, 26, "tagGetNewGuyCountBackwardsAward"},
        {368, 24, 1, "tagCGameServerGeneralPack"},
        {369, 50, 12, "tagCGMCMD"},
    };
    // Inside a group the rows need not follow the type. Group 1 starts at slot 85 with type 32,
    // and its type 1 comes at slot 96, so a slot cannot be worked out from the type and has to
    // come from SlotOf.
    for (const auto& [slot, group, type, record] : rows)
    {
        const tagClientPackRow& row = ClientPackTable::Row(slot);
        EXPECT_EQ(row.Group, group) << slot;
        EXPECT_EQ(row.Type, type) << slot;
        EXPECT_EQ(row.Record, record) << slot;
    }
}

TEST(ClientPackTable, EventIsOnAndTheRecordWithoutTag)
{
    std::set<std::string> events;
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
    {
        const tagClientPackRow& row = ClientPackTable::Row(slot);
        const std::string record = row.Record;
        // The substr(3) below takes the prefix for granted, so a name without it ends the test
        // here.
        ASSERT_EQ(record.rfind("tag", 0), 0u) << record;
        // For example "tagCPlayerLogin" gives "OnCPlayerLogin": the C stays, as just the three
        // letters of "tag" are dropped.
        EXPECT_EQ(std::string(row.Event), "On" + record.substr(3));
        EXPECT_EQ(std::string(row.Layout().Name), record);
        events.insert(row.Event);
    }
    // The set drops duplicates, so a full count means that no two records share an event name.
    EXPECT_EQ(events.size(), 370u);
    EXPECT_STREQ(ClientPackTable::Row(ClientPackTable::SlotOf(6, 2)).Event, "OnRoleUseSkill");
    EXPECT_STREQ(ClientPackTable::Row(ClientPackTable::SlotOf(3, 1)).Event, "OnCAddPoint");
}

TEST(ClientPackTable, RecordKindsAndSizes)
{
    int fixed = 0, headOnly = 0, three = 0, six = 0, largest = 0;
    std::string largestName;
    std::set<std::string> variable;
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
    {
        const tagRecordLayout& layout = ClientPackTable::Row(slot).Layout();
        // Every record begins with its two head bytes.
        ASSERT_GE(layout.FieldCount, 2);
        EXPECT_TRUE(layout.Fields[0].Flags & RecordFieldHead);
        EXPECT_TRUE(layout.Fields[1].Flags & RecordFieldHead);
        // For a variable record MinLength is just the part without its texts and lists, so it is
        // left out of the size counts.
        if (!layout.Fixed)
        {
            variable.insert(layout.Name);
            continue;
        }
        ++fixed;
        // A comparison adds 1 when it holds and 0 when it does not. The size 2 is a record with
        // nothing behind its head.
        headOnly += layout.MinLength == 2;
        three += layout.MinLength == 3;
        six += layout.MinLength == 6;
        if (layout.MinLength > largest)
        {
            largest = layout.MinLength;
            largestName = layout.Name;
        }
    }
    // With the 33 variable records named below this makes 370, the whole table.
    EXPECT_EQ(fixed, 337);
    EXPECT_EQ(headOnly, 18);
    EXPECT_EQ(three, 98);
    EXPECT_EQ(six, 59);
    EXPECT_EQ(largest, 281);
    EXPECT_EQ(largestName, "tagCAccessLogin");
    const std::set<std::string> expected = {
        "tagCPlayerLogin", "tagCClientVersion", "tagCAntiCheatUserData", "tagCSaveCard", "tagCChangePassword",
        "tagCCustomRefresh", "tagCClientMachineNote", "tagCClientUserNote", "tagCTalkBattlefield", "tagCTalkGong",
        "tagCTalkQing", "tagCTalkBang", "tagCTalkYou", "tagCTalkDui", "tagCTalkMi", "tagCTalkArea",
        "tagCTalkCountry", "tagCTalkMiFix", "tagCWriteLetter", "tagCGBLetter", "tagCImpeach", "tagCFakePack",
        "tagCUseSpeaker", "tagCNPCAnswer", "tagCSearchFamily", "tagCKingXiHongMing", "tagCSendMail",
        "tagCBeginShop", "tagCRenamePet", "tagCGameServerGeneralPack", "tagCFindPlayerByLabel", "tagCChatVsRoom",
        "tagCGMCMD"};
    // Compares the full sets, so a record that turns from fixed to variable, or back, is reported
    // even if the total stays the same.
    EXPECT_EQ(variable, expected);
}

TEST(ClientPackTable, EveryRecordReadsAPacketOfItsPairWithItsOwnHead)
{
    // A packet of the pair's head and the record's fixed part, all zero after
    // the head: every record takes it whole (a variable record with empty
    // texts and lists), so the row's reader is the pair's own record.
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
    {
        const tagClientPackRow& row = ClientPackTable::Row(slot);
        // Sized by MinLength: 6 bytes for tagCChooseRole, and 64 for tagCSendMail, whose body and
        // item list are then empty.
        std::vector<BYTE> packet(static_cast<size_t>(row.Layout().MinLength), 0);
        packet[0] = row.Group;
        packet[1] = row.Type;
        EXPECT_EQ(row.ReadStatic(packet.data(), static_cast<int32_t>(packet.size())), row.Layout().MinLength)
            << row.Record;
        // One byte too many. Variable records have to refuse it as well: their lengths are all 0,
        // so no text or list can take it in.
        packet.push_back(0);
        EXPECT_EQ(row.ReadStatic(packet.data(), static_cast<int32_t>(packet.size())), 0) << row.Record;
    }
}

TEST(ClientPackTable, NoRecordReadsPastALengthOfZero)
{
    // The head alone, in a buffer of exactly its two bytes, with the length 0:
    // every reader refuses it without a read past the buffer.
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
    {
        const tagClientPackRow& row = ClientPackTable::Row(slot);
        std::vector<BYTE> head = {row.Group, row.Type};
        EXPECT_EQ(row.ReadStatic(head.data(), 0), 0) << row.Record;
    }
}

namespace
{
// The first two bytes a record writes: its own head.
template <typename Record>
std::pair<int, int> HeadOf()
{
    // The record is built with its defaults and not filled from a packet, so the head it writes is
    // the one it sets itself. GetLength supplies the size of the buffer that WriteData fills.
    Record record;
    std::vector<BYTE> bytes(static_cast<size_t>(record.GetLength()));
    record.WriteData(bytes.data(), static_cast<int>(bytes.size()));
    return {bytes[0], bytes[1]};
}

struct HeadCase
{
    int Group;
    int Type;
    const char* Record;
    // A plain function pointer has the same type whatever the record, so one array can hold them
    // all. The record is built when the test makes the call, not while the array is set up.
    std::pair<int, int> (*Head)();
};

// Expands the packet list once more, one row per entry: an entry (1, 1, CPlayerLogin) becomes 1,
// 1, "tagCPlayerLogin" and the HeadOf for that record. The rows keep the list's order, and the
// test below relies on that.
const HeadCase kHeads[] = {
#define MS_CLIENT_PACK(group, type, Name) {group, type, "tag" #Name, &HeadOf<tag##Name>},
#include "GameLogic/ClientPack/ClientPackList.h"
};
} // namespace

TEST(ClientPackTable, EveryRecordCarriesItsPairInItsHead)
{
    ASSERT_EQ(std::size(kHeads), 370u);
    for (size_t slot = 0; slot < std::size(kHeads); ++slot)
    {
        const HeadCase& c = kHeads[slot];
        // Compares the pair given in the list with the one the record writes. A mismatch would
        // mean that the record is filed under a pair it does not carry.
        EXPECT_EQ(c.Head(), std::make_pair(c.Group, c.Type)) << c.Record;
        // The position in the list is the slot itself, so moving an entry in the list changes its
        // slot.
        EXPECT_EQ(ClientPackTable::SlotOf(static_cast<BYTE>(c.Group), static_cast<BYTE>(c.Type)),
                  static_cast<int>(slot)) << c.Record;
        EXPECT_STREQ(ClientPackTable::Row(static_cast<int>(slot)).Record, c.Record);
    }
}
