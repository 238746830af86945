// Pet compensations: the 405-byte record from the database server, checked
// against bytes written out here, and the player's list of them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/NPC/PetExpiation.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/NPC/tagPetExpiation.h"
#include "RecordImage.h"
#include "WorldFixture.h"
#include "foundation/ILogger.h"
#include "tests/common/LogCapture.h"

namespace
{
// A record with every field chosen, at its offset.
RecordImage Chosen(uint32_t index = 0x01020304, double time = 45000.75)
{
    // The time goes in as the bit pattern of a double, split into two 32-bit halves with the low
    // one first. The halves take offsets 69 and 73, so the next field starts at 77.
    const uint64_t timeBits = std::bit_cast<uint64_t>(time);
    // 405 is where the last field ends: ResultFlag at 401 plus its 4 bytes. Each offset below is
    // the one before plus that field's width, as 4 + 65 = 69 and 91 + 300 = 391, so changing one
    // width moves all that follows.
    RecordImage x(405);
    x.u32(0, index);                                   // ExpiationIndex
    x.text(4, "acc-01", 65);                           // AccID
    x.u32(69, uint32_t(timeBits)).u32(73, uint32_t(timeBits >> 32));   // ExpiationTime
    // The top bit is set on purpose: the raw record shows this as an unsigned number, while
    // PetExpiation's getter gives the same bits as a negative int32_t.
    x.u32(77, 0x80000011);                             // NPCID
    // Like the last talent, this is above 0x7FFF, so a reader that took the 16 bits as signed
    // would give a negative level.
    x.u16(81, 0xFEDC);                                 // Lv
    x.u32(83, 123456);                                 // Exp
    x.u16(87, 999);                                    // Friendliness
    x.u8(89, 2);                                       // BindType
    x.u8(90, 0xF0);                                    // UseCreatorDrugCnt
    x.text(91, "[101, 102, 103]", 300);                // SkillIDList
    x.u16(391, 11).u16(393, 12).u16(395, 13).u16(397, 14).u16(399, 0xFFFF);   // the talents
    x.u32(401, 1);                                     // ResultFlag
    return x;
}
} // namespace

// Reads one image straight into the record. The values differ from field to field, so a field read
// at its neighbour's offset shows up as a wrong number.
TEST(tagPetExpiation, ReadsEachFieldAtItsOffset)
{
    const RecordImage x = Chosen();
    tagPetExpiation r;
    LogCapture log;
    EXPECT_EQ(r.ReadData(x.data(), 405, x.size()), 405);
    // A record of the exact length must be read without any log line; the line for longer input is
    // tested in LengthRules.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(r.ExpiationIndex, 0x01020304u);
    EXPECT_STREQ(r.AccID, "acc-01");
    EXPECT_EQ(r.ExpiationTime, 45000.75);
    EXPECT_EQ(r.NPCID, 0x80000011u);
    EXPECT_EQ(r.Lv, 0xFEDC);
    EXPECT_EQ(r.Exp, 123456u);
    EXPECT_EQ(r.Friendliness, 999);
    EXPECT_EQ(r.BindType, 2);
    EXPECT_EQ(r.UseCreatorDrugCnt, 0xF0);
    EXPECT_STREQ(r.SkillIDList, "[101, 102, 103]");
    EXPECT_EQ(r.HPTalent, 11);
    EXPECT_EQ(r.PhysicAtkTalent, 12);
    EXPECT_EQ(r.MagicAtkTalent, 13);
    EXPECT_EQ(r.PhysicDefTalent, 14);
    EXPECT_EQ(r.MagicDefTalent, 0xFFFF);
    EXPECT_EQ(r.ResultFlag, 1u);
}

// Runs ReadData over pairs of stated length and bytes available. A nonzero length must be at least
// 405, and 405 bytes must be there in either case; the result is 405 or 0, even when 406 bytes
// were given.
TEST(tagPetExpiation, LengthRules)
{
    // One byte more than the record, with a value that can be recognised at the end of the logged
    // line.
    const RecordImage longer(Chosen().str() + "\xAB");   // 406 bytes
    const struct
    {
        int length;
        int avail;
        int result;
        bool logged;
    } cases[] = {
        {404, 406, 0, false},   // shorter than the record: refused
        {405, 406, 405, false},
        {406, 406, 405, true},  // longer: the record, and a line with every given byte
        {0, 406, 405, false},   // the caller vouches for the length
        {0, 404, 0, false},     // ... but the bytes are not there
        {405, 404, 0, false},
    };
    for (const auto& c : cases)
    {
        tagPetExpiation r;
        // A value left over from before the read. A refused read must wipe it to 0, so a caller
        // that ignores the result does not see an old NPCID.
        r.NPCID = 5;
        LogCapture log;
        EXPECT_EQ(r.ReadData(longer.data(), c.length, c.avail), c.result) << c.length << " " << c.avail;
        EXPECT_EQ(r.NPCID, c.result ? 0x80000011u : 0u) << "a refused record stays zero";
        EXPECT_EQ(r.ExpiationIndex, c.result ? 0x01020304u : 0u);
        ASSERT_EQ(log.Count(), c.logged ? 1u : 0u) << c.length;
        if (c.logged)
        {
            const std::string line = log.Texts(lsError).at(0);
            // The line begins with the bytes in wire order: index 0x01020304 comes out low byte
            // first as 04 03 02 01, then the letters of "acc-01" and the zero that ends them.
            EXPECT_EQ(line.rfind("Error in tagPetExpiation : 04 03 02 01 61 63 63 2D 30 31 00 ", 0), 0u) << line;
            // Each byte takes three characters, two hex digits and a blank, and one more blank
            // ends the line: 406 * 3 + 1 = 1219 after the prefix.
            EXPECT_EQ(line.size(), std::string("Error in tagPetExpiation : ").size() + 406 * 3 + 1);
            // The 00 before AB is the high byte of ResultFlag, which holds 1 and so is stored as
            // 01 00 00 00.
            EXPECT_EQ(line.substr(line.size() - 7), "00 AB  ") << "the last given byte, its blank and the line's own";
        }
    }
}

// Both texts fill their fields with no zero byte inside, so without the cut a reader of the text
// would run on into the next field. The last byte of each field is given up for the zero: 65 bytes
// keep 64 letters, 300 keep 299.
TEST(PetExpiation, TextsWithoutTheirZeroAreCutToTheirLastByte)
{
    RecordImage x = Chosen();
    x.raw(4, std::string(65, 'A'));      // AccID fills its field
    x.raw(91, std::string(300, 'S'));    // so does SkillIDList
    PetExpiation pet;
    EXPECT_EQ(pet.ReadData(x.data(), x.size()), 405);
    EXPECT_EQ(pet.GetAccID(), std::string(64, 'A'));
    EXPECT_EQ(pet.GetSkillIDList(), std::string(299, 'S'));
    EXPECT_EQ(pet.GetData().AccID[64], 0);
    EXPECT_EQ(pet.GetData().SkillIDList[299], 0);
    // NPCID follows AccID and HPTalent follows SkillIDList, so these two would be the first to
    // suffer if ending a text wrote past its field.
    EXPECT_EQ(pet.GetNPCID(), int32_t(0x80000011)) << "the fields after the texts are where they were";
    EXPECT_EQ(pet.GetHPTalent(), 11);
}

TEST(PetExpiation, GettersGiveTheRecord)
{
    const RecordImage x = Chosen();
    PetExpiation pet;
    EXPECT_EQ(pet.GetNPCID(), 0) << "made empty";
    EXPECT_EQ(pet.GetAccID(), "");
    ASSERT_EQ(pet.ReadData(x.data(), x.size()), 405);
    EXPECT_EQ(pet.GetExpiationIndex(), 0x01020304);
    EXPECT_EQ(pet.GetAccID(), "acc-01");
    // The getter returns the 32 bits as signed, so an NPCID with the top bit set compares equal
    // only after the same cast.
    EXPECT_EQ(pet.GetNPCID(), int32_t(0x80000011));
    // The 16-bit fields are widened without a sign: 0xFEDC stays 65244.
    EXPECT_EQ(pet.GetLv(), 0xFEDC);
    EXPECT_EQ(pet.GetExp(), 123456);
    EXPECT_EQ(pet.GetFriendliness(), 999);
    EXPECT_EQ(pet.GetBindType(), 2);
    EXPECT_EQ(pet.GetUseCreatorDrugCnt(), 0xF0);
    EXPECT_EQ(pet.GetSkillIDList(), "[101, 102, 103]");
    EXPECT_EQ(pet.GetHPTalent(), 11);
    EXPECT_EQ(pet.GetPhysicAtkTalent(), 12);
    EXPECT_EQ(pet.GetMagicAtkTalent(), 13);
    EXPECT_EQ(pet.GetPhysicDefTalent(), 14);
    EXPECT_EQ(pet.GetMagicDefTalent(), 0xFFFF);
}

// The whole part of the double counts days and is left out of the text; the fraction is the time
// of day. For 45000.75 that is 0.75 * 24 = 18 hours, and a whole number gives midnight.
TEST(PetExpiation, TheTimeTextIsTheTimeOfDayOnly)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "12:00:00"},
        {45000.75, "18:00:00"},
        {45000.0, "00:00:00"},
    };
    for (const auto& c : cases)
    {
        const RecordImage x = Chosen(1, c.value);
        PetExpiation pet;
        ASSERT_EQ(pet.ReadData(x.data(), x.size()), 405);
        const std::string& text = pet.GetExpiationTime();
        EXPECT_EQ(text, c.text) << c.value;
        // Compares addresses, not texts: the second call must return the same string object, so a
        // caller may hold the reference while the compensation lives.
        EXPECT_EQ(&pet.GetExpiationTime(), &text) << "kept in the compensation";
    }
}

// PetExpiation passes only data and a length, and here a length of 0 is refused, unlike the
// record's own call in LengthRules, where 0 with enough bytes available is read.
TEST(PetExpiation, AShortRecordIsRefusedWithALine)
{
    const RecordImage x = Chosen();
    // A negative length and null data list no bytes, so only the prefix and the closing blank
    // remain. The null case states the full 405, which shows that the length alone does not make
    // the data readable.
    const struct
    {
        const BYTE* data;
        int length;
        std::string line;
    } cases[] = {
        {x.data(), 3, "Error in tagPetExpiation : 04 03 02  "},
        {x.data(), 0, "Error in tagPetExpiation :  "},
        {x.data(), -5, "Error in tagPetExpiation :  "},
        {nullptr, 405, "Error in tagPetExpiation :  "},
    };
    for (const auto& c : cases)
    {
        PetExpiation pet;
        LogCapture log;
        EXPECT_EQ(pet.ReadData(c.data, c.length), 0) << c.length;
        // Comparing the whole list also proves that a refusal logs one error line and not two.
        EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{c.line}) << c.length;
        EXPECT_EQ(pet.GetExpiationIndex(), 0);
    }
    // One byte short of the record: the refusal lists all 404 bytes, giving 404 * 3 + 1 = 1213
    // characters after the prefix.
    PetExpiation pet;
    LogCapture log;
    EXPECT_EQ(pet.ReadData(x.data(), 404), 0);
    const auto errors = log.Texts(lsError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].size(), std::string("Error in tagPetExpiation : ").size() + 404 * 3 + 1) << "every given byte";
}

// The world is declared before the player, so it is built first and destroyed last, and the player
// has a world around it for its whole life.
class PlayerPetExpiationTest : public ::testing::Test
{
protected:
    PlayerPetExpiationTest() { m_Player.SetID(42); }

    WorldFixture m_World;
    Player m_Player;
};

TEST_F(PlayerPetExpiationTest, RecordsAreAppendedInTheOrderTheyCome)
{
    EXPECT_EQ(m_Player.GetPetExpiationCount(), 0);
    const RecordImage first = Chosen(7);
    const RecordImage second = Chosen(8);
    PetExpiation* a = m_Player.AddPetExpiation(first.data(), first.size());
    PetExpiation* b = m_Player.AddPetExpiation(second.data(), second.size());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(m_Player.GetPetExpiationCount(), 2);
    // The pointer from the first call must still be the entry at 0 after a second record was
    // added, so appending may not move the compensations already handed out.
    EXPECT_EQ(m_Player.GetPetExpiationAt(0), a);
    EXPECT_EQ(m_Player.GetPetExpiationAt(1), b);
    EXPECT_EQ(a->GetExpiationIndex(), 7);
    EXPECT_EQ(b->GetExpiationIndex(), 8);
    // Positions outside 0 to count - 1 give null on both sides, so callers can probe without
    // checking the count first.
    EXPECT_EQ(m_Player.GetPetExpiationAt(-1), nullptr);
    EXPECT_EQ(m_Player.GetPetExpiationAt(2), nullptr);

    m_Player.ClearPetExpiation();
    EXPECT_EQ(m_Player.GetPetExpiationCount(), 0);
    EXPECT_EQ(m_Player.GetPetExpiationAt(0), nullptr);
}

TEST_F(PlayerPetExpiationTest, ARecordThatCannotBeReadAddsNothing)
{
    const RecordImage good = Chosen(7);
    ASSERT_NE(m_Player.AddPetExpiation(good.data(), good.size()), nullptr);
    LogCapture log;
    // The buffer holds a whole record but the call states 100 bytes; the stated length decides, so
    // nothing is added and the caller gets null.
    EXPECT_EQ(m_Player.AddPetExpiation(good.data(), 100), nullptr);
    EXPECT_EQ(log.Count("Error in tagPetExpiation : ", lsError), 1);
    // An assertion that stops the test, because the next line dereferences the entry at 0. The
    // entry added earlier must survive the failed one.
    ASSERT_EQ(m_Player.GetPetExpiationCount(), 1);
    EXPECT_EQ(m_Player.GetPetExpiationAt(0)->GetExpiationIndex(), 7);
}

TEST_F(PlayerPetExpiationTest, AClearedPlayerIsOwedNothing)
{
    // Clear is used when the object is emptied as a whole, and it must take the compensations
    // along without a separate ClearPetExpiation.
    const RecordImage x = Chosen();
    m_Player.AddPetExpiation(x.data(), x.size());
    m_Player.Clear();
    EXPECT_EQ(m_Player.GetPetExpiationCount(), 0);
}
