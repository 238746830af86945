// One mission of a player: its properties, the packets its client gets and
// its saved records, every byte written out here.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Missions/RoleMission.h"
#include "OnlinePlayer.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Drives single missions without the manager and follows each change to three places: the value in
// memory, the packet to the owner's client and the saved record. Two helpers spell out the packet
// and the record byte by byte. Sent() shows the packets recorded so far without emptying the list,
// so a test calls m_Sent.Reset() before a step whose packets it wants to see alone. A LogCapture
// likewise has to exist before the call whose lines are compared.
constexpr int kPlayerID = OnlinePlayerTest::kPlayerID;

// tagMissionDict (8, 32) as the client must get it.
std::string DictPacket(uint32_t missionID, const std::string& key, int32_t value)
{
    // The key follows a one-byte length and has no padding: 2 + 4 + 1 + key + 4 bytes, so 16 for
    // "kills".
    return Bytes().u8(8).u8(32).u32(missionID).u8(static_cast<uint8_t>(key.size())).raw(key).i32(value);
}

// tagRoleMissionDict: 46 bytes.
std::string DictRecord(uint32_t missionID, const std::string& key, int32_t value)
{
    // Here the same key fills a fixed 30 bytes, so the record is 46 bytes long whatever the key.
    return Bytes().u32(kPlayerID).u32(missionID).text(key, 30).i32(value).u32(0);
}

using RoleMissionTest = OnlinePlayerTest;
} // namespace

TEST_F(RoleMissionTest, PropertyChangesAndWhatTheClientHears)
{
    struct Case
    {
        const char* What;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*Change)(RoleMission&);
        int32_t Value;   // the property "kills" afterwards
        bool Sent;       // one packet with that value
    };
    // A missing key counts from 0, so adding 5 gives 5 and subtracting 5 gives -5. At the ends the
    // value wraps: INT_MAX + 1 becomes INT_MIN. Signed overflow is undefined in C++, so
    // RoleMission must not rely on plain int arithmetic here. In these rows add tells the client
    // and sub does not.
    const Case cases[] = {
        {"set", [](RoleMission& m) { m.SetProperty("kills", 7); }, 7, true},
        {"set without notify", [](RoleMission& m) { m.SetProperty("kills", 7, false); }, 7, false},
        {"add to a missing key", [](RoleMission& m) { m.AddProperty("kills", 5); }, 5, true},
        {"sub from a missing key", [](RoleMission& m) { m.SubProperty("kills", 5); }, -5, false},
        {"set then sub", [](RoleMission& m) { m.SetProperty("kills", 5, false); m.SubProperty("kills", 2); }, 3, false},
        {"add past the top wraps", [](RoleMission& m) { m.SetProperty("kills", INT_MAX, false); m.AddProperty("kills", 1); },
         INT_MIN, true},
        {"sub past the bottom wraps", [](RoleMission& m) { m.SetProperty("kills", INT_MIN, false); m.SubProperty("kills", 1); },
         INT_MAX, false},
    };
    for (const Case& c : cases)
    {
        RoleMission mission(m_Player);
        mission.SetMissionID(1001);
        // Reset after the ID is set, so that whatever was sent until then does not count for the
        // row.
        m_Sent.Reset();
        c.Change(mission);
        EXPECT_EQ(mission.GetProperty("kills"), c.Value) << c.What;
        EXPECT_EQ(mission.GetPropertyCount(), 1) << c.What;
        const std::vector<std::string> sent = Sent();
        if (c.Sent)
        {
            // ASSERT rather than EXPECT: back() on an empty vector is undefined, so the test must
            // stop first.
            ASSERT_FALSE(sent.empty()) << c.What;
            EXPECT_EQ(sent.back(), DictPacket(1001, "kills", c.Value)) << c.What;
        }
        else
        {
            EXPECT_TRUE(sent.empty()) << c.What;
        }
    }
}

// The keys go in backwards, each with its length in bytes as its value, so the packets below show
// key and value still paired: 1 for "B" and "a", 2 for the other two.
TEST_F(RoleMissionTest, PropertiesInKeyOrderAndTheirRemoval)
{
    RoleMission mission(m_Player);
    mission.SetMissionID(7);
    // Byte order, case kept: "B" < "a" < "ab" < "\xB0\xA1" (a GBK character).
    for (const char* key : {"\xB0\xA1", "ab", "a", "B"})
        mission.SetProperty(key, static_cast<int32_t>(std::string(key).size()), false);
    ASSERT_EQ(mission.GetPropertyCount(), 4);
    // 0xB0 comes last because std::string compares bytes as unsigned; as a signed char it would be
    // negative and come first.
    const char* order[] = {"B", "a", "ab", "\xB0\xA1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mission.GetPropertyByIndex(i)->PropertyKey, order[i]);
    EXPECT_EQ(mission.GetPropertyByIndex(4), nullptr);
    EXPECT_EQ(mission.GetPropertyByIndex(-1), nullptr);

    EXPECT_EQ(mission.GetProperty("missing"), 0);
    EXPECT_EQ(mission.GetPropertyCount(), 4) << "reading a missing key makes nothing";

    mission.Notify_AllProperty();
    EXPECT_EQ(Sent(), (std::vector<std::string>{DictPacket(7, "B", 1), DictPacket(7, "a", 1), DictPacket(7, "ab", 2),
                                                DictPacket(7, "\xB0\xA1", 2)}));

    m_Sent.Reset();
    mission.DelProperty("ab");
    mission.DelProperty("missing");
    EXPECT_EQ(mission.GetPropertyCount(), 3);
    EXPECT_TRUE(Sent().empty()) << "deleting sends nothing";

    // Clearing is told by a single packet with an empty key and the value 0, not by one packet for
    // each property.
    mission.ClearProperty();
    EXPECT_EQ(mission.GetPropertyCount(), 0);
    ASSERT_EQ(Sent(), std::vector<std::string>{DictPacket(7, "", 0)});
    // 2 + 4 + 1 + 0 + 4 bytes: the value follows the zero length directly.
    EXPECT_EQ(Sent()[0].size(), 11u);
    m_Sent.Reset();
    mission.ClearProperty();
    EXPECT_EQ(Sent(), std::vector<std::string>{DictPacket(7, "", 0)}) << "sent even with nothing to clear";
    m_Sent.Reset();
    // Unlike ClearProperty, this sends one packet for each property, so an empty mission sends
    // none.
    mission.Notify_AllProperty();
    EXPECT_TRUE(Sent().empty());
}

// The saved field has 30 bytes and ends in a 0, so 29 is the longest key that fits. Set, add and
// sub must all refuse a longer one, leaving neither an entry nor a packet.
TEST_F(RoleMissionTest, AKeyTheSaveCannotKeepIsRefused)
{
    RoleMission mission(m_Player);
    mission.SetMissionID(9);
    const std::string longest(29, 'k');
    const std::string tooLong(30, 'k');
    LogCapture log;
    mission.SetProperty(tooLong, 1);
    mission.AddProperty(tooLong + "x", 1);
    mission.SubProperty(tooLong, 1);
    EXPECT_EQ(mission.GetPropertyCount(), 0);
    // Reading with such a key gives 0 as for a missing one and logs nothing; the three lines below
    // come from the three writes.
    EXPECT_EQ(mission.GetProperty(tooLong), 0);
    EXPECT_TRUE(Sent().empty());
    const std::string line = "0x0\t42\tRoleMission::FindOrAddProperty MissionID = 9, PropertyKey = " + tooLong +
                             " is longer than 29 bytes, refused";
    EXPECT_EQ(log.Texts(lsError), (std::vector<std::string>{line, "0x0\t42\tRoleMission::FindOrAddProperty MissionID = 9, "
                                                                  "PropertyKey = " + tooLong + "x is longer than 29 bytes, refused",
                                                            line}));

    // A key of 29 bytes is kept whole, with the field's last byte 0.
    mission.SetProperty(longest, -2, false);
    EXPECT_EQ(mission.GetPropertySaveData(), DictRecord(9, longest, -2));
}

TEST_F(RoleMissionTest, TheSavedRecords)
{
    RoleMission mission(m_Player);
    EXPECT_EQ(mission.GetMissionID(), 0u);
    EXPECT_EQ(mission.GetState(), 0);
    EXPECT_EQ(mission.GetMissionState(), 0);
    EXPECT_EQ(mission.GetDescriptionIndex(), 0);
    // No count stands in front of a mission's property records, so without properties the string
    // is empty. The manager's section carries the count.
    EXPECT_EQ(mission.GetPropertySaveData(), "");
    // Four different bytes, so a wrong byte order would show in the record.
    mission.SetMissionID(0x01020304);
    mission.SetState(-3);
    mission.SetMissionState(65535);
    mission.SetDescriptionIndex(12);
    mission.SetProperty("b", 2, false);
    mission.SetProperty("a", -1, false);
    EXPECT_EQ(mission.GetSaveData(), Bytes().u32(kPlayerID).u32(0x01020304).i32(-3).u16(65535).u16(12).u32(0).b);
    // "b" was set first, but the records follow the key order.
    EXPECT_EQ(mission.GetPropertySaveData(), DictRecord(0x01020304, "a", -1) + DictRecord(0x01020304, "b", 2));
}

TEST_F(RoleMissionTest, ValuesOutsideTheirSixteenSavedBitsAreCappedWithALine)
{
    struct Case
    {
        int32_t MissionState;
        int32_t DescriptionIndex;
        uint16_t SavedState;
        uint16_t SavedIndex;
        std::vector<std::string> Lines;
    };
    // Capping differs from a plain cast, which would turn 70000 into 4464 and -1 into 65535. The
    // last row is the upper edge, which fits and logs nothing.
    const Case cases[] = {
        {70000, 0, 65535, 0,
         {"0x0\t42\tRoleMission::GetSaveData MissionID = 5, MissionState = 70000 does not fit 16 bits, saved as 65535"}},
        {0, -1, 0, 0,
         {"0x0\t42\tRoleMission::GetSaveData MissionID = 5, DescriptionIndex = -1 does not fit 16 bits, saved as 0"}},
        {65535, 65535, 65535, 65535, {}},
    };
    for (const Case& c : cases)
    {
        RoleMission mission(m_Player);
        mission.SetMissionID(5);
        mission.SetMissionState(c.MissionState);
        mission.SetDescriptionIndex(c.DescriptionIndex);
        // Starts after the setters, so the lines compared are those of the save.
        LogCapture log;
        EXPECT_EQ(mission.GetSaveData(), Bytes().u32(kPlayerID).u32(5).u32(0).u16(c.SavedState).u16(c.SavedIndex).u32(0).b);
        EXPECT_EQ(log.Texts(lsError), c.Lines);
        EXPECT_EQ(mission.GetMissionState(), c.MissionState) << "the value in play stays";
    }
}

TEST_F(RoleMissionTest, AMissionWithoutOwner)
{
    // Made before the mission, because the constructor already logs the missing owner.
    LogCapture log;
    RoleMission mission(nullptr);
    mission.SetProperty("a", 1);
    mission.ClearProperty();
    EXPECT_EQ(mission.GetSaveData(), "");
    // ClearProperty has emptied the mission. With a property back in it, the empty result below
    // must come from the missing owner.
    mission.SetProperty("a", 1);
    EXPECT_EQ(mission.GetPropertySaveData(), "");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{"RoleMission::RoleMission m_Owner == NULL!", "RoleMission::GetSaveData m_Owner == NULL",
                                        "RoleMission::GetPropertySaveData m_Owner == NULL!"}));
}
