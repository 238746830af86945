// Every row of the player's notice tables, called with empty values: it sends
// the record that its row names, and on the row's route. The fields each row
// fills are tested with the bytes of its record elsewhere (the player views'
// records, PlayerStateAccessTest).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "SelfAndViewerWorld.h"
#include "GameLogic/GameWorld/NPC/tagNPCShout.h"
#include "GameLogic/GameWorld/Player/PlayerFamily.h"
#include "GameLogic/GameWorld/Player/PlayerFamilyRecords.h"
#include "GameLogic/GameWorld/Player/tagNotifyCode.h"
#include "GameLogic/GameWorld/PlayerState/PlayerChat.h"
#include "GameLogic/GameWorld/PlayerState/PlayerChatRecords.h"
#include "GameLogic/GameWorld/PlayerState/PlayerClientNoticeRecords.h"
#include "GameLogic/GameWorld/PlayerState/PlayerClientNotices.h"
#include "GameLogic/GameWorld/PlayerState/PlayerNoticeRecords.h"
#include "GameLogic/GameWorld/PlayerState/PlayerNotices.h"
#include "GameLogic/GameWorld/PlayerState/PlayerStateAccess.h"
#include "GameLogic/GameWorld/PlayerState/PlayerStateRecords.h"

namespace
{
using Roads = std::vector<std::pair<int, int>>;
// (receiver, destination): the player is 1, its viewer 2; destination 1 is a
// client, 6 the GameServer.
const Roads kClient{{1, 1}};
// The order counts, since the routes are compared as lists: the viewer's packet comes before the
// player's own.
const Roads kSightAndSelf{{2, 1}, {1, 1}};
const Roads kGameServer{{1, 6}};

// What one row of a table promises: where its record goes, the two bytes it starts with and its
// size. Name appears in the failure messages, because all rows share one test.
struct NoticeRow
{
    const char* Name;
    std::function<void(Player&)> Send;
    Roads Route;
    BYTE Cmd;
    BYTE SubCmd;
    // The record with its texts and lists empty.
    size_t Length;
};

// The parameter types are read off the member pointer, and each argument is the empty value of its
// type without const and reference: a const std::string& gets "", an int gets 0. Owner may be a
// temporary view or a reference to an existing object; decay_t gives the class in both cases.
template <class Owner, class... Args>
void SendEmpty(Owner&& owner, void (std::decay_t<Owner>::*notice)(Args...))
{
    (owner.*notice)(std::decay_t<Args>{}...);
}

// A record with Length has one size whatever it holds. Otherwise FixedLength is taken, the part
// that remains when its texts and lists are empty. Because of if constexpr, a record needs to have
// just one of the two.
template <class Record>
constexpr size_t EmptyLength()
{
    if constexpr (requires { Record::Length; })
        return Record::Length;
    else
        return Record::FixedLength;
}

// Turns one table row into a NoticeRow. "make" is pasted into the lambda, so it may use the
// lambda's own p. The route's name is glued to a k, so Client becomes kClient, and a route without
// such a constant here does not compile. The closing comma lets the rows stand one after another
// in the list.
#define NOTICE_ROW(owner, make, name, route, Record)                                                    \
    NoticeRow{#owner "::" #name, [](Player& p) { SendEmpty(make, &owner::name); }, k##route, Record::Cmd, \
              Record::SubCmd, EmptyLength<Record>()},

const std::vector<NoticeRow>& Rows()
{
    // The .rows files are included inside this list, each with its own PLAYER_NOTICE that names
    // the class to call. The macro must be undefined again before the next table defines it. A row
    // added to one of these tables is thereby tested without a change here.
    static const std::vector<NoticeRow> rows = {
#define PLAYER_NOTICE(name, params, route, Record, ...) \
    NOTICE_ROW(PlayerClientNotices, PlayerClientNotices(p), name, route, Record)
#include "GameLogic/GameWorld/PlayerState/PlayerClientNotices.rows"
#undef PLAYER_NOTICE
#define PLAYER_NOTICE(name, params, route, Record, ...) NOTICE_ROW(PlayerNotices, PlayerNotices(p), name, route, Record)
#include "GameLogic/GameWorld/PlayerState/PlayerNotices.rows"
#undef PLAYER_NOTICE
#define PLAYER_NOTICE(name, params, route, Record, ...) NOTICE_ROW(PlayerFamily, PlayerFamily(p), name, route, Record)
#include "GameLogic/GameWorld/Player/PlayerFamily.rows"
#undef PLAYER_NOTICE
#define PLAYER_NOTICE(name, params, route, Record, ...) NOTICE_ROW(PlayerChat, PlayerChat(p), name, route, Record)
#include "GameLogic/GameWorld/PlayerState/PlayerChat.rows"
#undef PLAYER_NOTICE
#define PLAYER_NOTICE(name, params, route, Record, ...) \
    NOTICE_ROW(PlayerStateAccess, p.GetStateAccess(), name, route, Record)
#include "GameLogic/GameWorld/PlayerState/PlayerStateAccess.rows"
#undef PLAYER_NOTICE
    };
    return rows;
}

class PlayerNoticeRowsTest : public SelfAndViewerWorld
{
};
} // namespace

TEST_F(PlayerNoticeRowsTest, EveryRowSendsItsRecordOnItsRoute)
{
    // Without rows the loop below would pass without having tested anything.
    ASSERT_FALSE(Rows().empty());
    for (const NoticeRow& row : Rows())
    {
        m_Recorder.Reset();
        row.Send(*m_Self);
        Roads roads;
        for (const auto& p : m_Recorder.Packets)
            roads.emplace_back(p.Player, p.Destination);
        // Also fails for a row that sends nothing, as its list of receivers is then empty. The
        // assertion ends the test at the first wrong route.
        ASSERT_EQ(roads, row.Route) << row.Name;
        for (const auto& p : m_Recorder.Packets)
        {
            ASSERT_EQ(p.Bytes.size(), row.Length) << row.Name;
            // Makes sure that the two bytes read below exist, whatever length the row claims.
            ASSERT_GE(p.Bytes.size(), 2u) << row.Name;
            // The cast is needed where char is signed: a command above 127 would otherwise compare
            // as a negative number.
            EXPECT_EQ(BYTE(p.Bytes[0]), row.Cmd) << row.Name;
            EXPECT_EQ(BYTE(p.Bytes[1]), row.SubCmd) << row.Name;
        }
    }
}
