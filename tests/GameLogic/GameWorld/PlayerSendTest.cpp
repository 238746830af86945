// What a player sends and on which destination, what it refuses to send, the
// queue of its received packets, and its property refreshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "PeerSocket.h"
#include "RecordImage.h"
#include "SightWorld.h"
#include "WorldFixture.h"
#include "foundation/Base64.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/MMORPGPacket.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// One call of OnPlayerSend, kept by value. The bytes are copied out of the caller's buffer, so a
// test can still compare them after PushSend has returned.
struct Sent
{
    int PlayerID;
    std::string Bytes;
    int Option;
    int Destination;
};

// Takes the place of the network while it lives.
class SendRecorder : public IPlayerPacketSink
{
public:
    // The sink belongs to the Player class and not to one object, so a single recorder sees the
    // sends of every player. The sink found here is remembered for the destructor.
    SendRecorder() : m_Old(Player::GetPacketSink()) { Player::SetPacketSink(this); }
    // Puts back the sink that was there before, so that no later send calls into a destroyed
    // recorder. Recorders that overlap must therefore go away in the reverse order of their
    // making.
    ~SendRecorder() { Player::SetPacketSink(m_Old); }
    void OnPlayerSend(Player& player, const char* data, int length, int option, int destination) override
    {
        // The length is passed on explicitly, so zero bytes inside a packet are kept and do not
        // end the string.
        Packets.push_back({player.GetID(), std::string(data, size_t(length)), option, destination});
    }
    std::vector<Sent> Packets;

private:
    IPlayerPacketSink* m_Old;
};

// A player in use: an ID and an index in the GameServer.
Player* Online(PlayerManager* players, int id)
{
    // One number serves as session, ID and index. A test that must tell the three apart in a
    // packet sets them itself, as the frame tests below do.
    Player* p = players->AddPlayer(DWORD(id));
    p->SetID(id);
    // Without an index PushSend refuses the packet and logs an error, as PlayersThatCannotSend
    // shows, so this call is needed before any send.
    p->SetIndexInGameServer(id);
    return p;
}
} // namespace

TEST(PlayerSend, WhatIsRefusedAndWhatGoesOut)
{
    WorldFixture fixture;
    PlayerManager* players = fixture.Manager()->GetPlayerManager();
    SendRecorder sent;
    LogCapture log;

    Player* p = Online(players, 42);
    const int destinations[] = {1, 2, 3, 6, 14};
    for (int d : destinations)
        p->PushSend("ab", 2, 0, d);
    ASSERT_EQ(sent.Packets.size(), 5u);
    EXPECT_EQ(sent.Packets[4].Destination, 14);
    // Five sends of two bytes each make 10.
    EXPECT_EQ(p->GetConnection().GetSendCounter().GetTotalBytes(), 10u) << "every destination counts";

    // The client's synchronisation off: only destination 1 stays back.
    sent.Packets.clear();
    // From here on a send to destination 1 is dropped before it is counted. The other four still
    // go out.
    p->GetConnection().SetForbiddenSyncClientState(1);
    for (int d : destinations)
        p->PushSend("ab", 2, 0, d);
    ASSERT_EQ(sent.Packets.size(), 4u);
    for (const Sent& s : sent.Packets)
        EXPECT_NE(s.Destination, 1);
    // Clearing the recorder does not touch the player's counter, so it goes on from 10: four sends
    // of two bytes add 8 and the dropped one adds nothing.
    EXPECT_EQ(p->GetConnection().GetSendCounter().GetTotalBytes(), 18u);
    EXPECT_TRUE(log.Texts(lsError).empty());

    // Logged off: nothing on any destination, and no line.
    sent.Packets.clear();
    // Being logged off goes further than the switch above: it holds back all five destinations. It
    // is a normal state, so it must not fill the error log.
    p->GetConnection().SetIsLoginOff(1);
    for (int d : destinations)
        p->PushSend("ab", 2, 0, d);
    EXPECT_TRUE(sent.Packets.empty());
    EXPECT_TRUE(log.Texts(lsError).empty());
}

TEST(PlayerSend, PlayersThatCannotSend)
{
    WorldFixture fixture;
    GameWorldManager* m = fixture.Manager();
    PlayerManager* players = m->GetPlayerManager();
    SendRecorder sent;
    LogCapture log;

    // This player has a session but no ID, and gets the "Player is Null" line.
    Player* empty = players->AddPlayer(7);
    empty->PushSend("a", 1, 0, 1);
    // With an ID but no index the other line is logged, once for each refused call and whatever
    // the destination, so two sends give two lines.
    Player* noIndex = players->AddPlayer(8);
    noIndex->SetID(42);
    noIndex->PushSend("a", 1, 0, 1);
    noIndex->PushSend("a", 1, 0, 2);
    // An ID in the mirrors' range that is no mirror is a fault to log.
    Player* highID = players->AddPlayer(9);
    highID->SetID(100000005);
    highID->PushSend("a", 1, 0, 1);
    EXPECT_TRUE(sent.Packets.empty());
    // The whole list is compared, so the check covers the order of the refusals and also that no
    // further error was logged.
    EXPECT_EQ(log.Texts(lsError),
              (std::vector<std::string>{"Player is Null(SessionId = 7, id = 0, index = 0), can't send pack",
                                        "Player::PushSend player id = 42 m_IndexInGameServer == -1",
                                        "Player::PushSend player id = 42 m_IndexInGameServer == -1",
                                        "Player::PushSend player id = 100000005 m_IndexInGameServer == -1"}));
}

TEST(PlayerSend, AMirrorSendsNothingAndSaysNothing)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    m->CreateGameWorlds(1);
    SendRecorder sent;
    RecordImage body(846 + 56);   // the record, then every section empty
    // The fields lie next to each other: the ID takes bytes 0 to 3, the first text starts at 4 and
    // is 65 bytes wide, and 4 + 65 = 69 is where the second one starts.
    body.u32(0, 4242).text(4, "Acc", 65).text(69, "Abc", 33);
    Player* mirror = m->GetGameWorldByIndex(0)->CreateMirrorPlayer(Base64EncodeStr(body.str()), 10, 10);
    ASSERT_NE(mirror, nullptr);
    // The capture starts after the mirror has been made, so lines logged while loading the map or
    // creating the world cannot disturb the check.
    LogCapture log;
    // No index was set on the mirror here, which for an ordinary player would log an error. The
    // mirror is recognised first and the call ends silently.
    mirror->PushSend("a", 1, 0, 1);
    mirror->SendGameServerRefreshState(24, 1, 0);
    EXPECT_TRUE(sent.Packets.empty());
    EXPECT_TRUE(log.Texts(lsError).empty());
}

TEST(PlayerSend, OnlyTheClientTrafficIsMonitored)
{
    WorldFixture fixture;
    GameWorldManager* m = fixture.Manager();
    SendRecorder sent;
    Player* p = Online(m->GetPlayerManager(), 42);
    // Both counts run at the same time, which is the case where it matters which of them a packet
    // is added to.
    m->BeginPyNetTrafficMonitor(nttClient);
    m->BeginPyNetTrafficMonitor(nttInner);
    p->PushSend("abc", 3, 0, 1);
    p->PushSend("abcdef", 6, 0, 6);
    // Ending a count returns its bytes. The result is 3 and not 9, so the six bytes to destination
    // 6 were left out.
    EXPECT_EQ(m->EndPyNetTrafficMonitor(nttClient), 3);
    EXPECT_EQ(m->EndPyNetTrafficMonitor(nttInner), 0) << "the inner count only when the client count is off";
    // The client count has ended by now, so the same three bytes to destination 1 are added to the
    // inner count instead.
    m->BeginPyNetTrafficMonitor(nttInner);
    p->PushSend("abc", 3, 0, 1);
    EXPECT_EQ(m->EndPyNetTrafficMonitor(nttInner), 3);
}

// Through the game-process library to a peer that plays the GameServer: the
// packet is addressed by the player's session, its index in the GameServer
// and the destination.
TEST(PlayerSend, APacketReachesTheGameServerAddressedByThePlayer)
{
    WorldFixture fixture;
    PeerSocket peer;
    // No SendRecorder is used in this test, because it would take the packet before it reached the
    // library.
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    // The accept picks up the connection made on the line before, so start, connect and accept
    // have to stay in this order.
    ASSERT_TRUE(peer.Accept());
    // The bytes of the session and of the index are all different, so a swapped field or a wrong
    // byte order shows up in the frame.
    Player* p = fixture.Manager()->GetPlayerManager()->AddPlayer(0x01020304);
    p->SetID(42);
    p->SetIndexInGameServer(0x0506);
    p->PushSend("xyz", 3, 0, 2);
    // The length does not include its own four bytes: 1 for the leading byte, 9 for the header
    // (session 4, index 2, destination 1, two zero bytes) and 3 for the data, 13 in all.
    const Bytes frame = Bytes().u32(1 + 9 + 3).u8(0).u32(0x01020304).u16(0x0506).u8(2).u8(0).u8(0).raw("xyz");
    EXPECT_EQ(peer.ReadFrame(), frame.b);
    process->Stop();
}

// Inside the pass's send batch the records of several players go out in the
// order they were sent, each with its own player's header; the send option
// is not part of a frame.
TEST(PlayerSend, BatchedSendsKeepTheirOrderAndEachPlayersHeader)
{
    WorldFixture fixture;
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    PlayerManager* players = fixture.Manager()->GetPlayerManager();
    Player* a = players->AddPlayer(0x0A0B0C0D);
    a->SetID(7);
    a->SetIndexInGameServer(0x0102);
    Player* b = players->AddPlayer(0x11121314);
    b->SetID(8);
    b->SetIndexInGameServer(0x0304);
    IMapServerNetProxy* proxy = process->GetNetProxy();
    // The three sends are made between the begin and the end of the batch, and the peer reads
    // after the end. Two players alternate, so a header carried over from the previous record
    // would be noticed.
    proxy->BeginSendBatch();
    a->PushSend("ab", 2, 0, 1);
    // The option 5 must leave no trace: the two bytes after the destination are zero in the
    // expected frame, just as for the sends with option 0.
    b->PushSend("c", 1, 5, 6);
    // An empty packet is still a frame. It has no data, so its length is 1 + 9 = 10.
    a->PushSend("", 0, 0, 2);
    proxy->EndSendBatch();
    EXPECT_EQ(peer.ReadFrame(),
              Bytes().u32(1 + 9 + 2).u8(0).u32(0x0A0B0C0D).u16(0x0102).u8(1).u8(0).u8(0).raw("ab").b);
    EXPECT_EQ(peer.ReadFrame(),
              Bytes().u32(1 + 9 + 1).u8(0).u32(0x11121314).u16(0x0304).u8(6).u8(0).u8(0).raw("c").b);
    EXPECT_EQ(peer.ReadFrame(), Bytes().u32(1 + 9).u8(0).u32(0x0A0B0C0D).u16(0x0102).u8(2).u8(0).u8(0).b);
    // The counter belongs to one player: 2 bytes and 0 bytes of this one, without the byte the
    // other player sent.
    EXPECT_EQ(a->GetConnection().GetSendCounter().GetTotalBytes(), 2u);
    process->Stop();
}

TEST(PlayerSend, ReceivedPacketsWaitInThePlayersQueue)
{
    WorldFixture fixture;
    Player* p = Online(fixture.Manager()->GetPlayerManager(), 42);
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    // Packets come from the proxy and are handed over to PushRecvPacket, which either queues them
    // or gives them back. The test must not release them itself.
    auto packet = [&](BYTE kind, const std::string& data) {
        MMORPG::MMORPGPacket* made = proxy->NewPacket();
        made->SetPackType(kind);
        made->ReadData(data.data(), static_cast<int>(data.size()));
        return made;
    };
    PlayerConnection& c = p->GetConnection();
    // One byte is shorter than the head a client packet needs. The two bytes pushed next are just
    // enough.
    c.PushRecvPacket(packet(1, "a"));
    EXPECT_EQ(c.GetRecvPacketCount(), 0) << "a client packet without its head is given back";
    EXPECT_EQ(c.GetRecvCounter().GetTotalBytes(), 0u);
    c.PushRecvPacket(packet(1, "ab"));
    // A packet of another kind needs no head, so even an empty one is queued.
    c.PushRecvPacket(packet(6, ""));
    EXPECT_EQ(c.GetRecvPacketCount(), 2);
    EXPECT_EQ(c.GetRecvCounter().GetTotalBytes(), 2u) << "only client packets count";
    MMORPG::MMORPGPacket out;
    // The oldest packet comes out first, copied into the caller's own object.
    ASSERT_TRUE(c.PopRecvPacket(out));
    EXPECT_EQ(std::string(out.GetData(), size_t(out.GetLength())), "ab");

    // What the last player left unprocessed is not the next player's.
    p->Clear();
    // The empty packet of kind 6 was still waiting, so Clear had something to remove.
    EXPECT_EQ(c.GetRecvPacketCount(), 0);
    EXPECT_FALSE(c.PopRecvPacket(out));
}

// Adds nothing to SightWorld; it gives these tests a suite name of their own.
class PlayerRefresh : public SightWorld
{
};

TEST_F(PlayerRefresh, ToTheOwnClientOrToTheViewers)
{
    Player* self = AddPlayer(1, 10, 10);
    Player* viewer = AddPlayer(2, 11, 10);
    // Both players are in the world before either view is refreshed, so that each refresh can find
    // the other. The broadcasts below depend on this sight, which the assertion checks first.
    self->RefreshView();
    viewer->RefreshView();
    ASSERT_TRUE(self->CanSeeOther(viewer));
    // Drops what entering and seeing each other has sent, so that the counts below start from
    // zero.
    m_Recorder.Reset();

    self->GetPlayerData().HP = 300;
    // The last two arguments choose the receivers: the first of them the broadcast to the viewers,
    // the second the player itself. Here the own client alone gets the packet.
    self->SendPropertyRefresh(CDBPlayerRefresh_HP, 300, 7, false, true);
    // After the two leading bytes come the player's ID, a byte 1, the property in 16 bits, its
    // value, and the extra value 7 in 32 bits.
    const Bytes hp = Bytes().u8(4).u8(0x18).u32(1).u8(1).u16(29).u32(300).u32(7);
    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    EXPECT_EQ(m_Recorder.Packets[0].Player, 1);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, hp.b);
    EXPECT_EQ(m_Recorder.Packets[0].Destination, 1);

    m_Recorder.Reset();
    self->SendPropertyRefresh(CDBPlayerRefresh_Speed, 5, 0, true, false);
    ASSERT_EQ(m_Recorder.Packets.size(), 1u) << "broadcast without self: the viewer alone";
    EXPECT_EQ(m_Recorder.Packets[0].Player, 2);
    m_Recorder.Reset();
    self->SendPropertyRefresh(CDBPlayerRefresh_Speed, 5, 0, true, true);
    EXPECT_EQ(m_Recorder.Packets.size(), 2u);

    m_Recorder.Reset();
    // Both forms of the refresh are tried inside the batch, the broadcast and the one to the own
    // client. EndRefreshState must not send them afterwards either.
    self->BeginRefreshState();
    self->SendPropertyRefresh(CDBPlayerRefresh_LV, 9, 0, true, true);
    self->SendPropertyRefresh(CDBPlayerRefresh_LV, 9, 0, false, true);
    self->EndRefreshState();
    EXPECT_TRUE(m_Recorder.Packets.empty()) << "a batch sends nothing, not even later";

    // Sending works again once the batch has ended. This packet goes to destination 6 and holds
    // the property in one byte, where the client's packet uses two.
    self->SendGameServerRefreshState(CDBPlayerRefresh_MapID, 101, 2);
    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    EXPECT_EQ(m_Recorder.Packets[0].Bytes, Bytes().u8(1).u8(2).u8(24).u32(101).u32(2).b);
    EXPECT_EQ(m_Recorder.Packets[0].Destination, 6);
}
