// A player's broadcast checks each viewer by the viewer's send facts, not by
// the viewer's object: after every change the facts must follow (a logoff
// and a login, the client's sync, blindness, sight levels, the map loaded,
// the session and index of a new login, an empty player, a viewer leaving, a
// pooled player reused by another, a viewer joining), the broadcast reaches
// exactly the viewers that asking their objects names, with the same bytes
// on the wire, the same count and the same send counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SightWorldOnTheWire.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "tests/common/ByteBuilder.h"

namespace
{
DWORD SessionOf(int id)
{
    return 0x00B00000u + static_cast<DWORD>(id);
}

// The frame of a record for a client, as the GameServer reads it.
std::string ClientFrame(DWORD session, int index, const std::string& data)
{
    return SightWorldOnTheWire::PacketFrame(session, index, 1, data);
}

struct Reach
{
    // The viewers the broadcast counts, in sight order.
    int Counted = 0;
    // The IDs of those a send is made for, in sight order, and their frames.
    std::vector<int> Sent;
    std::vector<std::string> Frames;
};

class PlayerSendFactsTest : public SightWorldOnTheWire
{
protected:
    Player* Join(int id, int x, int y)
    {
        Player* p = AddPlayer(id, x, y);
        p->SetSessionID(SessionOf(id));
        return p;
    }

    // What the broadcast of `self` must do, asked of the viewers' objects as
    // each viewer's own send would ask it.
    static Reach Expected(Player& self, const std::string& record)
    {
        Reach r;
        SightList& sight = self.GetCurSight();
        for (int i = 0; i < sight.GetCount(); ++i)
        {
            const tagInSightObj* entry = sight.GetAt(i);
            auto* other = entry->ObjType == gotPlayer ? static_cast<Player*>(entry->GetObj()) : nullptr;
            if (!other || other == &self || other->GetIsBlind())
                continue;
            const int level = self.GetSightLevel();
            if (other->GetSightLevel() != level && other->GetSightLevel() != 1 && level != 1)
                continue;
            ++r.Counted;
            PlayerConnection& c = other->GetConnection();
            if (c.GetIsLoginOff() == 1 || other->IsEmpty() || c.GetIndexInGameServer() == -1 ||
                c.GetForbiddenSyncClientState() != 0)
                continue;
            r.Sent.push_back(other->GetID());
            r.Frames.push_back(ClientFrame(c.GetSessionID(), c.GetIndexInGameServer(), record));
        }
        return r;
    }

    // Every frame up to the marker that `self` sends to its GameServer
    // session after what came before: what the changes of a case sent is
    // read away first.
    std::vector<std::string> FramesUntilMarker(Player& self)
    {
        self.PushSend("end", 3, 0, 6);
        return FramesUntil(PacketFrame(self.GetSessionID(), self.GetIndexInGameServer(), 6, "end"));
    }
};

TEST_F(PlayerSendFactsTest, TheBroadcastReachesWhomTheViewersObjectsNameAfterEveryChange)
{
    std::vector<Player*> crowd;
    for (int id = 1; id <= 6; ++id)
        crowd.push_back(Join(id, 10 + id % 3, 10 + id / 3));
    for (Player* p : crowd)
        p->RefreshView();
    Player* self = crowd[0];
    Player* viewer = crowd[2];
    Player* other = crowd[4];
    Player* joined = nullptr;
    const std::string record = Bytes().u8(0x05).u8(0x01).u32(0x01020304).b;

    struct Case
    {
        const char* Name;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"as they came", [] {}},
        {"a viewer logs off", [&] { viewer->GetConnection().SetIsLoginOff(1); }},
        {"it is back", [&] { viewer->GetConnection().SetIsLoginOff(0); }},
        {"a viewer's client sync is off", [&] { viewer->GetConnection().SetForbiddenSyncClientState(1); }},
        {"it is on again", [&] { viewer->GetConnection().SetForbiddenSyncClientState(0); }},
        {"a viewer goes blind", [&] { viewer->SetSight(0); }},
        {"it sees again", [&] { viewer->SetSight(16); }},
        {"a viewer's sight level is another", [&] { viewer->SetSightLevel(2); }},
        {"the sender's is that one too", [&] { self->SetSightLevel(2); }},
        {"another viewer's is 1, which sees every level", [&] { other->SetSightLevel(1); }},
        {"the levels are back", [&] {
             self->SetSightLevel(0);
             viewer->SetSightLevel(0);
             other->SetSightLevel(0);
         }},
        {"a viewer's map is not loaded", [&] { viewer->SetMapLoadOK(false); }},
        {"it is loaded", [&] { viewer->SetMapLoadOK(true); }},
        {"a viewer has no index in the GameServer", [&] { viewer->SetIndexInGameServer(-1); }},
        {"a new session and index", [&] {
             viewer->SetSessionID(SessionOf(70));
             viewer->SetIndexInGameServer(70);
         }},
        {"a viewer's ID is 0", [&] { other->SetID(0); }},
        {"it has its ID back", [&] { other->SetID(5); }},
        {"a viewer leaves, its object back in the pool", [&] { m_Manager->GetPlayerManager()->ReturnPlayer(viewer); }},
        {"its object is reused by another player", [&] { joined = Join(40, 11, 11); }},
        {"the sender sees the new player", [&] { self->RefreshView(); }},
        {"the new player logs off", [&] { joined->GetConnection().SetIsLoginOff(1); }},
        {"a new player joins", [&] {
             Join(41, 12, 12)->RefreshView();
             self->RefreshView();
         }},
    };
    const auto pool = [&] {
        std::vector<Player*> players;
        PlayerManager* manager = m_Manager->GetPlayerManager();
        for (int i = 0; i < manager->GetPlayerCount(); ++i)
            players.push_back(manager->GetPlayerByIndex(i));
        return players;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Change();
        FramesUntilMarker(*self);
        const Reach expected = Expected(*self, record);

        // Through the test's packet sink: the sends of each viewer.
        m_Recorder.Reset();
        Player::SetPacketSink(&m_Recorder);
        EXPECT_EQ(self->NotifyAll(record.data(), static_cast<int>(record.size()), false, 0), expected.Counted);
        Player::SetPacketSink(nullptr);
        std::vector<int> recorded;
        for (const auto& p : m_Recorder.Packets)
            recorded.push_back(p.Player);
        EXPECT_EQ(recorded, expected.Sent);

        // Through the library in a send batch: the frames on the wire and
        // the send counters.
        std::vector<uint64_t> before;
        const std::vector<Player*> players = pool();
        for (Player* p : players)
            before.push_back(p->GetConnection().GetSendCounter().GetTotalBytes());
        m_Process->GetNetProxy()->BeginSendBatch();
        EXPECT_EQ(self->NotifyAll(record.data(), static_cast<int>(record.size()), false, 0), expected.Counted);
        m_Process->GetNetProxy()->EndSendBatch();
        EXPECT_EQ(FramesUntilMarker(*self), expected.Frames);
        size_t at = 0;
        for (Player* p : players)
        {
            // The sender's count has the marker besides.
            if (p == self)
            {
                ++at;
                continue;
            }
            const bool sent = std::find(expected.Sent.begin(), expected.Sent.end(), p->GetID()) != expected.Sent.end();
            EXPECT_EQ(p->GetConnection().GetSendCounter().GetTotalBytes() - before[at++], sent ? record.size() : 0u)
                << "player " << p->GetID();
        }
    }
    EXPECT_EQ(joined, viewer) << "the pool gave the object that was left to the next player";
}

// The broadcast walks the players of the sender's sight list: through every
// change of that list (NPCs among the players, refreshes that swap the lists,
// a viewer walking off and back, one taken out, the list ordered by a lookup,
// a player's place taken by an NPC, the list cleared) it reaches whom the
// entries and the viewers' objects name, in sight order.
TEST_F(PlayerSendFactsTest, TheBroadcastFollowsTheSightListThroughEveryChange)
{
    std::vector<Player*> crowd;
    for (int id = 1; id <= 6; ++id)
    {
        crowd.push_back(Join(id, 10 + id % 3, 10 + id / 3));
        if (id % 2 == 0)
            AddNPC(11 + id % 3, 10 + id / 3);
    }
    for (Player* p : crowd)
        p->RefreshView();
    Player* self = crowd[0];
    Player* viewer = crowd[3];
    const std::string record = Bytes().u8(0x05).u8(0x02).u16(0x0B0A).b;
    struct Case
    {
        const char* Name;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"NPCs among the players", [] {}},
        {"refreshed: the lists swapped", [&] { self->RefreshView(); }},
        {"refreshed again", [&] { self->RefreshView(); }},
        {"a viewer walks out of sight", [&] {
             viewer->ChangePos(38, 38);
             self->RefreshView();
         }},
        {"it walks back", [&] {
             viewer->ChangePos(12, 11);
             viewer->RefreshView();
             self->RefreshView();
         }},
        {"a viewer is taken out of the sight", [&] { self->DeleteFromSight(crowd[1]); }},
        {"a lookup orders the sight", [&] { self->CanSeeOther(crowd[2]); }},
        {"a viewer leaves and an NPC stands in its place", [&] {
             Leave(crowd[4]);
             AddNPC(10 + 5 % 3, 10 + 5 / 3);
             self->RefreshView();
         }},
        {"the sight is cleared", [&] { self->ClearSight(); }},
        {"refreshed once more", [&] { self->RefreshView(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Change();
        FramesUntilMarker(*self);
        const Reach expected = Expected(*self, record);
        m_Process->GetNetProxy()->BeginSendBatch();
        EXPECT_EQ(self->NotifyAll(record.data(), static_cast<int>(record.size()), false, 0), expected.Counted);
        m_Process->GetNetProxy()->EndSendBatch();
        EXPECT_EQ(FramesUntilMarker(*self), expected.Frames);
    }
}
} // namespace
