// The masking hex dump over field tables written out here: a secret after a
// text whose length is a field, secrets inside nested records, and bodies cut
// short or running long.
#include <gtest/gtest.h>

#include <string>

#include "foundation/HexText.h"
#include "foundation/RecordDump.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// group, type, name length, name, a 4-byte secret, a 32-bit value.
const tagRecordField kLoginFields[] = {
    {"Cmd", 0, 1, 1, RecordFieldU8, RecordFieldU8, RecordFieldHead, -1, nullptr},
    {"SubCmd", 1, 1, 1, RecordFieldU8, RecordFieldU8, RecordFieldHead, -1, nullptr},
    {"NameLen", 2, 1, 1, RecordFieldU8, RecordFieldU8, 0, -1, nullptr},
    {"Name", 3, 1, 0, RecordFieldLenText, RecordFieldLenText, 0, 2, nullptr},
    {"Psw", 3, 1, 4, RecordFieldText, RecordFieldText, RecordFieldSecret, -1, nullptr},
    {"Value", 7, 4, 1, RecordFieldU32, RecordFieldU32, 0, -1, nullptr},
};
const tagRecordLayout kLogin{"tagTestLogin", kLoginFields, 6, 11, false, true};

// An ID and a 2-byte key.
const tagRecordField kKeyFields[] = {
    {"ID", 0, 2, 1, RecordFieldU16, RecordFieldU16, 0, -1, nullptr},
    {"Key", 2, 1, 2, RecordFieldBytes, RecordFieldBytes, RecordFieldSecret, -1, nullptr},
};
const tagRecordLayout kKey{"tagTestKey", kKeyFields, 2, 4, true, true};
const tagRecordLayout& KeyLayout()
{
    return kKey;
}

// A count byte, then that many keys, then a byte.
const tagRecordField kKeysFields[] = {
    {"Count", 0, 1, 1, RecordFieldU8, RecordFieldU8, 0, -1, nullptr},
    {"Keys", 1, 0, 0, RecordFieldRecords, RecordFieldRecords, 0, 0, &KeyLayout},
    {"Tail", 1, 1, 1, RecordFieldU8, RecordFieldU8, 0, -1, nullptr},
};
const tagRecordLayout kKeys{"tagTestKeys", kKeysFields, 3, 2, false, true};

std::string Dump(const tagRecordLayout& layout, const std::string& bytes)
{
    return RecordHexStr(layout, bytes.data(), static_cast<int>(bytes.size()));
}
} // namespace

TEST(RecordDump, MasksASecretWhereverTheLengthsBeforeItPlaceIt)
{
    const std::string whole = Bytes().u8(1).u8(1).u8(3).raw("bob").raw("pw12").u32(0x0A0B0C0D);
    const struct
    {
        const char* name;
        std::string bytes;
        std::string hex;
    } cases[] = {
        {"whole", whole, "01 01 03 62 6F 62 ** ** ** ** 0D 0C 0B 0A "},
        {"an empty name", Bytes().u8(1).u8(1).u8(0).raw("pw12").u32(7), "01 01 00 ** ** ** ** 07 00 00 00 "},
        // Cut short: what the body holds of the secret is masked, and since the
        // lengths no longer lead to the end, so is all from the name on.
        {"cut inside the secret", whole.substr(0, 8), "01 01 03 ** ** ** ** ** "},
        {"cut inside the name", whole.substr(0, 4), "01 01 03 ** "},
        {"cut before the name", whole.substr(0, 3), "01 01 03 "},
        {"a name length that runs past the body", Bytes().u8(1).u8(1).u8(200).raw("bobpw12"),
         "01 01 C8 ** ** ** ** ** ** ** "},
        {"a byte left over", whole + "!", "01 01 03 ** ** ** ** ** ** ** ** ** ** ** ** "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dump(kLogin, c.bytes), c.hex) << c.name;
}

TEST(RecordDump, MasksTheSecretsOfEveryNestedRecord)
{
    EXPECT_EQ(Dump(kKeys, Bytes().u8(2).u16(1).raw("k1").u16(2).raw("k2").u8(9)),
              "02 01 00 ** ** 02 00 ** ** 09 ");
    EXPECT_EQ(Dump(kKeys, Bytes().u8(0).u8(9)), "00 09 ");
    EXPECT_EQ(Dump(kKeys, Bytes().u8(2).u16(1).raw("k1").u16(2).raw("k")), "02 ** ** ** ** ** ** ** ")
        << "cut inside the second key";
    EXPECT_EQ(Dump(kKeys, Bytes().u8(255).u16(1).raw("k1")), "FF ** ** ** ** ") << "a count past the body";
}

TEST(RecordDump, RecordsOneAfterAnotherBehindACount)
{
    const std::string block = Bytes().u32(2).u16(1).raw("k1").u16(2).raw("k2");
    EXPECT_EQ(RecordListHexStr(kKey, block.data(), static_cast<int>(block.size()), 4),
              "02 00 00 00 01 00 ** ** 02 00 ** ** ");
    EXPECT_EQ(RecordListHexStr(kKey, block.data(), 11, 4), "02 00 00 00 01 00 ** ** 02 00 ** ")
        << "the last key cut short";
}

TEST(RecordDump, WithoutSecretsOrBytesItIsThePlainDump)
{
    const tagRecordLayout plain{"tagTestPlain", kKeyFields, 1, 2, true, false};
    const std::string bytes = Bytes().u16(0x1234).raw("xy");
    EXPECT_EQ(Dump(plain, bytes), BinToHexStr(bytes.data(), 4));
    EXPECT_EQ(RecordHexStr(nullptr, bytes.data(), 4), "34 12 78 79 ");
    EXPECT_EQ(RecordHexStr(kLogin, nullptr, 4), "");
    EXPECT_EQ(RecordHexStr(kLogin, bytes.data(), 0), "");
    const unsigned char mask[] = {0, 1, 0, 1};
    EXPECT_EQ(MaskedHexStr(bytes.data(), 4, mask), "34 ** 78 ** ");
}
