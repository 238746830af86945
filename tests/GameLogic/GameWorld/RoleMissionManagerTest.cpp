// The missions of a player: adding and deleting them, and their two sections
// of the save data read from and written to bytes written out here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Missions/RoleMissionManager.h"
#include "GameLogic/GameWorld/Missions/tagRoleMission.h"
#include "GameLogic/GameWorld/PlayerRecords/tagRoleMissionDict.h"
#include "OnlinePlayer.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Runs a player's mission manager against exact bytes: missions are added, found and deleted in
// memory, then the two save sections are built, loaded and refused. Both sections share one
// layout, a 32-bit count followed by that many records, first the missions and then their
// properties. The two record helpers spell the expected bytes out, so a moved field or a changed
// width shows at once. Player, packet recorder and missions keep their state through a test, so
// later expectations rest on the earlier calls.
constexpr int kPlayerID = OnlinePlayerTest::kPlayerID;

// tagRoleMission: 20 bytes.
Bytes Mission(uint32_t player, uint32_t id, int32_t state, uint16_t missionState, uint16_t description)
{
    // The widths add up to the record: 4 + 4 + 4 + 2 + 2 + 4 = 20 bytes, the last four being 0.
    return Bytes().u32(player).u32(id).i32(state).u16(missionState).u16(description).u32(0);
}

// tagRoleMissionDict: 46 bytes.
Bytes Dict(uint32_t player, uint32_t mission, const std::string& key, int32_t value)
{
    // 4 + 4 + 30 + 4 + 4 = 46 bytes. The key has a fixed field, so a key of one letter takes 30
    // bytes as well.
    return Bytes().u32(player).u32(mission).text(key, 30).i32(value).u32(0);
}

class RoleMissionManagerTest : public OnlinePlayerTest
{
protected:
    // Dereferences without a check, so the fixture's player must exist before a test calls it.
    RoleMissionManager& Missions() { return *m_Player->GetMissionManager(); }
};
} // namespace

// The IDs are added as 20 and then 10, so the order of adding differs from the order by ID; the
// lookups by index then show that the manager sorts by ID.
TEST_F(RoleMissionManagerTest, AddFindAndDelete)
{
    RoleMission* second = Missions().AddMission(20);
    RoleMission* first = Missions().AddMission(10);
    EXPECT_EQ(Missions().AddMission(20), second) << "a known ID gives its mission";
    EXPECT_EQ(Missions().GetMissionCount(), 2);
    EXPECT_EQ(Missions().GetMissionByIndex(0), first);
    EXPECT_EQ(Missions().GetMissionByIndex(1), second);
    // With two missions, index 2 is the first past the end. Both it and -1 give null.
    EXPECT_EQ(Missions().GetMissionByIndex(2), nullptr);
    EXPECT_EQ(Missions().GetMissionByIndex(-1), nullptr);
    EXPECT_EQ(Missions().FindMission(10), first);
    EXPECT_EQ(Missions().FindMission(11), nullptr);
    EXPECT_EQ(second->GetMissionID(), 20u);
    EXPECT_TRUE(m_Sent.Packets.empty()) << "adding sends nothing";

    LogCapture log;
    Missions().DelMission(10);
    // 99 was not added: the delete logs an error and leaves the count alone, yet its packet goes
    // out like the one for 10.
    Missions().DelMission(99);
    EXPECT_EQ(Missions().GetMissionCount(), 1);
    EXPECT_EQ(Missions().FindMission(10), nullptr);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"RoleMissionManager::DelMission missionID = 99 failed!"});
    ASSERT_EQ(m_Sent.Packets.size(), 2u) << "the client hears of both";
    EXPECT_EQ(m_Sent.Packets[0].Bytes, Bytes().u8(8).u8(35).u32(10).b);
    EXPECT_EQ(m_Sent.Packets[1].Bytes, Bytes().u8(8).u8(35).u32(99).b);
    EXPECT_EQ(m_Sent.Packets[1].Destination, 1);

    // A new ID is saved and sent, the manager still knows the mission by the
    // ID it was added with.
    second->SetMissionID(30);
    EXPECT_EQ(Missions().FindMission(20), second);
    EXPECT_EQ(Missions().FindMission(30), nullptr);
    // The record takes its ID from the mission itself, 30, and not from the 20 it is filed under.
    // The closing 0 is the count of properties.
    EXPECT_EQ(Missions().GetSaveData(), Bytes().u32(1).raw(Mission(kPlayerID, 30, 0, 0, 0)).u32(0).b);

    m_Player->Clear();
    EXPECT_EQ(Missions().GetMissionCount(), 0) << "the next player of the object starts without missions";
}

TEST_F(RoleMissionManagerTest, TheSaveSections)
{
    // An empty manager still writes both counts, eight zero bytes.
    EXPECT_EQ(Missions().GetSaveData(), Bytes().u32(0).u32(0).b);
    // 7 is added before 2, but the records below go out by rising ID.
    Missions().AddMission(7)->SetState(3);
    Missions().AddMission(2);
    EXPECT_EQ(Missions().GetSaveData(),
              Bytes().u32(2).raw(Mission(kPlayerID, 2, 0, 0, 0)).raw(Mission(kPlayerID, 7, 3, 0, 0)).u32(0).b)
        << "missions without properties";

    // Set in the order z, y, x. The section sorts by mission ID first and by key within a mission,
    // which gives x for 2, then y and z for 7. The false keeps the client from being told.
    Missions().FindMission(7)->SetProperty("z", 1, false);
    Missions().FindMission(7)->SetProperty("y", 2, false);
    Missions().FindMission(2)->SetProperty("x", 3, false);
    const std::string expected = Bytes()
                                     .u32(2)
                                     .raw(Mission(kPlayerID, 2, 0, 0, 0))
                                     .raw(Mission(kPlayerID, 7, 3, 0, 0))
                                     .u32(3)
                                     .raw(Dict(kPlayerID, 2, "x", 3))
                                     .raw(Dict(kPlayerID, 7, "y", 2))
                                     .raw(Dict(kPlayerID, 7, "z", 1));
    EXPECT_EQ(Missions().GetSaveData(), expected);
    // A substring search, so the test fixes neither where in the body the sections stand nor what
    // surrounds them.
    EXPECT_NE(m_Player->GetPackData().find(expected), std::string::npos) << "the player's save body carries them";
}

TEST_F(RoleMissionManagerTest, ALoginSectionComesBackByteForByte)
{
    // Another player's ID in the records: they become this player's.
    const Bytes login = Bytes()
                            .u32(3)
                            .raw(Mission(5, 1, -1, 65535, 4))
                            .raw(Mission(5, 8, 2, 1, 0))
                            .raw(Mission(5, 300, 0, 0, 9))
                            .u32(3)
                            .raw(Dict(5, 1, std::string(29, 'q'), -7))
                            .raw(Dict(5, 300, "a", 1))
                            .raw(Dict(5, 300, "b", 2))
                            .raw("tail");
    // Both input and output: the load starts reading here and moves it past the two sections. The
    // four bytes of "tail" stay unread.
    int pos = 0;
    ASSERT_TRUE(Missions().LoadSaveSections(login.data(), login.size(), pos));
    EXPECT_EQ(pos, login.size() - 4);
    EXPECT_TRUE(m_Sent.Packets.empty()) << "loading sends nothing";
    RoleMission* first = Missions().FindMission(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), -1);
    // The 16 saved bits are widened without a sign, so 65535 does not turn into -1.
    EXPECT_EQ(first->GetMissionState(), 65535);
    EXPECT_EQ(first->GetDescriptionIndex(), 4);
    EXPECT_EQ(first->GetProperty(std::string(29, 'q')), -7);

    const Bytes saved = Bytes()
                            .u32(3)
                            .raw(Mission(kPlayerID, 1, -1, 65535, 4))
                            .raw(Mission(kPlayerID, 8, 2, 1, 0))
                            .raw(Mission(kPlayerID, 300, 0, 0, 9))
                            .u32(3)
                            .raw(Dict(kPlayerID, 1, std::string(29, 'q'), -7))
                            .raw(Dict(kPlayerID, 300, "a", 1))
                            .raw(Dict(kPlayerID, 300, "b", 2));
    EXPECT_EQ(Missions().GetSaveData(), saved.b);
}

// The section holds a second mission 4, a property of mission 5, which has no record, and a second
// value for "k".
TEST_F(RoleMissionManagerTest, RecordsTheLoadDrops)
{
    const Bytes login = Bytes()
                            .u32(2)
                            .raw(Mission(kPlayerID, 4, 1, 1, 1))
                            .raw(Mission(kPlayerID, 4, 2, 2, 2))
                            .u32(3)
                            .raw(Dict(kPlayerID, 5, "lost", 1))
                            .raw(Dict(kPlayerID, 4, "k", 1))
                            .raw(Dict(kPlayerID, 4, "k", 2));
    LogCapture log;
    int pos = 0;
    // Such records cost themselves, not the section, so the load still returns true. A section is
    // refused when its bytes do not fit.
    ASSERT_TRUE(Missions().LoadSaveSections(login.data(), login.size(), pos));
    EXPECT_EQ(Missions().GetMissionCount(), 1);
    // Duplicates follow opposite rules: of two missions the first stays, of two values for a key
    // the last.
    EXPECT_EQ(Missions().FindMission(4)->GetState(), 1) << "the first record of an ID is taken";
    EXPECT_EQ(Missions().FindMission(4)->GetProperty("k"), 2) << "a second record of a key overwrites the first";
    // The orphaned property is the one error logged; neither duplicate leaves a line.
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"RoleMissionManager::LoadMissionDict, Can't Find Mission ID = 5"});
}

TEST_F(RoleMissionManagerTest, ASectionThatDoesNotFitIsRefusedWhole)
{
    struct Case
    {
        const char* What;
        Bytes Login;
        // The record type the error must name, which tells which of the two sections did not fit.
        const char* Record;
    };
    // In the first row a count of 2 needs 40 bytes, but one record and the next count leave 24.
    // 0xFFFFFFFF records of 20 bytes do not fit 32 bits, where the product wraps to -20 if signed,
    // so the size check has to survive that.
    const Case cases[] = {
        {"missions counted past the end", Bytes().u32(2).raw(Mission(1, 1, 0, 0, 0)).u32(0), "tagRoleMission"},
        {"a garbled mission count", Bytes().u32(0xFFFFFFFF).raw(Mission(1, 1, 0, 0, 0)).u32(0), "tagRoleMission"},
        {"no property count", Bytes().u32(1).raw(Mission(1, 1, 0, 0, 0)), "tagRoleMissionDict"},
        {"properties counted past the end", Bytes().u32(1).raw(Mission(1, 1, 0, 0, 0)).u32(2).raw(Dict(1, 1, "a", 1)),
         "tagRoleMissionDict"},
        {"a property cut short",
         Bytes().u32(1).raw(Mission(1, 1, 0, 0, 0)).u32(1).raw(Dict(1, 1, "a", 1).b.substr(0, 45)), "tagRoleMissionDict"},
    };
    for (const Case& c : cases)
    {
        // Each row starts from mission 77 alone, an ID absent from the rows, so a partly applied
        // load would show in the count or in the lookup.
        Missions().Clear();
        Missions().AddMission(77);
        LogCapture log;
        int pos = 0;
        EXPECT_FALSE(Missions().LoadSaveSections(c.Login.data(), c.Login.size(), pos)) << c.What;
        // The position stays put on failure, so a caller cannot read on from the middle of a
        // section.
        EXPECT_EQ(pos, 0) << c.What;
        EXPECT_EQ(Missions().GetMissionCount(), 1) << c.What << ": nothing of it is loaded";
        EXPECT_NE(Missions().FindMission(77), nullptr) << c.What;
        EXPECT_EQ(log.Count(std::string("Error in ") + c.Record, lsError), 1) << c.What;
    }
}
