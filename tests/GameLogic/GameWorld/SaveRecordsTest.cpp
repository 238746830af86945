// The saved records of a player and the sections they travel in: every byte
// is written out here, field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Items/tagRoleItem.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerGMIPList.h"
#include "GameLogic/GameWorld/PlayerRecords/SaveSection.h"
#include "GameLogic/GameWorld/PlayerRecords/SaveSectionReader.h"
#include "GameLogic/GameWorld/PlayerRecords/tagDBGMIP.h"
#include "GameLogic/GameWorld/PlayerRecords/tagGMOper.h"
#include "GameLogic/GameWorld/PlayerRecords/tagPlayerDienstgrad.h"
#include "GameLogic/GameWorld/NPC/tagPlayerHorseTable.h"
#include "GameLogic/GameWorld/Missions/tagRoleMission.h"
#include "GameLogic/GameWorld/PlayerRecords/tagRoleMissionDict.h"
#include "GameLogic/GameWorld/PlayerRecords/tagRoleNomalDict.h"
#include "GameLogic/GameWorld/PlayerRecords/tagRoleRepeatTime.h"
#include "GameLogic/GameWorld/Skills/tagRoleSkill.h"
#include "WorldFixture.h"
#include "foundation/DateTime.h"
#include "foundation/HexText.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// A packed record's field, copied out: gtest takes its arguments by reference.
template <class T>
T Val(T value)
{
    return value;
}

// 2023-03-15 06:00 as a date-time value, as its eight bytes.
const std::string kDateBytes("\x00\x00\x00\x00\x08\xF9\xE5\x40", 8);

// Fields are added unpadded and in order: 4+4+4+2+2+4 = 20 bytes. The truncation cases further
// down depend on this size.
Bytes Mission(uint32_t player, uint32_t id)
{
    return Bytes().u32(player).u32(id).u32(3).u16(4).u16(5).u32(0);
}
// The key takes 30 bytes whatever its length, so the value starts at offset 38 and the record is
// 4+4+30+4+4 = 46 bytes.
Bytes MissionDict(uint32_t player, uint32_t mission, const std::string& key, uint32_t value)
{
    return Bytes().u32(player).u32(mission).text(key, 30).u32(value).u32(0);
}
// The last four bytes are non-zero on purpose: a writer that put zeros there would fail the byte
// comparison in ExpectFixedReader. The key covers offsets 4 to 33, and the whole record is 46
// bytes.
Bytes NomalDict(uint32_t player, const std::string& key, uint32_t value, uint32_t type)
{
    return Bytes().u32(player).text(key, 30).u32(value).u32(type).raw("\x01\x02\x03\x04");
}
Bytes Skill(uint32_t player, uint16_t id)
{
    return Bytes().u32(player).u16(id).u32(60).u32(7).u32(0);
}
Bytes RepeatTime(uint32_t player, uint16_t id)
{
    return Bytes().u32(player).u16(id).u16(9).u32(0);
}
// 27 bytes, with single-byte fields between the four-byte ones, so a record struct with alignment
// padding could not match this image.
Bytes Horse(uint32_t player)
{
    return Bytes().u32(player).u32(11).u32(12).u8(3).u32(600).u8(1).u32(500).u8(2).u32(0);
}
// 4+1+8+8+65+100+4 = 190 bytes. The two dates start at the odd offset 5 and at 13. The default for
// the reserved bytes is a counted string, because a plain literal of zeros would end at its first
// byte.
Bytes GMOperBytes(uint32_t player, const std::string& reserved = std::string(4, '\0'))
{
    return Bytes().u32(player).u8(2).raw(kDateBytes).raw(kDateBytes).text("gm", 65).text("quiet", 100).raw(reserved);
}
Bytes GMIP(const std::string& ip, const std::string& reserved = std::string(4, '\0'))
{
    return Bytes().text("acc", 65).text(ip, 20).raw(reserved);
}
Bytes Dienstgrad(uint32_t player, uint32_t grad, const std::string& reserved = std::string(4, '\0'))
{
    return Bytes().u32(player).u32(grad).raw(kDateBytes).u8(3).u32(99).raw(reserved);
}
// The one record here without a fixed size: 95 bytes up to and including the user data's length,
// then the data itself, then one closing byte. Empty user data gives 96 bytes and "ud=1" gives
// 100, so a reader has to walk the items one by one to find the next.
Bytes Item(uint32_t player, const std::string& userData)
{
    Bytes b;
    b.text("GUID-1", 40).u32(player).u32(3001).u16(5).u8(0).u8(2).u16(7).u8(1).u32(40).u16(8);
    b.text("2024-01-02 03:04:05", 30).u32(static_cast<uint32_t>(userData.size())).raw(userData).u8(1);
    return b;
}

// The fixed-size reader's answers to the lengths it may be given, and its
// bytes written back.
template <class R>
void ExpectFixedReader(const Bytes& image, const char* name)
{
    // Checked first because the cases below are built from R::Length; an image of another size
    // would make their results meaningless. A failed ASSERT leaves only this helper, so the caller
    // goes on with its next record type.
    ASSERT_EQ(image.size(), R::Length) << name;
    const Bytes longer = Bytes(image).raw("\x01\x02\x03");
    struct Case
    {
        // The length handed to ReadData as its second argument; the bytes that really exist are
        // the third, R::Length + 3 in each case.
        int Length;
        // What ReadData returns: the bytes taken, or 0 when the record is refused.
        int Result;
        // Error lines expected in the log: a length that is too short is refused silently, one
        // that is too long is read but logged.
        int Lines;
    };
    // Four lengths for a record of 20 bytes: 19 is refused, 20 is read, 23 is read as 20 with one
    // error line, and 0 means no length was stated, so the record's own size is taken.
    for (const Case& c : {Case{R::Length - 1, 0, 0}, Case{R::Length, R::Length, 0}, Case{R::Length + 3, R::Length, 1},
                          Case{0, R::Length, 0}})
    {
        LogCapture log;
        R record;
        EXPECT_EQ(record.ReadData(longer.data(), c.Length, longer.size()), c.Result) << name << " " << c.Length;
        const auto lines = log.Texts(lsError);
        ASSERT_EQ(static_cast<int>(lines.size()), c.Lines) << name << " " << c.Length;
        if (c.Lines)
        {
            // The hex dump holds the whole stated length, the three extra bytes included, not just
            // the part that was read.
            EXPECT_EQ(lines[0], std::string("Error in ") + name + " : " + BinToHexStr(longer.data(), R::Length + 3) + " ");
        }
        // After a refusal the record must still write all zeros, which shows that no part of the
        // short input was copied into it.
        EXPECT_EQ(record.GetBuffer(), c.Result ? image.b : std::string(size_t(R::Length), '\0')) << name;
    }
    // With no stated length the available size is the only limit left, so one byte too few must
    // give 0.
    R record;
    EXPECT_EQ(record.ReadData(image.data(), 0, R::Length - 1), 0) << name << ": never past the bytes that exist";
}

// An independent CRC-32 (reflected 0xEDB88320, all-ones preset, inverted).
uint32_t ReferenceCrc(const std::string& bytes)
{
    // Works bit by bit without a table. 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is applied only for a set bit. Empty input gives 0;
    // "123456789" gives 0xCBF43926, the usual check value.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes)
    {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

TEST(SaveRecords, EveryFixedRecordReadsAndWritesItsBytes)
{
    ExpectFixedReader<tagRoleMission>(Mission(42, 1001), "tagRoleMission");
    ExpectFixedReader<tagRoleMissionDict>(MissionDict(42, 1001, "kills", 0xFFFFFFFE), "tagRoleMissionDict");
    ExpectFixedReader<tagRoleNomalDict>(NomalDict(42, "day", 0xFFFFFFFE, 3), "tagRoleNomalDict");
    ExpectFixedReader<tagRoleSkill>(Skill(42, 5002), "tagRoleSkill");
    ExpectFixedReader<tagRoleRepeatTime>(RepeatTime(42, 3), "tagRoleRepeatTime");
    // The truck record also logs a short length: TruckTest has its rules.
    ExpectFixedReader<tagGMOper>(GMOperBytes(42), "tagGMOper");
    ExpectFixedReader<tagDBGMIP>(GMIP("10.0.0.1"), "tagDBGMIP");
    ExpectFixedReader<tagPlayerDienstgrad>(Dienstgrad(42, 7), "tagPlayerDienstgrad");

    tagRoleMissionDict dict;
    // The stated length 0 with 46 bytes available takes the unstated-length path. The temporary
    // image is gone after this statement, so the later checks rely on the record having its own
    // copy.
    ASSERT_EQ(dict.ReadData(MissionDict(1, 2, "k", 0xFFFFFFFE).data(), 0, 46), 46);
    EXPECT_EQ(Val(dict.DictValue), -2) << "a property value is signed";
    tagRoleNomalDict entry;
    // Thirty characters fill the key field completely and leave no terminator in the image; the
    // reader has to make one by giving up the last character.
    ASSERT_EQ(entry.ReadData(NomalDict(1, std::string(30, 'k'), 0xFFFFFFFE, 3).data(), 0, 46), 46);
    EXPECT_EQ(Val(entry.DictValue), -2);
    EXPECT_EQ(std::string(entry.DictKey), std::string(29, 'k')) << "byte 33 of the record is always 0";
    tagGMOper oper;
    ASSERT_EQ(oper.ReadData(GMOperBytes(1).data(), 0, 190), 190);
    // Ties kDateBytes to its number: the eight little-endian bytes are the double 45000.25, where
    // .25 of a day is 06:00.
    EXPECT_DOUBLE_EQ(Val(oper.StartTime), 45000.25);
}

TEST(SaveRecords, TextsLoseTheirLastByteAndReservedBytesStay)
{
    tagRoleMissionDict dict;
    ASSERT_EQ(dict.ReadData(MissionDict(1, 2, std::string(30, 'k'), 5).data(), 0, 46), 46);
    EXPECT_EQ(std::string(dict.DictName), std::string(29, 'k')) << "a 30-character key comes back with 29";
    tagGMOper oper;
    // The account field starts at offset 21 and is filled to its last byte, 65 characters. The
    // next line adds the 100-byte text and the four reserved bytes, which makes 21+65+100+4 = 190.
    const Bytes longAcc = Bytes().u32(1).u8(2).raw(kDateBytes).raw(kDateBytes).text(std::string(65, 'g'), 65);
    ASSERT_EQ(oper.ReadData(Bytes(longAcc).text("m", 100).u32(0).data(), 0, 190), 190);
    EXPECT_EQ(std::string(oper.GMAccID), std::string(64, 'g'));

    // Records loaded and saved as one byte image keep their reserved bytes.
    const std::string reserved("\x01\x02\x03\x04", 4);
    tagGMOper gm;
    gm.ReadData(GMOperBytes(1, reserved).data(), 0, 190);
    EXPECT_EQ(gm.GetBuffer(), GMOperBytes(1, reserved).b);
    tagPlayerDienstgrad grad;
    grad.ReadData(Dienstgrad(1, 2, reserved).data(), 0, 25);
    EXPECT_EQ(grad.GetBuffer(), Dienstgrad(1, 2, reserved).b);
    tagDBGMIP ip;
    ip.ReadData(GMIP("1.2.3.4", reserved).data(), 0, 89);
    EXPECT_EQ(ip.GetBuffer(), GMIP("1.2.3.4", reserved).b);
}

// A login buffer written here by hand: the data record, then the counted
// sections of the login's order. Read section by section and written back,
// it gives the same bytes.
TEST(SaveSections, ALoginBufferReadsAndWritesBackByteForByte)
{
    Bytes record;
    // 4+65+33 = 102 bytes are written as fields, and zeros fill the rest up to the record's 846.
    record.u32(42).text("acc", 65).text("Abc", 33).raw(std::string(846 - 102, '\0'));
    record.b[135] = 55;                   // LV
    record.b[248] = 10;                   // PosX
    // The text has 13 characters and replaces 12, so the record grows to 847 bytes; the resize
    // below cuts it back to 846 and leaves "carried-as-i" at the end. The sections that follow
    // depend on that exact size.
    record.b.replace(834, 12, "carried-as-is");
    record.b.resize(846);
    Bytes buffer = record;
    // Two items of different sizes, 96 and 100 bytes, so the second is found only if the first
    // one's user data length was honoured.
    buffer.u32(2).raw(Item(42, "")).raw(Item(42, "ud=1"));
    buffer.u32(1).raw(Mission(42, 1001));
    buffer.u32(2).raw(MissionDict(42, 1001, "a", 1)).raw(MissionDict(42, 1001, "b", 2));
    buffer.u32(1).raw(Skill(42, 5002));
    buffer.u32(1).raw(RepeatTime(42, 3));
    buffer.u32(1).raw(Horse(42));
    buffer.u32(1).raw(GMOperBytes(42, "\x09\x09\x09\x09"));
    // The second address has a space before it and a tab after it. It must match when trimmed, yet
    // be written back with both still in place.
    buffer.u32(2).raw(GMIP("1.1.1.1")).raw(GMIP(" 10.0.0.1\t"));
    buffer.u32(0);
    buffer.u32(1).raw(Dienstgrad(42, 7));

    SaveSectionReader reader(buffer.data(), buffer.size());
    tagDBPlayer data;
    std::vector<tagRoleItem> items;
    std::vector<tagRoleMission> missions;
    std::vector<tagRoleMissionDict> dicts;
    std::vector<tagRoleSkill> skills;
    std::vector<tagRoleRepeatTime> repeats;
    std::vector<tagPlayerHorseTable> trucks;
    std::vector<tagGMOper> opers;
    PlayerGMIPList ips;
    // Takes the section with count 0. Its record type makes no difference there, as only the four
    // count bytes are read.
    std::vector<tagPlayerDienstgrad> none;
    std::vector<tagPlayerDienstgrad> grads;
    LogCapture log;
    // The reads must follow the order in which the buffer was filled: nothing in the bytes names a
    // section, and each read starts where the last one ended. ASSERT stops at the first failure,
    // since later sections would be read from the wrong place.
    ASSERT_TRUE(reader.ReadRecord(data, "tagDBPlayer"));
    ASSERT_TRUE(reader.ReadSection(items, "tagRoleItem"));
    ASSERT_TRUE(reader.ReadSection(missions, "tagRoleMission"));
    ASSERT_TRUE(reader.ReadSection(dicts, "tagRoleMissionDict"));
    ASSERT_TRUE(reader.ReadSection(skills, "tagRoleSkill"));
    ASSERT_TRUE(reader.ReadSection(repeats, "tagRoleRepeatTime"));
    ASSERT_TRUE(reader.ReadSection(trucks, "tagPlayerHorseTable"));
    ASSERT_TRUE(reader.ReadSection(opers, "tagGMOper"));
    ASSERT_TRUE(ips.Load(reader));
    ASSERT_TRUE(reader.ReadSection(none, "tagPlayerDienstgrad"));
    ASSERT_TRUE(reader.ReadSection(grads, "tagPlayerDienstgrad"));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(items[1].UserData, "ud=1");
    EXPECT_EQ(Val(dicts[1].DictValue), 2);
    EXPECT_TRUE(ips.IsPermitted("10.0.0.1 ")) << "both sides trimmed";
    EXPECT_FALSE(ips.IsPermitted("10.0.0.2"));

    // The parts are joined in the same order as they were read; swapping two of them would change
    // the bytes even though each section is right by itself.
    const std::string written = data.GetBuffer() + SaveSection::Write(items) + SaveSection::Write(missions) +
                                SaveSection::Write(dicts) + SaveSection::Write(skills) + SaveSection::Write(repeats) +
                                SaveSection::Write(trucks) + SaveSection::Write(opers) + ips.GetSaveData() +
                                SaveSection::Write(none) + SaveSection::Write(grads);
    EXPECT_EQ(written, buffer.b);
    EXPECT_EQ(SaveSection::Write(none), std::string(4, '\0')) << "a section without records is four zero bytes";
}

// A section that ends inside its records, or whose count promises more than
// the buffer holds, is refused whole with its record's line: nothing is
// taken and the position stays at the section's start.
TEST(SaveSections, TruncatedAndGarbledSectionsAreRefusedWhole)
{
    struct Case
    {
        // Names the case in the failure messages.
        const char* What;
        Bytes Section;
    };
    // The first case holds 39 of the 40 bytes its count asks for, the second 40 of 60. The count
    // 0xFFFFFFFF is -1 when read as signed, so a plain upper limit on a signed count would let it
    // through. The last case has two of the four count bytes.
    const Case cases[] = {
        {"ends inside the second record", Bytes().u32(2).raw(Mission(1, 1)).raw(Mission(1, 2).b.substr(0, 19))},
        {"counts more records than it holds", Bytes().u32(3).raw(Mission(1, 1)).raw(Mission(1, 2))},
        {"a garbled count", Bytes().u32(0xFFFFFFFF).raw(Mission(1, 1))},
        {"no count at all", Bytes().u8(1).u8(0)},
    };
    for (const Case& c : cases)
    {
        // An empty section comes first, so the refused one starts at position 4. A reader that
        // fell back to 0 instead of staying at the section's start would be noticed.
        const Bytes buffer = Bytes().u32(0).raw(c.Section);
        SaveSectionReader reader(buffer.data(), buffer.size());
        std::vector<tagRoleMission> first;
        ASSERT_TRUE(reader.ReadSection(first, "tagRoleMission"));
        // One marked record is held before the failing read, which tells an untouched vector from
        // one that was cleared or partly filled.
        std::vector<tagRoleMission> kept(1);
        kept[0].MissionID = 77;
        LogCapture log;
        EXPECT_FALSE(reader.ReadSection(kept, "tagRoleMission")) << c.What;
        EXPECT_EQ(reader.GetPos(), 4) << c.What;
        ASSERT_EQ(kept.size(), 1u) << c.What;
        EXPECT_EQ(Val(kept[0].MissionID), 77u) << c.What << ": what the caller held stays";
        // The dump runs from the refused section's count to the end of the buffer; the four bytes
        // of the section already read are not in it.
        EXPECT_EQ(log.Texts(lsError),
                  std::vector<std::string>{"Error in tagRoleMission : " + BinToHexStr(c.Section.data(), c.Section.size()) + " "})
            << c.What;
    }

    // An item whose user data runs past the buffer refuses the whole section.
    const Bytes item = Item(1, "abcdef");
    // The item has 102 bytes and loses its last four: the closing byte and "def". The stored
    // length still says 6 while only "abc" is there.
    const Bytes cut = Bytes().u32(1).raw(item.b.substr(0, item.b.size() - 4));
    SaveSectionReader reader(cut.data(), cut.size());
    std::vector<tagRoleItem> items;
    LogCapture log;
    EXPECT_FALSE(reader.ReadSection(items, "tagRoleItem"));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(log.Count("Error in tagRoleItem : "), 1);

    // The data record itself must be whole.
    const Bytes shortRecord = Bytes().raw(std::string(845, '\x01'));
    // One byte short of the 846 the data record needs.
    SaveSectionReader records(shortRecord.data(), shortRecord.size());
    tagDBPlayer data;
    EXPECT_FALSE(records.ReadRecord(data, "tagDBPlayer"));
    EXPECT_EQ(records.GetPos(), 0);
}

// The save body of a player: its data record, then the fourteen sections of
// the login's order; the parts that have not joined the player yet hold
// nothing and write their empty sections.
TEST(SaveSections, APlayersSaveBodyAndSavePacket)
{
    WorldFixture fixture;
    Player* p = fixture.Manager()->GetPlayerManager()->AddPlayer(1);
    // The ID 42 comes back at the start of the data record and of the skill record expected below.
    p->SetID(42);
    SetFixedText(p->GetPlayerData().PlayerName, 33, "Abc");
    ASSERT_EQ(p->GetSkillManager()->LearnSkillByID(5002, false), 1);
    tagDBGMIP ip;
    // Non-zero reserved bytes show that the list saves the record as it was loaded and does not
    // build a new one from the address.
    ip.ReadData(GMIP("1.2.3.4", "\x05\x05\x05\x05").data(), 0, 89);
    p->GetGMIPList().Add(ip);

    // Apart from the ID and the name, a newly added player's data record is expected to be all
    // zeros.
    const std::string record = Bytes().u32(42).text("", 65).text("Abc", 33).raw(std::string(846 - 102, '\0')).b;
    Bytes body;
    body.raw(record);
    body.u32(0);                                   // items
    body.u32(0).u32(0);                            // missions, their properties
    body.u32(1).u32(42).u16(5002).u32(0).u32(0).u32(0); // skills
    body.u32(0);                                   // buffs
    body.u32(0);                                   // repeat events
    body.u32(0);                                   // trucks
    body.u32(0);                                   // GM operations
    body.u32(1).raw(GMIP("1.2.3.4", "\x05\x05\x05\x05")); // GM IPs as loaded
    body.u32(0).u32(0);                            // pets, their skills
    body.u32(0);                                   // normal dictionary
    body.u32(0);                                   // ranks
    body.u32(0);                                   // battle formations
    // 846 bytes of data record, 14 counts of four bytes, one skill of 18 and one GM IP of 89 make
    // 1009 bytes. An empty section still writes its count, otherwise the sections after it would
    // shift.
    ASSERT_EQ(p->GetPackData(), body.b);

    // Eight bytes of header precede the body. The second argument, 80, is the first byte and the
    // first argument, 3, is the third. The checksum covers the body alone, not the header.
    const Bytes packet = Bytes().u8(80).u8(2).u8(3).u32(ReferenceCrc(body.b)).u8(0).raw(body);
    EXPECT_EQ(p->GetPackSaveData(3, 80), packet.b);

    LogCapture log;
    // Added but given no ID or name, this player counts as empty: the result is an empty string
    // with one error line, not a packet around an empty body.
    Player* empty = fixture.Manager()->GetPlayerManager()->AddPlayer(2);
    EXPECT_EQ(empty->GetPackSaveData(1, 80), "");
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Player::GetPackSaveData this->IsEmpty()"});
}

// The dictionary, repeat events, GM operations and ranks of a player take
// their places in its save body, and leave with it when the object is
// cleared for the next player.
TEST(SaveSections, ThePlayersDictionaryEventsGMOperationsAndRanksInItsSaveBody)
{
    WorldFixture fixture;
    // Fixes the clock at the value of kDateBytes, so the dates stamped by the calls below can be
    // compared byte for byte.
    SetDateTimeSource([] { return 45000.25; });
    Player* p = fixture.Manager()->GetPlayerManager()->AddPlayer(1);
    p->SetID(42);
    ASSERT_TRUE(p->GetNomalDict()->NomalDictAddProperty("day", 4, 2));
    // Nothing adds event 3 beforehand; asking for it creates it, and it then counts as one record
    // in the save body.
    p->GetRepeatEventManager()->GetRepeatEvent(3)->SetCurrentTime(9);
    p->GetGMOperManager()->AddGMOper(2)->SetGMAccID("gm");
    p->GetDienstgradManager()->AddDienstgrad(7)->SetExpireTime(99);
    // The fixed clock is dropped before the body is packed, so the expected dates can only come
    // from the moment the entries were added.
    SetDateTimeSource(nullptr);

    Bytes body;
    // Taken from the player itself, so this test checks only the sections that come after the data
    // record.
    body.raw(p->GetPlayerDataBuffer());
    body.u32(0);                         // items
    body.u32(0).u32(0);                  // missions, their properties
    body.u32(0);                         // skills
    body.u32(0);                         // buffs
    body.u32(1).raw(RepeatTime(42, 3));  // repeat events
    body.u32(0);                         // trucks
    // Only the start date is stamped when the operation is added; the second date stays 0 and the
    // 100-byte text stays empty.
    body.u32(1).u32(42).u8(2).raw(kDateBytes).f64(0).text("gm", 65).text("", 100).u32(0); // GM operations
    body.u32(0);                         // GM IPs
    body.u32(0).u32(0);                  // pets, their skills
    body.u32(1).u32(42).text("day", 30).u32(4).u32(2).u32(0); // normal dictionary
    body.u32(1).u32(42).u32(7).raw(kDateBytes).u8(0).u32(99).u32(0); // ranks
    body.u32(0);                         // battle formations
    EXPECT_EQ(p->GetPackData(), body.b);

    // The managers are asked again through the same player afterwards: clearing empties them, and
    // the object stays usable.
    p->Clear();
    EXPECT_EQ(p->GetNomalDict()->GetDictTypeCount(), 0);
    EXPECT_EQ(p->GetRepeatEventManager()->GetRepeatCount(), 0);
    EXPECT_EQ(p->GetGMOperManager()->GetCount(), 0);
    EXPECT_EQ(p->GetDienstgradManager()->GetCount(), 0);
}
