// Records made from their declarations: one record of each field kind read
// from and written to bytes written out here, the reader's length rules, and
// the log dump of a record with a secret.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameServerPack/tagMFamilyWarFB.h"
#include "GameLogic/GameWorld/Actors/tagObjChangeHPView.h"
#include "GameLogic/GameWorld/Actors/tagUseSkillAttack.h"
#include "GameLogic/GameWorld/Player/tagDBPlayer.h"
#include "GameLogic/GameWorld/World/tagBMChangeMapAsk.h"
#include "GameLogic/GameWorld/World/tagDBHugeTrade.h"
#include "foundation/RecordDump.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Each byte becomes two upper-case digits and a space, the last byte included, so n bytes give 3n
// characters and byte i starts at character 3i. The dump tests below cut and compare by that rule.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The loop variable is unsigned so that bytes from 0x80 up stay positive: 0xFF gives the
    // indexes 15 and 15.
    for (unsigned char b : bytes)
        hex += std::string{digits[b >> 4], digits[b & 15], ' '};
    return hex;
}

// Reads a record through its generated Read from exactly the given bytes.
template <typename T>
int ReadAll(T& record, const std::string& bytes)
{
    // A std::string keeps a zero after its last character; the vector does not, so the buffer ends
    // exactly where the given bytes end. The returned position is the number of bytes Read
    // consumed.
    const std::vector<BYTE> copy(bytes.begin(), bytes.end());
    int pos = 0;
    record.Read(copy.data(), pos, static_cast<int>(copy.size()));
    return pos;
}

// The buffer is sized by GetLength and WriteData must report filling just that many, so a record
// whose two answers disagree fails here before its bytes are compared.
template <typename T>
std::string WriteAll(const T& record)
{
    std::string out(static_cast<size_t>(record.GetLength()), '\0');
    EXPECT_EQ(record.WriteData(reinterpret_cast<BYTE*>(out.data()), record.GetLength()), record.GetLength());
    return out;
}
} // namespace

TEST(RecordDeclarations, FixedNumbersSignedAndUnsigned)
{
    // The 33 bytes are a 2-byte head, seven 4-byte numbers and three single bytes. The lowest int
    // is spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus is
    // applied.
    const Bytes bytes = Bytes().u8(0x04).u8(0x23).u32(0x01020304).u8(3).i32(-5).i32(7).i32(-2147483647 - 1).u8(9)
                            .u32(0xFFFFFFFF).u8(1).u32(2).u32(3);
    tagObjChangeHPView r;
    EXPECT_EQ(ReadAll(r, bytes), 33);
    EXPECT_EQ(r.ObjID, 0x01020304u);
    EXPECT_EQ(r.A, -5);
    EXPECT_EQ(r.C, -2147483647 - 1);
    EXPECT_EQ(r.E, 0xFFFFFFFFu);
    EXPECT_EQ(r.H, 3u);
    EXPECT_EQ(WriteAll(r), bytes.b);
}

TEST(RecordDeclarations, FixedTextHasItsLastByteForcedToZero)
{
    // 33 letters fill the name field and leave no room for a terminator. Reading overwrites the
    // last one, so 32 remain, and writing gives back that zero rather than the original byte.
    const Bytes bytes = Bytes().u32(1).u8(2).raw(std::string(33, 'N')).u32(3).u8(4).text("Ash", 33);
    tagMFamilyWarFB r;
    EXPECT_EQ(ReadAll(r, bytes), 76);
    EXPECT_EQ(std::string(r.FamilyName), std::string(32, 'N'));
    EXPECT_STREQ(r.VSFamilyName, "Ash");
    const Bytes forced = Bytes().u32(1).u8(2).text(std::string(32, 'N'), 33).u32(3).u8(4).text("Ash", 33);
    EXPECT_EQ(WriteAll(r), forced.b);
}

TEST(RecordDeclarations, TextBehindItsLength)
{
    // 29 bytes stand before the 2-byte length, then come 5 bytes of text: 29 + 2 + 5 = 36.
    const Bytes bytes = Bytes().u8(7).u32(100).u32(200).u32(30).u32(40).u8(1).u8(2).u8(3).u32(5).u8(6).u32(8)
                            .u16(5).raw("hello");
    tagBMChangeMapAsk r;
    LogCapture log;
    EXPECT_EQ(r.ReadData(bytes.data(), bytes.size()), 36);
    EXPECT_EQ(r.MsgLen, 5);
    EXPECT_EQ(r.Msg, "hello");
    EXPECT_EQ(r.FamilyID, 8u);
    EXPECT_EQ(WriteAll(r), bytes.b);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(RecordDeclarations, CountedNestedRecords)
{
    // The head takes 17 bytes, its last two being the count, and each entry takes 22: 1 + 4 + 1 +
    // 4 * 4. Only the second entry has nonzero Ex values, so a mix-up with their neighbours would
    // show.
    const Bytes bytes = Bytes().u8(0x06).u8(0x04).u32(11).u8(2).u8(3).u16(1001).u32(4).u8(5).u16(2)
                            .u8(1).u32(21).u8(1).u32(100).u32(0).u32(900).u32(0)
                            .u8(2).u32(22).u8(3).u32(0).u32(1).u32(0).u32(2);
    tagUseSkillAttack r;
    EXPECT_EQ(ReadAll(r, bytes), 17 + 2 * 22);
    ASSERT_EQ(r.Hurts.size(), 2u);
    EXPECT_EQ(r.Hurts[0].ObjID, 21u);
    EXPECT_EQ(r.Hurts[1].HurtHPEx, 1u);
    EXPECT_EQ(r.Hurts[1].CurHPEx, 2u);
    std::string out;
    r.Write(out);
    EXPECT_EQ(out, bytes.b);
}

TEST(RecordDeclarations, DoubleAndFixedNumberArray)
{
    tagDBHugeTrade r;
    // 45000.25 has an exact binary form, so it can be compared without a tolerance after the round
    // trip.
    r.Time = 45000.25;
    for (int i = 0; i < tagDBHugeTrade::ValueCount; ++i)
        r.Value[i] = static_cast<DWORD>(i + 1);
    Bytes bytes;
    bytes.u32(0).f64(45000.25);
    // The 10 is written out instead of ValueCount, so a change of the array's size breaks this
    // test. The record takes 4 + 8 + 10 * 4 + 4 = 56 bytes.
    for (int i = 0; i < 10; ++i)
        bytes.u32(static_cast<uint32_t>(i + 1));
    bytes.u32(0);
    EXPECT_EQ(r.GetBuffer(), bytes.b);
    tagDBHugeTrade back;
    EXPECT_EQ(ReadAll(back, bytes), 56);
    EXPECT_EQ(back.Time, 45000.25);
    EXPECT_EQ(back.Value[9], 10u);
}

TEST(RecordDeclarations, ACountThatRunsPastTheBodyIsRefusedWhole)
{
    // 65535 entries promised, one there: nothing is made for them.
    const Bytes bytes = Bytes().u8(0x06).u8(0x04).u32(11).u8(2).u8(3).u16(1001).u32(4).u8(5).u16(0xFFFF)
                            .u8(1).u32(21).u8(1).u32(100).u32(0).u32(900).u32(0);
    tagUseSkillAttack r;
    // The count would need 65535 * 22 = 1441770 bytes and 22 are there. Read reports this by
    // throwing, unlike the ReadData calls below, which return 0.
    EXPECT_THROW(ReadAll(r, bytes), CursorOverrun);
    EXPECT_TRUE(r.Hurts.empty());
}

TEST(RecordDeclarations, TheWriterNeverSaysMoreThanItsCountCan)
{
    tagUseSkillAttack r;
    // 65536 is the first size a 16-bit count cannot hold; cut to 16 bits it would say 0. The
    // writer stops at 65535 in both the count and the entries, so the two still agree.
    r.Hurts.resize(0x10000);
    EXPECT_EQ(r.GetCount(), 0xFFFF);
    std::string out;
    r.Write(out);
    ASSERT_EQ(out.size(), 17u + 22u * 0xFFFF);
    EXPECT_EQ(out.substr(15, 2), std::string("\xFF\xFF", 2));
}

TEST(RecordDeclarations, ABodyThatIsNotExactlyTheRecordIsRefusedWithItsLine)
{
    // 33 bytes: 29 before the length, 2 of length, 2 of message. Cutting at 32 therefore leaves
    // half of the message.
    const Bytes whole = Bytes().u8(7).u32(100).u32(200).u32(30).u32(40).u8(1).u8(2).u8(3).u32(5).u8(6).u32(8)
                            .u16(2).raw("hi");
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"cut inside the fixed part", whole.b.substr(0, 20)},
        {"cut inside the message", whole.b.substr(0, 32)},
        {"a byte left over", whole.b + "!"},
        {"a length that says more than there is", Bytes().raw(whole.b.substr(0, 29)).u16(9).raw("hi").b},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tagBMChangeMapAsk r;
        // 42 is none of the numbers in the body, so finding it afterwards shows that not even the
        // fields before the fault were stored.
        r.PlayerID = 42;
        LogCapture log;
        const std::vector<BYTE> copy(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(r.ReadData(copy.data(), static_cast<int>(copy.size())), 0);
        // The dump already ends in a space and the line adds another, so an empty body leaves two
        // spaces after the colon.
        EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Error in tagBMChangeMapAsk : " + Hex(c.bytes) + " "});
        EXPECT_EQ(r.PlayerID, 42u) << "the record keeps what it held";
    }
}

TEST(RecordDeclarations, TheDumpMasksTheWarehousePasswordWhereverTheBodyEnds)
{
    tagDBPlayer player;
    player.PlayerID = 0x01020304;
    // 14 of the 15 letters are copied, which leaves the field's last byte zero.
    std::memcpy(player.WarehousePsw, "secret-password", 14);
    player.WarehouseLocked = 0x5A;
    const std::string bytes = player.GetBuffer();
    const int psw = 436;
    // The cuts fall before, at the edges of and inside the 15 masked bytes, 436 to 450. At psw +
    // 16 byte 451 is the first one shown again, and 846 is the whole record.
    for (int cut : {0, 1, psw - 1, psw, psw + 1, psw + 7, psw + 14, psw + 15, psw + 16, 846})
    {
        SCOPED_TRACE(cut);
        const std::string hex = RecordHexStr(tagDBPlayer::Layout(), bytes.data(), cut);
        ASSERT_EQ(hex.size(), static_cast<size_t>(cut) * 3);
        for (int i = 0; i < cut; ++i)
        {
            const std::string shown = hex.substr(static_cast<size_t>(i) * 3, 3);
            // The mask goes by offset, not by content: the password's closing zero is starred too,
            // so its length cannot be read off the dump.
            if (i >= psw && i < psw + 15)
                EXPECT_EQ(shown, "** ") << i;
            else
                EXPECT_EQ(shown, Hex(bytes.substr(static_cast<size_t>(i), 1))) << i;
        }
    }
    const std::string longer = bytes + "more";
    const std::string hex = RecordHexStr(tagDBPlayer::Layout(), longer.data(), static_cast<int>(longer.size()));
    EXPECT_EQ(hex.find("73 65 63 72 65 74"), std::string::npos) << "no trace of \"secret\"";
    EXPECT_EQ(hex.substr(846 * 3), "6D 6F 72 65 ") << "bytes past the record are shown";
}

TEST(RecordDeclarations, TheFieldTableNamesEveryFieldInWireOrder)
{
    const tagRecordLayout& layout = tagBMChangeMapAsk::Layout();
    EXPECT_STREQ(layout.Name, "tagBMChangeMapAsk");
    EXPECT_EQ(layout.MinLength, tagBMChangeMapAsk::FixedLength);
    EXPECT_FALSE(layout.Fixed);
    // This has to stop the test, since entries 11 and 12 are indexed next.
    ASSERT_EQ(layout.FieldCount, 13);
    const tagRecordField& msgLen = layout.Fields[11];
    EXPECT_STREQ(msgLen.Name, "MsgLen");
    EXPECT_EQ(msgLen.Offset, 29);
    EXPECT_EQ(msgLen.Width, 2);
    const tagRecordField& msg = layout.Fields[12];
    EXPECT_EQ(msg.Kind, RecordFieldLenText);
    // LengthField is the index of another entry in the same table, here MsgLen, and not an offset
    // or a size.
    EXPECT_EQ(msg.LengthField, 11);

    const tagRecordLayout& player = tagDBPlayer::Layout();
    EXPECT_TRUE(player.HasSecret);
    int secrets = 0;
    for (int i = 0; i < player.FieldCount; ++i)
        if (player.Fields[i].Flags & RecordFieldSecret)
        {
            ++secrets;
            EXPECT_STREQ(player.Fields[i].Name, "WarehousePsw");
            EXPECT_EQ(player.Fields[i].Offset, 436);
            // Width times Count gives the field's size in bytes, whichever of the two carries the
            // 15.
            EXPECT_EQ(player.Fields[i].Width * player.Fields[i].Count, 15);
        }
    EXPECT_EQ(secrets, 1);

    const tagRecordLayout& attack = tagUseSkillAttack::Layout();
    const tagRecordField& hurts = attack.Fields[attack.FieldCount - 1];
    EXPECT_EQ(hurts.Kind, RecordFieldRecords);
    ASSERT_NE(hurts.Nested, nullptr);
    // Nested is a function that returns the entry's layout. Comparing addresses shows that it is
    // the nested record's own table and not an equal copy.
    EXPECT_EQ(&hurts.Nested(), &tagSkillHurtObj::Layout());
}
