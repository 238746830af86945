// The GM operations imposed on a player: their times and texts, their section
// of the save data and the message that takes them to the database server at
// once, written out here byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/GMOper/GMOperManager.h"
#include "GameLogic/GameWorld/PlayerRecords/SaveSectionReader.h"
#include "PlayerFeatureWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Times are day counts with the time of day as the fraction: 45001.5 reads further down as
// 2023-3-16 12:0:0, and this moment, 90 minutes before 7:30, is 6:00 on 2023-3-15.
constexpr double kNow = kFeatureNow;

// One record is 190 bytes: 4 + 1 + 8 + 8 + 65 + 100 + 4. The texts have fixed widths, so their
// lengths do not change its size. The default of reserved is built from a count because a literal
// of zero bytes would convert to an empty string and leave the record four bytes short.
Bytes Oper(uint32_t player, uint8_t code, double start, double end, const std::string& acc, const std::string& msg,
           const std::string& reserved = std::string(4, '\0'))
{
    return Bytes().u32(player).u8(code).f64(start).f64(end).text(acc, 65).text(msg, 100).raw(reserved);
}

} // namespace

TEST(GMOper, ANewOperationItsTimesAndTexts)
{
    PlayerFeatureWorld world;
    GMOperManager& opers = *world.MakePlayer(1, 42)->GetGMOperManager();
    LogCapture log;
    GMOper* op = opers.AddGMOper(3);
    ASSERT_NE(op, nullptr);
    // Adding logs at lsError even when it succeeds: result:0 marks a new operation, result:1 a
    // code that was already there.
    EXPECT_EQ(log.Count("GMOperManager::AddGMOper PlayerID:42 oper:3 result:0", lsError), 1);
    EXPECT_EQ(op->GetPlayerID(), 42u);
    EXPECT_EQ(op->GetOper(), 3);
    EXPECT_DOUBLE_EQ(op->GetStartDateTime(), kNow);
    EXPECT_DOUBLE_EQ(op->GetEndDateTime(), 0.0);
    EXPECT_EQ(op->GetStartTime(), "") << "the start text comes only with a read record";
    op->SetStartTime();
    EXPECT_EQ(op->GetStartTime(), "") << "nor does setting the start make it";

    // The length is given in minutes and a day has 1440 of them, so 90 adds 0.0625 of a day.
    // Unlike the start, the end gets its text at once.
    op->SetLastTime(90);
    EXPECT_DOUBLE_EQ(op->GetEndDateTime(), kNow + 90.0 / 1440.0);
    EXPECT_EQ(op->GetEndTime(), "2023-3-15 7:30:0");

    EXPECT_EQ(opers.AddGMOper(3), op) << "a present code answers its operation";
    EXPECT_EQ(log.Count("GMOperManager::AddGMOper PlayerID:42 oper:3 result:1", lsError), 1);
    EXPECT_DOUBLE_EQ(op->GetEndDateTime(), kNow + 90.0 / 1440.0) << "unchanged";

    // Texts are kept as a load will give them back: at most width - 1 bytes.
    struct Case
    {
        size_t Length;
        size_t Kept;
        int Lines;
    };
    // The 65-byte field keeps one byte for the closing zero, so 64 characters fit and 65 lose
    // their last one with one line logged. Each case has its own capture, so the counts do not add
    // up.
    for (const Case& c : {Case{10, 10, 0}, Case{64, 64, 0}, Case{65, 64, 1}, Case{70, 64, 1}})
    {
        LogCapture cut;
        op->SetGMAccID(std::string(c.Length, 'g'));
        EXPECT_EQ(op->GetGMAccID(), std::string(c.Kept, 'g')) << c.Length;
        EXPECT_EQ(cut.Count("GMOper::SetGMAccID the text of", lsError), c.Lines) << c.Length;
    }
    // The same rule for the 100-byte field: 99 characters are the most that are kept.
    for (const Case& c : {Case{5, 5, 0}, Case{99, 99, 0}, Case{100, 99, 1}, Case{150, 99, 1}})
    {
        LogCapture cut;
        op->SetMsg(std::string(c.Length, 'm'));
        EXPECT_EQ(op->GetMsg(), std::string(c.Kept, 'm')) << c.Length;
        EXPECT_EQ(cut.Count("GMOper::SetMsg the text of", lsError), c.Lines) << c.Length;
    }
    op->SetGMAccID("gm1");
    op->SetMsg("quiet");
    // The section is a 32-bit count followed by the records. The short texts replace ones of 64
    // and 99 characters, so the comparison also shows that no leftover bytes get into the record.
    EXPECT_EQ(opers.GetSaveData(), Bytes().u32(1).raw(Oper(42, 3, kNow, kNow + 90.0 / 1440.0, "gm1", "quiet")).b);
}

// The list files an operation under the whole code given; the record keeps
// its low byte, the code it is filed under after the next login.
TEST(GMOper, CodesAreFiledWholeAndDeletesOfMissingCodesLogged)
{
    PlayerFeatureWorld world;
    GMOperManager& opers = *world.MakePlayer(1, 42)->GetGMOperManager();
    struct Case
    {
        int Code;
        int Kept;
    };
    // Added in this order; the list is in unsigned code order.
    const Case cases[] = {{300, 44}, {200, 200}, {-1, 255}, {0, 0}, {256, 0}};
    // The low byte of 300 (256 + 44) is 44, that of -1 (0xFFFFFFFF) is 255 and that of 256 is 0.
    // Codes 0 and 256 thus report the same value and still stay two operations.
    for (const Case& c : cases)
    {
        LogCapture log;
        GMOper* op = opers.AddGMOper(c.Code);
        ASSERT_NE(op, nullptr) << c.Code;
        EXPECT_EQ(op->GetOper(), c.Kept) << c.Code;
        EXPECT_EQ(log.Count("oper:" + std::to_string(c.Code) + " result:0", lsError), 1) << c.Code;
    }
    ASSERT_EQ(opers.GetCount(), 5);
    const int order[] = {0, 200, 0, 44, 255};   // codes 0, 200, 256, 300, 0xFFFFFFFF
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(opers.GetAt(i)->GetOper(), order[i]) << i;
    EXPECT_EQ(opers.GetAt(5), nullptr);
    EXPECT_EQ(opers.GetAt(-1), nullptr);
    EXPECT_EQ(opers.AddGMOper(300), opers.GetAt(3)) << "300 finds its own, not 44";
    // Deleting looks for the whole code too: 256 takes out its own operation and leaves code 0 in
    // place.
    opers.DeleteOper(300);
    opers.DeleteOper(-1);
    opers.DeleteOper(256);
    ASSERT_EQ(opers.GetCount(), 2);
    EXPECT_EQ(opers.GetAt(1)->GetOper(), 200);
    // This is a new operation, as the deleted -1 was filed under 0xFFFFFFFF. It is added before
    // the capture starts, because its own lsError line would upset the exact list of texts
    // compared next.
    opers.AddGMOper(255);

    LogCapture log;
    opers.DeleteOper(7);
    opers.DeleteOper(-4);
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{"GMOperManager::DeleteOper oper = 7 failed!",
                                        "GMOperManager::DeleteOper oper = -4 failed!"}));
    opers.DeleteOper(255);
    EXPECT_EQ(opers.GetCount(), 2);
    opers.Clear();
    EXPECT_EQ(opers.GetSaveData(), Bytes().u32(0).b);
}

TEST(GMOper, LoadKeepsTheRecordsAsTheyCameAndTheLastOfACodeWins)
{
    PlayerFeatureWorld world;
    GMOperManager& opers = *world.MakePlayer(1, 42)->GetGMOperManager();
    const double start = 45001.5, end = 45002.0;
    // The records name player 7 although the manager belongs to player 42, and code 9 comes twice
    // around code 2. The first account text fills all 65 bytes and so has no closing zero.
    const Bytes section = Bytes()
                              .u32(3)
                              .raw(Oper(7, 9, start, end, std::string(65, 'g'), "first"))
                              .raw(Oper(7, 2, start, end, "b", "two", "\x01\x02\x03\x04"))
                              .raw(Oper(7, 9, start, end, "c", "last"));
    SaveSectionReader reader(section.data(), int(section.size()));
    LogCapture log;
    ASSERT_TRUE(opers.LoadSaveData(reader));
    // A line is logged for each record read, so the first record of code 9 counts although a later
    // one replaces it.
    EXPECT_EQ(log.Count("GMOper::ReadData StartTime:45001.500000  EndTime:45002.000000", lsError), 3);
    ASSERT_EQ(opers.GetCount(), 2);
    // Index 0 is code 2: the loaded list is in code order, not in the order of the section.
    GMOper* two = opers.GetAt(0);
    EXPECT_EQ(two->GetStartTime(), "2023-3-16 12:0:0");
    EXPECT_EQ(two->GetEndTime(), "2023-3-17 0:0:0");
    EXPECT_EQ(opers.GetAt(1)->GetMsg(), "last");
    // Saved as read: the owner's ID of the records, their reserved bytes.
    EXPECT_EQ(opers.GetSaveData(), Bytes()
                                       .u32(2)
                                       .raw(Oper(7, 2, start, end, "b", "two", "\x01\x02\x03\x04"))
                                       .raw(Oper(7, 9, start, end, "c", "last"))
                                       .b);

    GMOper single;
    const Bytes one = Oper(1, 4, start, end, std::string(65, 'g'), "m");
    // ReadData answers the number of bytes it used, or 0 when fewer than a whole record of 190 are
    // given.
    EXPECT_EQ(single.ReadData(one.data(), int(one.size())), 190);
    EXPECT_EQ(single.GetGMAccID(), std::string(64, 'g')) << "the reader forces the last byte to 0";
    EXPECT_EQ(single.ReadData(one.data(), 189), 0) << "never past the bytes given";

    // The count promises two records but the section ends after one, at 4 + 190 bytes.
    const Bytes cut = Bytes().u32(2).raw(Oper(7, 5, start, end, "x", "y"));
    SaveSectionReader cutReader(cut.data(), int(cut.size()));
    EXPECT_FALSE(opers.LoadSaveData(cutReader));
    // The capture has been running since the first load, so a count of 1 also means that the good
    // section logged no such error.
    EXPECT_EQ(log.Count("Error in tagGMOper : ", lsError), 1);
    EXPECT_EQ(opers.GetCount(), 2) << "nothing of a refused section is taken";
}

TEST(GMOper, SyncSaveToDBSendsTheSectionAtOnce)
{
    PlayerFeatureWorld world;
    Player* player = world.MakePlayer(1, 42);
    GMOperManager& opers = *player->GetGMOperManager();
    // The message is the byte 82, the player's ID and then the same section GetSaveData gives; an
    // empty list is still sent, as a count of 0.
    opers.Sync_SaveToDB();
    ASSERT_EQ(world.Packets.size(), 1u);
    EXPECT_EQ(world.Packets[0].Bytes, Bytes().u8(82).u32(42).u32(0).b) << "no operations: 9 bytes";
    EXPECT_EQ(world.Packets[0].Option, 0);
    EXPECT_EQ(world.Packets[0].Destination, 2);

    // Adding and editing send nothing by themselves; the second packet comes from the next sync.
    // The end is 0 because no length was set, and the message is 9 + 190 = 199 bytes.
    GMOper* op = opers.AddGMOper(1);
    op->SetGMAccID("gm");
    opers.Sync_SaveToDB();
    ASSERT_EQ(world.Packets.size(), 2u);
    EXPECT_EQ(world.Packets[1].Bytes, Bytes().u8(82).u32(42).u32(1).raw(Oper(42, 1, kNow, 0, "gm", "")).b);

    // With an owner ID of 0 the call only logs, even though the manager still holds an operation.
    player->SetID(0);
    LogCapture log;
    opers.Sync_SaveToDB();
    EXPECT_EQ(world.Packets.size(), 2u);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"GMOperManager::Sync_SaveToDB this->m_Owner->GetID() == 0!"});
}
