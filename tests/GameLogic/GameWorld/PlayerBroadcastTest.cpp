// A player's broadcast to the players in its sight, through the game-process
// library to a peer that plays the GameServer: each viewer's frame carries its
// own session and index and the same bytes, in sight order, inside a send
// batch and outside one; the viewers a send refuses get nothing and are
// logged as a send of their own would be; the limit counts them all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PeerSocket.h"
#include "SightWorld.h"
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

// The frame of a packet to a session and index on a destination.
std::string FrameTo(DWORD session, WORD index, BYTE destination, const std::string& data)
{
    return Bytes()
        .u32(static_cast<uint32_t>(1 + 9 + data.size()))
        .u8(0)
        .u32(session)
        .u16(index)
        .u8(destination)
        .u8(0)
        .u8(0)
        .raw(data)
        .b;
}

// The frame of a packet of the player of that ID on a destination.
std::string FrameFor(int id, BYTE destination, const std::string& data)
{
    return FrameTo(SessionOf(id), static_cast<WORD>(id), destination, data);
}

class PlayerBroadcastTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
        // The network, not the recorder, takes the players' packets.
        Player::SetPacketSink(nullptr);
    }
    void TearDown() override
    {
        Player::SetPacketSink(&m_Recorder);
        m_Process->Stop();
        SightWorld::TearDown();
    }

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

    // The frames that came until (and without) the frame `end`.
    std::vector<std::string> FramesUntil(const std::string& end)
    {
        std::vector<std::string> frames;
        for (std::string f = m_Peer.ReadFrame(); f != end; f = m_Peer.ReadFrame())
        {
            if (f.empty())
            {
                ADD_FAILURE() << "the closing frame did not come";
                break;
            }
            frames.push_back(f);
        }
        return frames;
    }

    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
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

// What a broadcast checks of a viewer is taken at every change of it, however
// the change is made (a script changes a player's sight through its world
// object's view, a login makes a mirror), and a player's broadcast and an
// NPC's treat the viewer as its own send would: each case changes one viewer,
// broadcasts from a player and from an NPC, then takes the change back and
// broadcasts again.
TEST_F(PlayerBroadcastTest, EveryChangeOfWhatASendChecksCountsFromTheNextBroadcast)
{
    std::vector<Player*> crowd = Crowd(4);
    GameNPC* wolf = AddNPC(11, 11);
    for (Player* p : crowd)
        p->RefreshView();
    Player* self = crowd[0];
    Player* viewer = crowd[1];
    GameObj& viewerObj = *viewer;
    const int id = viewer->GetID();
    ASSERT_EQ(wolf->GetAttentionCount(), 4);
    IMapServerNetProxy* proxy = m_Process->GetNetProxy();
    const std::string record = "walk";
    const std::string end = FrameFor(1, 2, "end");

    enum Fate
    {
        Reached,
        Refused,
        PassedOver,
    };
    struct Case
    {
        const char* Name;
        std::function<void(bool)> Change;  // makes the change (true) or takes it back
        Fate FromPlayer;
        Fate FromNPC;
        const char* Line;                  // logged once by each broadcast
        DWORD Session;                     // of the viewer's frame
        WORD Index;
    };
    const DWORD session = SessionOf(id);
    const WORD index = static_cast<WORD>(id);
    const Case cases[] = {
        {"nothing", [](bool) {}, Reached, Reached, nullptr, session, index},
        // Blind, it leaves the NPC's viewers; seeing again, it comes back
        // with its next refresh.
        {"blind through its world object",
         [&](bool on) {
             viewerObj.SetSight(on ? 0 : 16);
             if (!on)
                 viewer->RefreshView();
         },
         PassedOver, PassedOver, nullptr, session, index},
        {"another sight level through its world object", [&](bool on) { viewerObj.SetSightLevel(on ? 2 : 0); },
         PassedOver, PassedOver, nullptr, session, index},
        {"sight level 1 sees every level", [&](bool on) { viewerObj.SetSightLevel(on ? 1 : 0); }, Reached, Reached,
         nullptr, session, index},
        {"the map not loaded", [&](bool on) { viewer->SetMapLoadOK(!on); }, Reached, PassedOver, nullptr, session,
         index},
        {"logged off", [&](bool on) { viewer->GetConnection().SetIsLoginOff(on ? 1 : 0); }, Refused, Refused, nullptr,
         session, index},
        {"client sync off", [&](bool on) { viewer->GetConnection().SetForbiddenSyncClientState(on ? 1 : 0); }, Refused,
         Refused, nullptr, session, index},
        {"no index in the GameServer", [&](bool on) { viewer->SetIndexInGameServer(on ? -1 : id); }, Refused, Refused,
         "Player::PushSend player id = 2 m_IndexInGameServer == -1", session, index},
        {"empty", [&](bool on) { viewer->SetID(on ? 0 : id); }, Refused, Refused, "Player is Null(SessionId = ",
         session, index},
        {"a mirror without a session",
         [&](bool on) {
             viewer->GetLifeState().MirrorSourceID = on ? 7 : 0;
             viewer->SetID(on ? PlayerConnection::FirstMirrorID + 2 : id);
             viewer->SetIndexInGameServer(on ? -1 : id);
         },
         Refused, Refused, nullptr, session, index},
        {"a mirror's ID without a source",
         [&](bool on) {
             viewer->SetID(on ? PlayerConnection::FirstMirrorID + 2 : id);
             viewer->SetIndexInGameServer(on ? -1 : id);
         },
         Refused, Refused, "m_IndexInGameServer == -1", session, index},
        {"a new session and index",
         [&](bool on) {
             viewer->SetSessionID(on ? 0x0BADF00Du : session);
             viewer->SetIndexInGameServer(on ? 77 : id);
         },
         Reached, Reached, nullptr, 0x0BADF00Du, 77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (bool on : {true, false})
        {
            const uint64_t before = viewer->GetConnection().GetSendCounter().GetTotalBytes();
            c.Change(on);
            const int registered = wolf->GetAttentionCount();
            LogCapture log;
            proxy->BeginSendBatch();
            const int fromPlayer = self->NotifyAll(record.data(), static_cast<int>(record.size()), false, 0);
            const int fromNPC = wolf->NotifyAll(record.data(), static_cast<int>(record.size()), false, 0);
            self->PushSend("end", 3, 0, 2);
            proxy->EndSendBatch();

            const Fate playerFate = on ? c.FromPlayer : Reached;
            const Fate npcFate = on ? c.FromNPC : Reached;
            const std::string toViewer =
                on ? FrameTo(c.Session, c.Index, 1, record) : FrameFor(id, 1, record);
            // The player reaches its sight in sight order, the NPC its viewers
            // in ID order.
            std::vector<std::string> expected;
            for (int i = 0; i < self->GetCurSight().GetCount(); ++i)
            {
                const tagInSightObj* entry = self->GetCurSight().GetAt(i);
                if (entry->ObjType != gotPlayer)
                    continue;
                const int other = entry->ID;
                if (other != id)
                    expected.push_back(FrameFor(other, 1, record));
                else if (playerFate == Reached)
                    expected.push_back(toViewer);
            }
            for (int other = 1; other <= 4; ++other)
            {
                if (other != id)
                    expected.push_back(FrameFor(other, 1, record));
                else if (npcFate == Reached)
                    expected.push_back(toViewer);
            }
            EXPECT_EQ(FramesUntil(end), expected) << (on ? "changed" : "taken back");
            EXPECT_EQ(fromPlayer, playerFate == PassedOver ? 2 : 3);
            EXPECT_EQ(fromNPC, registered);
            if (on && c.Line)
            {
                EXPECT_EQ(log.Count(c.Line), 2) << c.Line;
            }
            const int reached = (playerFate == Reached ? 1 : 0) + (npcFate == Reached ? 1 : 0);
            EXPECT_EQ(viewer->GetConnection().GetSendCounter().GetTotalBytes() - before,
                      uint64_t(reached) * record.size());
        }
    }
}

// A player object made where another was destroyed takes over its reference
// slot: it starts with a send of its own, nothing of the last one's session,
// index, refusals or counts.
TEST_F(PlayerBroadcastTest, APlayerMadeInAFreedSlotStartsWithNothingOfTheLast)
{
    auto first = std::make_unique<Player>();
    const DWORD slot = first->GetRef().GetSlot();
    first->SetID(5);
    first->SetSessionID(SessionOf(5));
    first->SetIndexInGameServer(5);
    first->PushSend("abc", 3, 0, 2);
    EXPECT_EQ(m_Peer.ReadFrame(), FrameFor(5, 2, "abc"));
    ASSERT_EQ(first->GetConnection().GetSendCounter().GetTotalBytes(), 3u);
    first->GetConnection().SetIsLoginOff(1);
    first->GetConnection().SetForbiddenSyncClientState(1);
    first.reset();

    auto second = std::make_unique<Player>();
    ASSERT_EQ(second->GetRef().GetSlot(), slot);
    EXPECT_EQ(second->GetSessionID(), 0u);
    EXPECT_EQ(second->GetIndexInGameServer(), -1);
    EXPECT_EQ(second->GetIsLoginOff(), 0);
    EXPECT_EQ(second->GetConnection().GetForbiddenSyncClientState(), 0);
    EXPECT_EQ(second->GetConnection().GetSendCounter().GetTotalBytes(), 0u);
    // Given a player and a place in the GameServer, it sends.
    second->SetID(6);
    second->SetSessionID(SessionOf(6));
    second->SetIndexInGameServer(6);
    second->PushSend("xy", 2, 0, 1);
    EXPECT_EQ(m_Peer.ReadFrame(), FrameFor(6, 1, "xy"));
}
} // namespace
