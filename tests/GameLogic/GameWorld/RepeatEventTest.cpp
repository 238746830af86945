// A player's repeat events over the sample table (events 1 "Daily escort",
// clearing type 1, repeat time "0:00"; and 3), and their section of the save
// data written out here byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/PlayerRecords/SaveSectionReader.h"
#include "GameLogic/GameWorld/RepeatEvents/RoleRepeatEventManager.h"
#include "PlayerFeatureWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// One saved event takes 12 bytes: player, 16-bit ID, 16-bit counter and a 32-bit zero.
Bytes Repeat(uint32_t player, uint16_t id, uint16_t count)
{
    return Bytes().u32(player).u16(id).u16(count).u32(0);
}
} // namespace

TEST(RepeatEvent, EventsOfTheTableAndEventsWithoutARecord)
{
    PlayerFeatureWorld world;
    RoleRepeatEventManager& events = *world.MakePlayer(1, 42)->GetRepeatEventManager();
    EXPECT_EQ(events.GetSaveData(), Bytes().u32(0).b) << "no events: a zero count";

    // Asking for an event creates it with a zero counter if the player does not have it yet, so a
    // lookup can lengthen the list and the save data.
    RoleRepeatEvent* daily = events.GetRepeatEvent(1);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->GetCurrentTime(), 0);
    EXPECT_EQ(events.GetRepeatEvent(1), daily) << "a second call finds the same event";
    EXPECT_EQ(daily->GetEventID(), 1);
    EXPECT_EQ(daily->GetEventName(), "Daily escort");
    EXPECT_EQ(daily->GetClearType(), 1);
    EXPECT_EQ(daily->GetRepeatTime(), "0:00");

    LogCapture log;
    // An ID the table does not hold still gives a usable event. It reports ID 0 and empty values,
    // and the error line is written when it is created.
    RoleRepeatEvent* unknown = events.GetRepeatEvent(500);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"eventID = 500 not found!"});
    EXPECT_EQ(unknown->GetEventID(), 0);
    EXPECT_EQ(unknown->GetClearType(), 0);
    EXPECT_EQ(unknown->GetRepeatTime(), "");
    EXPECT_EQ(unknown->GetEventName(), "");
    // Four getters were called on the event without table data, yet they leave one assert line
    // between them.
    EXPECT_EQ(log.Count("assert fail: (m_Data)", lsError), 1);
    unknown->SetCurrentTime(6);

    EXPECT_EQ(events.GetRepeatCount(), 2);
    EXPECT_EQ(events.GetRepeatEventAt(1), unknown) << "ID order";
    EXPECT_EQ(events.GetRepeatEventAt(2), nullptr);
    EXPECT_EQ(events.GetRepeatEventAt(-1), nullptr);

    // The event the table does not hold is saved under the ID it was asked
    // for, not under 0: its counter comes back where it was.
    daily->SetCurrentTime(65535);
    // A section is a 32-bit count followed by the records in ID order. 65535 is the highest
    // counter the 16 bits hold.
    const Bytes section = Bytes().u32(2).raw(Repeat(42, 1, 65535)).raw(Repeat(42, 500, 6));
    EXPECT_EQ(events.GetSaveData(), section.b);

    // The section names player 42 and is loaded by player 43: the ID inside the records does not
    // stop the load.
    RoleRepeatEventManager& next = *world.MakePlayer(2, 43)->GetRepeatEventManager();
    SaveSectionReader reader(section.data(), int(section.size()));
    ASSERT_TRUE(next.LoadSaveData(reader));
    ASSERT_NE(next.GetRepeatEvent(500), nullptr);
    EXPECT_EQ(next.GetRepeatEvent(500)->GetCurrentTime(), 6);
    EXPECT_EQ(next.GetRepeatEvent(1)->GetCurrentTime(), 65535);
    // Still 2 after the lookups above, so these found the loaded events and did not create new
    // ones.
    EXPECT_EQ(next.GetRepeatCount(), 2);

    events.Clear();
    EXPECT_EQ(events.GetRepeatCount(), 0);
}

// The record holds the ID and the counter in 16 bits: what they cannot carry
// is refused with a line instead of coming back as another number.
TEST(RepeatEvent, ValuesTheRecordCannotCarryAreRefused)
{
    PlayerFeatureWorld world;
    RoleRepeatEventManager& events = *world.MakePlayer(1, 42)->GetRepeatEventManager();
    RoleRepeatEvent* event = events.GetRepeatEvent(3);
    ASSERT_NE(event, nullptr);
    event->SetCurrentTime(12);
    struct Case
    {
        int32_t Value;
        bool Taken;
    };
    // Cut to 16 bits, 70000 would come back as 4464, -1 as 65535 and 65536 as 0. The two ends of
    // the range, 0 and 65535, are taken.
    for (const Case& c : {Case{70000, false}, Case{-1, false}, Case{65536, false}, Case{0, true}, Case{65535, true}})
    {
        // Put back to 12 before the capture starts, so that a refused value is seen to leave the
        // counter alone and the reset adds nothing to the log.
        event->SetCurrentTime(12);
        LogCapture log;
        event->SetCurrentTime(c.Value);
        EXPECT_EQ(event->GetCurrentTime(), c.Taken ? c.Value : 12) << c.Value;
        EXPECT_EQ(log.Count("RoleRepeatEvent::SetCurrentTime eventID = 3", lsError), c.Taken ? 0 : 1) << c.Value;
    }

    for (int id : {-1, 65536, 70000})
    {
        LogCapture log;
        EXPECT_EQ(events.GetRepeatEvent(id), nullptr) << id;
        EXPECT_FALSE(events.AddRepeatEvent(id, 1)) << id;
        // Two lines for each ID: one from GetRepeatEvent and one from AddRepeatEvent.
        EXPECT_EQ(log.Count("an event ID runs from 0 to 65535", lsError), 2) << id;
    }
    // The ID is good here and the counter is not. The refusal must come before the event is added,
    // or the count of 1, which is event 3 alone, would be 2.
    EXPECT_FALSE(events.AddRepeatEvent(1, 70000));
    EXPECT_EQ(events.GetRepeatCount(), 1) << "nothing refused was added";
    // The highest ID is accepted although the table has no such event.
    EXPECT_NE(events.GetRepeatEvent(65535), nullptr);
}

TEST(RepeatEvent, LoadTakesTheFirstRecordOfAnIDAndRefusesACutSection)
{
    PlayerFeatureWorld world;
    RoleRepeatEventManager& events = *world.MakePlayer(1, 42)->GetRepeatEventManager();
    // This 8 must be gone after the load, which brings a 2 for the same event.
    events.GetRepeatEvent(3)->SetCurrentTime(8);
    // Three records but two IDs: event 1 comes with 4 and then with 5, and the later one is
    // dropped without failing the load.
    const Bytes section = Bytes().u32(3).raw(Repeat(7, 1, 4)).raw(Repeat(7, 1, 5)).raw(Repeat(7, 3, 2));
    SaveSectionReader reader(section.data(), int(section.size()));
    ASSERT_TRUE(events.LoadSaveData(reader));
    EXPECT_EQ(events.GetRepeatCount(), 2) << "the load starts from a cleared list";
    EXPECT_EQ(events.GetRepeatEvent(1)->GetCurrentTime(), 4) << "the first record of an ID is taken";
    EXPECT_EQ(events.GetRepeatEvent(3)->GetCurrentTime(), 2);
    // The records were loaded with player 7 and are saved with 42, so the manager writes its own
    // player's ID and not the one it read.
    EXPECT_EQ(events.GetSaveData(), Bytes().u32(2).raw(Repeat(42, 1, 4)).raw(Repeat(42, 3, 2)).b);

    // The count promises two records, 28 bytes with the count itself, and 16 are there. The record
    // for event 9 is complete, yet it is not added: the section is taken whole or not at all.
    const Bytes cut = Bytes().u32(2).raw(Repeat(7, 9, 9));
    SaveSectionReader cutReader(cut.data(), int(cut.size()));
    LogCapture log;
    EXPECT_FALSE(events.LoadSaveData(cutReader));
    EXPECT_EQ(log.Count("Error in tagRoleRepeatTime : ", lsError), 1);
    EXPECT_EQ(events.GetRepeatCount(), 2) << "a refused section leaves the events as they were";
}

TEST(RepeatEvent, ThePlayersForwardsReachItsEvents)
{
    PlayerFeatureWorld world;
    Player* player = world.MakePlayer(1, 42);
    PlayerStateAccess& state = player->GetStateAccess();

    // Event 3 is asked for before event 1, so the order checked below can only come from the IDs
    // and not from the order of creation.
    RoleRepeatEvent* trial = state.GetRepeatEvent(3);
    ASSERT_NE(trial, nullptr);
    // The same pointer from both sides shows that the access object keeps no events of its own: a
    // counter set through it ends up in the manager's save data.
    EXPECT_EQ(player->GetRepeatEventManager()->GetRepeatEvent(3), trial) << "the player's own manager";
    EXPECT_EQ(state.GetRepeatEvent(3), trial);
    trial->SetCurrentTime(4);
    state.GetRepeatEvent(1)->SetCurrentTime(2);

    EXPECT_EQ(state.GetRepeatCount(), 2);
    ASSERT_NE(state.GetRepeatEventAt(0), nullptr);
    EXPECT_EQ(state.GetRepeatEventAt(0)->GetEventID(), 1) << "ID order";
    EXPECT_EQ(state.GetRepeatEventAt(1), trial);
    EXPECT_EQ(state.GetRepeatEventAt(2), nullptr);
    EXPECT_EQ(state.GetRepeatEventAt(-1), nullptr);

    LogCapture log;
    // A refused ID gives null through the forward too, with the manager's own error line, and the
    // count stays at 2.
    EXPECT_EQ(state.GetRepeatEvent(70000), nullptr);
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{
                  "RoleRepeatEventManager::GetRepeatEvent eventID = 70000: an event ID runs from 0 to 65535"});
    EXPECT_EQ(state.GetRepeatCount(), 2);
    EXPECT_EQ(player->GetRepeatEventManager()->GetSaveData(),
              Bytes().u32(2).raw(Repeat(42, 1, 2)).raw(Repeat(42, 3, 4)).b);

    // Clearing through the forward empties the manager itself, so its save data shrinks to the
    // four bytes of a zero count.
    state.ClearRepeat();
    EXPECT_EQ(state.GetRepeatCount(), 0);
    EXPECT_EQ(state.GetRepeatEventAt(0), nullptr);
    EXPECT_EQ(player->GetRepeatEventManager()->GetSaveData(), Bytes().u32(0).b);
}
