// A player's broadcast to the players in its sight, through the game-process
// library to a peer that plays the GameServer: each viewer's frame carries its
// own session and index and the same bytes, in sight order, inside a send
// batch and outside one; the viewers a send refuses get nothing and are
// logged as a send of their own would be; the limit counts them all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SightWorldOnTheWire.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
constexpr int kSkipped = 3;

DWORD SessionOf(int id)
{
    return 0x00A00000u + static_cast<DWORD>(id);
}

// The frame of a packet of the player of that ID on a destination.
std::string FrameFor(int id, BYTE destination, const std::string& data)
{
    return SightWorldOnTheWire::PacketFrame(SessionOf(id), id, destination, data);
}

class PlayerBroadcastTest : public SightWorldOnTheWire
{
protected:
    // Players that all see each other, each with its own session.
    std::vector<Player*> Crowd(int count)
    {
        std::vector<Player*> players;
        for (int i = 0; i < count; ++i)
        {
            players.push_back(AddPlayer(i + 1, 10 + i % 3, 10 + i / 3));
            players.back()->SetSessionID(SessionOf(i + 1));
        }
        for (Player* p : players)
            p->RefreshView();
        return players;
    }
};

TEST_F(PlayerBroadcastTest, EachViewerGetsItsOwnFrameOfTheSameBytesAndTheRefusedNone)
{
    std::vector<Player*> crowd = Crowd(6);
    Player* self = crowd[0];
    Player* skipped = crowd[kSkipped - 1];
    ASSERT_EQ(self->GetCurSight().GetCount(), 5);
    // The viewers' IDs in the order of the sight list, which is the order of
    // the frames.
    std::vector<int> order;
    for (int i = 0; i < self->GetCurSight().GetCount(); ++i)
        order.push_back(self->GetCurSight().GetAt(i)->ID);
    IMapServerNetProxy* proxy = m_Process->GetNetProxy();
    const std::string record = Bytes().u8(0x05).u8(0x07).u32(0xAABBCCDD).b;
    const std::string end = FrameFor(1, 2, "end");

    // What becomes of the viewer of ID kSkipped.
    enum Fate
    {
        Reached,
        Refused,     // counted by NotifyAll, refused by the send
        PassedOver,  // not counted, not sent to
    };
    struct Case
    {
        const char* Name;
        std::function<void(Player&, bool)> Skip;  // sets the refusal (true) or takes it back
        Fate Skipped;
        int Limit;
        bool Batched;
        const char* Line;                         // logged for the skipped viewer
    };
    const auto none = [](Player&, bool) {};
    const auto blind = [](Player& p, bool on) { p.SetSight(on ? 0 : 16); };
    const auto loggedOff = [](Player& p, bool on) { p.GetConnection().SetIsLoginOff(on ? 1 : 0); };
    const auto syncOff = [](Player& p, bool on) { p.GetConnection().SetForbiddenSyncClientState(on ? 1 : 0); };
    const auto noIndex = [](Player& p, bool on) { p.SetIndexInGameServer(on ? -1 : kSkipped); };
    const auto empty = [](Player& p, bool on) { p.SetID(on ? 0 : kSkipped); };
    const Case cases[] = {
        {"everyone, in a batch", none, Reached, 0, true, nullptr},
        {"everyone, outside a batch", none, Reached, 0, false, nullptr},
        {"a blind viewer", blind, PassedOver, 0, true, nullptr},
        {"a viewer logged off", loggedOff, Refused, 0, true, nullptr},
        {"a viewer whose client sync is off", syncOff, Refused, 0, true, nullptr},
        {"a viewer without an index in the GameServer", noIndex, Refused, 0, true,
         "Player::PushSend player id = 3 m_IndexInGameServer == -1"},
        {"an empty viewer", empty, Refused, 0, true, "Player is Null(SessionId = 10485763, id = 0, index = "},
        {"a limit of 2", none, Reached, 2, true, nullptr},
        {"a limit of 2 with a viewer logged off", loggedOff, Refused, 2, true, nullptr},
        {"a limit of 2 with a blind viewer", blind, PassedOver, 2, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<uint64_t> before;
        for (Player* p : crowd)
            before.push_back(p->GetConnection().GetSendCounter().GetTotalBytes());
        // What NotifyAll must send: the viewers in sight order, a blind one
        // passed over, until limit + 1 have been counted; then the player
        // itself.
        std::vector<std::string> expected;
        std::vector<int> reached;
        int counted = 0;
        for (int id : order)
        {
            if (id == kSkipped && c.Skipped == PassedOver)
                continue;
            if (c.Limit != 0 && counted > c.Limit)
                break;
            ++counted;
            if (id == kSkipped && c.Skipped == Refused)
                continue;
            expected.push_back(FrameFor(id, 1, record));
            reached.push_back(id);
        }
        expected.push_back(FrameFor(1, 1, record));

        c.Skip(*skipped, true);
        LogCapture log;
        if (c.Batched)
            proxy->BeginSendBatch();
        EXPECT_EQ(self->NotifyAll(record.data(), static_cast<int>(record.size()), true, c.Limit), counted);
        self->PushSend("end", 3, 0, 2);
        if (c.Batched)
            proxy->EndSendBatch();
        c.Skip(*skipped, false);

        EXPECT_EQ(FramesUntil(end), expected);
        if (c.Line)
        {
            EXPECT_EQ(log.Count(c.Line), 1) << c.Line;
        }
        for (size_t i = 1; i < crowd.size(); ++i)
        {
            const int id = crowd[i]->GetID();
            const bool got = std::find(reached.begin(), reached.end(), id) != reached.end();
            EXPECT_EQ(crowd[i]->GetConnection().GetSendCounter().GetTotalBytes() - before[i],
                      got ? record.size() : 0u)
                << "player " << id;
        }
    }
}

// The recording sink of the tests sees a broadcast as the sends of each
// viewer, in order, as it always did.
TEST_F(PlayerBroadcastTest, TheTestSinkSeesEveryViewersSend)
{
    std::vector<Player*> crowd = Crowd(4);
    Player::SetPacketSink(&m_Recorder);
    m_Recorder.Reset();
    crowd[0]->NotifyAll("ab", 2, false, 0);
    std::vector<int> receivers;
    for (const auto& p : m_Recorder.Packets)
    {
        receivers.push_back(p.Player);
        EXPECT_EQ(p.Bytes, "ab");
    }
    std::vector<int> order;
    for (int i = 0; i < crowd[0]->GetCurSight().GetCount(); ++i)
        order.push_back(crowd[0]->GetCurSight().GetAt(i)->ID);
    EXPECT_EQ(receivers, order);
}
} // namespace
