// A player's battle formations: the 35-byte record, the set kept in ID order,
// and the save block the login reads and the save writes, checked against
// bytes written out here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Actors/CBattleFormation.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Actors/tagBattleFormation.h"
#include "RecordImage.h"
#include "WorldFixture.h"
#include "foundation/ILogger.h"
#include "tests/common/LogCapture.h"

namespace
{
// The values of one record as plain data. The expected bytes are built from it without the class
// under test, so a mistake in that class cannot hide in both sides of a comparison.
struct FormationFields
{
    uint32_t id;
    uint32_t playerID;
    uint8_t active;
    uint16_t lv;
    uint32_t pos[5];
    std::string reserved;   // 4 bytes
};

// One record at its offsets.
std::string FormationBytes(const FormationFields& f)
{
    RecordImage x(35);
    // The record is packed, with no padding: 4 + 4 + 1 + 2 + 5 x 4 + 4 = 35 bytes, and the 16-bit
    // level starts at the odd offset 9. Numbers are little-endian, so the level 0x0102 is stored
    // as 02 01.
    x.u32(0, f.id).u32(4, f.playerID).u8(8, f.active).u16(9, f.lv);
    x.u32(11, f.pos[0]).u32(15, f.pos[1]).u32(19, f.pos[2]).u32(23, f.pos[3]).u32(27, f.pos[4]);
    x.raw(31, f.reserved);
    return x.str();
}

// The block: a 32-bit count, then the records.
std::string Block(uint32_t count, const std::vector<std::string>& records)
{
    // The count is given apart from the records, so a test can write a block whose count does not
    // match what follows.
    std::string out = RecordImage(4).u32(0, count).str();
    for (const auto& r : records)
        out += r;
    return out;
}

const BYTE* Data(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}

int Size(const std::string& s)
{
    return static_cast<int>(s.size());
}

// Neighbouring fields hold different values, so two swapped fields show up in the bytes.
const FormationFields kTwenty = {20, 777, 1, 0x0102, {0xA1A2A3A4, 2, 3, 4, 0xFFFFFFFF}, "\x01\x02\x03\x04"};
// The length 4 is passed because these reserved bytes hold zeros; without it the string would end
// at the first one.
const FormationFields kTen = {10, 777, 0, 9, {11, 12, 13, 14, 15}, std::string("\0\0\xEE\0", 4)};
} // namespace

TEST(tagBattleFormation, WritesEachFieldAtItsOffset)
{
    tagBattleFormation r;
    r.FormationID = kTwenty.id;
    r.PlayerID = kTwenty.playerID;
    r.IsActive = kTwenty.active;
    r.LV = kTwenty.lv;
    r.Pos1 = kTwenty.pos[0];
    r.Pos2 = kTwenty.pos[1];
    r.Pos3 = kTwenty.pos[2];
    r.Pos4 = kTwenty.pos[3];
    r.Pos5 = kTwenty.pos[4];
    std::memcpy(r.Reserved, "\x01\x02\x03\x04", 4);
    EXPECT_EQ(r.GetLength(), 35);
    EXPECT_EQ(r.GetBuffer(), FormationBytes(kTwenty));
    // A new record is zero throughout, the reserved bytes included.
    EXPECT_EQ(tagBattleFormation().GetBuffer(), std::string(35, '\0'));
}

TEST(tagBattleFormation, LengthRules)
{
    const std::string longer = FormationBytes(kTwenty) + "\x55\x66";   // 37 bytes
    // ReadData is given a claimed length and the number of bytes that are really there, and both
    // are tested. A length of 35 is right in itself but still refused when only 34 bytes are
    // available.
    const struct
    {
        int length;
        int avail;
        int result;
        bool logged;
    } cases[] = {
        {34, 37, 0, false},   // shorter than the record: refused
        {35, 37, 35, false},
        {37, 37, 35, true},   // longer: the record, and a line with every given byte
        {0, 37, 35, false},   // the caller vouches for the length
        {0, 34, 0, false},    // ... but the bytes are not there
        {35, 34, 0, false},
    };
    for (const auto& c : cases)
    {
        tagBattleFormation r;
        // A value from before the read, so the comparison below shows that a refused read zeroes
        // the record instead of leaving the old contents.
        r.FormationID = 99;
        LogCapture log;
        EXPECT_EQ(r.ReadData(Data(longer), c.length, c.avail), c.result) << c.length << " " << c.avail;
        EXPECT_EQ(r.GetBuffer(), c.result ? FormationBytes(kTwenty) : std::string(35, '\0')) << c.length;
        const auto errors = log.Texts(lsError);
        // Counts lines of all levels, so a short or refused read must be silent here and not
        // merely free of errors.
        ASSERT_EQ(log.Count(), c.logged ? 1u : 0u) << c.length;
        if (c.logged)
        {
            // 14 is the ID 20 and 09 03 the player 777, lowest byte first. Each byte is written as
            // two digits and a space, and one more space ends the line, hence the two at the end.
            EXPECT_EQ(errors.at(0), "Error in tagBattleFormation : 14 00 00 00 09 03 00 00 01 02 01 A4 A3 A2 A1 02 00 00 "
                                    "00 03 00 00 00 04 00 00 00 FF FF FF FF 01 02 03 04 55 66  ");
        }
    }
}

class BattleFormationTest : public ::testing::Test
{
protected:
    // The ID is set before a formation is added, because AddFormation writes the owner's present
    // ID into the new record.
    BattleFormationTest() { m_Player.SetID(5001); }

    CBattleFormation& Set() { return *m_Player.GetBattleFormationMgr(); }
    // Reads the IDs by position through At, so the result shows the order the set itself keeps.
    std::vector<DWORD> IDs()
    {
        std::vector<DWORD> ids;
        for (int i = 0; i < Set().Count(); ++i)
            ids.push_back(Set().At(i)->GetFormationID());
        return ids;
    }

    // Declared before the player, so the world is built first and destroyed last, and the player
    // lives wholly within it.
    WorldFixture m_World;
    Player m_Player;
};

TEST_F(BattleFormationTest, ThePlayerOwnsOneSet)
{
    // Two calls give the same object: the set belongs to the player and is not made anew for each
    // caller.
    EXPECT_EQ(m_Player.GetBattleFormationMgr(), m_Player.GetBattleFormationMgr());
    EXPECT_EQ(Set().GetOwner(), &m_Player);
    EXPECT_EQ(Set().Count(), 0);
}

TEST_F(BattleFormationTest, AddFindDeleteInIDOrder)
{
    // The IDs are added as 30, 10, 0xFFFFFFF0, 20, so the sorted result cannot come from the order
    // of adding.
    CBattleFormationData* thirty = Set().AddFormation(30);
    ASSERT_NE(thirty, nullptr);
    EXPECT_EQ(thirty->GetFormationID(), 30u);
    EXPECT_EQ(thirty->GetPlayerID(), 5001u);
    EXPECT_EQ(thirty->GetBuffer(), RecordImage(35).u32(0, 30).u32(4, 5001).str()) << "all else zero";

    thirty->SetLV(7);
    thirty->SetIsActive(1);
    thirty->SetPos3(0x12345678);
    // The player's ID changes between the two calls. If adding an existing ID stamped the record
    // again, its player ID would become 6000.
    m_Player.SetID(6000);
    EXPECT_EQ(Set().AddFormation(30), thirty) << "an existing ID gives that formation";
    EXPECT_EQ(thirty->GetLV(), 7);
    EXPECT_EQ(thirty->GetIsActive(), 1);
    EXPECT_EQ(thirty->GetPos3(), 0x12345678u);
    EXPECT_EQ(thirty->GetPlayerID(), 5001u) << "unchanged";

    Set().AddFormation(10);
    // An ID with the top bit set. Compared as a signed number it would be negative and sort to the
    // front.
    Set().AddFormation(0xFFFFFFF0);
    Set().AddFormation(20);
    EXPECT_EQ(IDs(), (std::vector<DWORD>{10, 20, 30, 0xFFFFFFF0}));
    // Positions outside 0 to Count() - 1 give null, on both sides.
    EXPECT_EQ(Set().At(-1), nullptr);
    EXPECT_EQ(Set().At(4), nullptr);
    // The pointer from the first add is still good after other formations were inserted before it.
    EXPECT_EQ(Set().GetFormation(30), thirty);
    EXPECT_EQ(Set().GetFormation(31), nullptr);

    EXPECT_TRUE(Set().DeleteFormation(20));
    // The second delete finds nothing and says so; the set is not changed by it.
    EXPECT_FALSE(Set().DeleteFormation(20));
    EXPECT_EQ(Set().GetFormation(20), nullptr);
    EXPECT_EQ(IDs(), (std::vector<DWORD>{10, 30, 0xFFFFFFF0}));

    Set().Clear();
    EXPECT_EQ(Set().Count(), 0);
    EXPECT_EQ(Set().GetFormation(30), nullptr);
}

TEST_F(BattleFormationTest, LoadReplacesTheSetAndAnswersTheBytesOfTheBlock)
{
    // This formation is not in the block and has to be gone after the load.
    Set().AddFormation(99);
    // The block is followed by the next section of the save data.
    const std::string body = Block(2, {FormationBytes(kTwenty), FormationBytes(kTen)}) + "NEXT";
    LogCapture log;
    // The result is 74, not the 78 bytes given: the caller moves on by it and lands on "NEXT".
    EXPECT_EQ(Set().LoadData(Data(body), Size(body)), 4 + 35 * 2);
    EXPECT_EQ(log.Count(), 0u);
    // The block holds 20 before 10; the set puts them in ID order while loading.
    EXPECT_EQ(IDs(), (std::vector<DWORD>{10, 20}));
    const CBattleFormationData* twenty = Set().GetFormation(20);
    ASSERT_NE(twenty, nullptr);
    EXPECT_EQ(twenty->GetPlayerID(), 777u) << "kept as loaded";
    EXPECT_EQ(twenty->GetIsActive(), 1);
    EXPECT_EQ(twenty->GetLV(), 0x0102);
    EXPECT_EQ(twenty->GetPos1(), 0xA1A2A3A4u);
    EXPECT_EQ(twenty->GetPos2(), 2u);
    EXPECT_EQ(twenty->GetPos3(), 3u);
    EXPECT_EQ(twenty->GetPos4(), 4u);
    EXPECT_EQ(twenty->GetPos5(), 0xFFFFFFFFu);
    EXPECT_EQ(twenty->GetBuffer(), FormationBytes(kTwenty)) << "the reserved bytes too";

    const std::string empty = Block(0, {});
    // An empty block answers 4, the bytes of its count. That keeps it apart from a refused block,
    // which answers 0.
    EXPECT_EQ(Set().LoadData(Data(empty), Size(empty)), 4);
    EXPECT_EQ(Set().Count(), 0);
}

TEST_F(BattleFormationTest, ASecondRecordOfAnIDIsLoggedAndDropped)
{
    FormationFields again = kTen;
    // The level is what tells the two records with ID 10 apart: 9 in the first, 50 in the second.
    again.lv = 50;
    const std::string body = Block(2, {FormationBytes(kTen), FormationBytes(again)});
    LogCapture log;
    EXPECT_EQ(Set().LoadData(Data(body), Size(body)), 4 + 35 * 2) << "the dropped record is still read past";
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{"CBattleFormation::LoadData , FormationID = 10  already exists"});
    ASSERT_EQ(Set().Count(), 1);
    EXPECT_EQ(Set().At(0)->GetLV(), 9) << "the first record is kept";
}

TEST_F(BattleFormationTest, AShortBlockIsRefusedAndTheSetKept)
{
    const std::string one = FormationBytes(kTen);
    const struct
    {
        const char* what;
        std::string bytes;
        // The exact bytes expected in the log line. It is left empty for the long blocks, where
        // the length of the line is checked instead.
        std::string hex;
    } cases[] = {
        {"no bytes", "", ""},
        {"no whole count", std::string("\x01\x00\x00", 3), "01 00 00 "},
        {"one record missing", Block(2, {one}).substr(0, 4) + one.substr(0, 2), "02 00 00 00 0A 00 "},
        {"the last record cut", Block(1, {one.substr(0, 34)}), ""},
        {"a count no block can hold", Block(0xFFFFFFFF, {one}), ""},
        // 4 + 35 x count is 2^32 + 28: in 32 bits it would seem to fit.
        {"a count whose length wraps 32 bits", Block(0x07507508, {one}), ""},
    };
    for (const auto& c : cases)
    {
        Set().Clear();
        // The set is filled afresh for each case with a marked formation, so a load that cleared
        // the set before it checked the block would be seen.
        Set().AddFormation(5)->SetLV(3);
        LogCapture log;
        // The whole length is checked before a record is taken. In the last case the block has 39
        // bytes, more than the wrapped 28, so only a calculation wider than 32 bits refuses it.
        EXPECT_EQ(Set().LoadData(Data(c.bytes), Size(c.bytes)), 0) << c.what;
        ASSERT_EQ(Set().Count(), 1) << c.what;
        EXPECT_EQ(Set().At(0)->GetLV(), 3) << c.what;
        const auto errors = log.Texts(lsError);
        ASSERT_EQ(log.Count(), 1u) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].rfind("Error in tagBattleFormation : ", 0), 0u) << c.what;
        // For the case without bytes the empty hex text is the real expectation, so it is compared
        // exactly too.
        if (!c.hex.empty() || c.bytes.empty())
            EXPECT_EQ(errors[0], "Error in tagBattleFormation : " + c.hex + " ") << c.what;
        else
            EXPECT_EQ(errors[0].size(), std::string("Error in tagBattleFormation : ").size() + c.bytes.size() * 3 + 1)
                << c.what << ": every given byte";
    }
    Set().Clear();
    Set().AddFormation(5);
    LogCapture log;
    // A null pointer is refused whatever length comes with it, and the line quotes no bytes.
    EXPECT_EQ(Set().LoadData(nullptr, 100), 0);
    EXPECT_EQ(Set().Count(), 1);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Error in tagBattleFormation :  "});
}

TEST_F(BattleFormationTest, SaveWritesTheBlockWithThePlayersPresentID)
{
    EXPECT_EQ(Set().GetSaveData(), std::string(4, '\0')) << "an empty set is a zero count";

    const std::string body = Block(2, {FormationBytes(kTwenty), FormationBytes(kTen)});
    ASSERT_EQ(Set().LoadData(Data(body), Size(body)), Size(body));
    // Added while the player's ID is still 5001, then the ID changes. The three records now hold
    // old IDs of two kinds, and the save has to write the new one into all of them.
    Set().AddFormation(15)->SetPos5(0x01020304);
    m_Player.SetID(0x00ABCDEF);

    FormationFields ten = kTen;
    ten.playerID = 0x00ABCDEF;
    FormationFields twenty = kTwenty;
    twenty.playerID = 0x00ABCDEF;
    const FormationFields fifteen = {15, 0x00ABCDEF, 0, 0, {0, 0, 0, 0, 0x01020304}, std::string(4, '\0')};
    EXPECT_EQ(Set().GetSaveData(),
              Block(3, {FormationBytes(ten), FormationBytes(fifteen), FormationBytes(twenty)}));

    // What the save writes, a login reads back.
    const std::string saved = Set().GetSaveData();
    // A set without an owner can load and save. It has no player ID to write, so the records keep
    // the one they were loaded with.
    CBattleFormation other(nullptr);
    EXPECT_EQ(other.LoadData(Data(saved), Size(saved)), 4 + 35 * 3);
    EXPECT_EQ(other.GetSaveData(), saved);
}

TEST_F(BattleFormationTest, AClearedPlayerKeepsNoFormations)
{
    Set().AddFormation(1);
    Set().AddFormation(2);
    m_Player.Clear();
    EXPECT_EQ(Set().Count(), 0);
}
