#pragma once
// A player's link to the GameServer: its network session, its index in the
// GameServer, the queue in which the logic pass parks its incoming packets,
// and the send operation that carries every packet the player causes, for
// its own client or for another server, through the game-process library.
// It counts the bytes sent and received and knows when the player may send
// nothing (logged off, or its client's synchronisation switched off). What a
// broadcast checks of the player it keeps in the player's send facts as well
// (PlayerSendFacts), with the count of the bytes sent, which lives there only.
#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/BaseType.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/SecCounter.h"

#include "PlayerSendFacts.h"

class CNetTraffic;
class PacketArrivalList;
class Player;
class ZvPacketQueue;
class IPlayerPacketSink;

namespace MMORPG
{
class MMORPGPacket;
}

// The send destinations: the packet kind of every packet a player sends.
enum TPlayerSendDestination
{
    psdClient = 1,        // the player's own game client
    psdOtherServer = 2,   // the database or balance server, relayed
    psdLeave = 3,         // the player's session in the GameServer: leaving
    psdLoginAnswer = 4,   // the GameServer: the answer to a login
    psdGameServer = 6,    // the GameServer itself
    psdMergeServer = 14,  // the merge server
};

class PlayerConnection
{
public:
    // Player IDs from here on belong to mirrors, which have no session.
    static constexpr int32_t FirstMirrorID = 100000000;

    // Takes a packet queue from the game-process library.
    PlayerConnection();
    // Gives the queue back, with every packet still in it.
    ~PlayerConnection();
    PlayerConnection(const PlayerConnection&) = delete;
    PlayerConnection& operator=(const PlayerConnection&) = delete;

    // Forgets the session, the index in the GameServer (-1), the flags and
    // the counts, and gives back every packet still queued: none of them
    // belongs to the next player of a pooled object.
    void Clear();

    // Sends data for `player` on a destination, with the send option (the
    // packet's flag byte). Nothing goes out after the player logged off, for
    // an empty player (logged), for a player without an index in the
    // GameServer (logged, mirrors excepted), or for the player's client while
    // its synchronisation is off.
    void Send(Player& player, const char* data, int length, int option, int destination);

    // Sends the same record to the clients of many players, as Send to each
    // of them in turn (send option 0) would: the same refusals and log lines,
    // the same counts, the same bytes on the wire in the same order. What
    // depends only on the record and the map is found once, and the packets
    // go to the library many at a time, written straight into the send
    // batch. What was gathered goes out at Flush and at the end of the
    // broadcast's life; nothing else is sent for its players in between.
    class ClientBroadcast
    {
    public:
        ClientBroadcast(const char* data, int length);
        ~ClientBroadcast() { Flush(); }
        ClientBroadcast(const ClientBroadcast&) = delete;
        ClientBroadcast& operator=(const ClientBroadcast&) = delete;

        void Add(Player& player);
        // Add for the player object a reference reaches, if any.
        void AddByObject(const GameObjRef& player);
        // Whether the bytes go straight to the library, so that a player
        // whose send facts refuse nothing may be added by its facts alone.
        bool IsStraight() const { return m_Straight; }
        // Add for a player whose send facts refuse nothing, in a straight
        // broadcast: the player object is not read.
        void AddByFacts(PlayerSendFacts& facts)
        {
            facts.Sent.Add(static_cast<DWORD>(m_Length), m_Now);
            m_Sessions[m_Count].SessionID = facts.SessionID;
            m_Sessions[m_Count].Index = static_cast<WORD>(facts.IndexInGameServer);
            if (++m_Count == kGathered)
                Flush();
        }
        void Flush();

    private:

        static constexpr int kGathered = 128;

        const char* m_Data;
        int m_Length;
        // False: each player gets a Send of its own (the packet sink of a
        // test is set, or Send refuses the data with a line per player).
        bool m_Straight = false;
        DWORD m_Now = 0;
        CNetTraffic* m_Traffic = nullptr;
        IMapServerNetProxy* m_Proxy = nullptr;
        int m_Count = 0;
        SessionAddress m_Sessions[kGathered];
    };

    // Sends data to a session that no player holds (a refused login): through
    // the packet sink when one is set, else the game-process library.
    static void SendToSession(DWORD sessionID, int32_t indexInGameServer, const char* data, int length,
                              int destination);

    // The received packet for this player joins its queue: a client packet
    // shorter than its 2-byte head is given back to the library instead.
    // The connection is then listed on its arrival list, at once, or, given
    // a batch, by whoever hands the batch to the list (one lock for all).
    void PushRecvPacket(MMORPG::MMORPGPacket* packet);
    void PushRecvPacket(MMORPG::MMORPGPacket* packet, std::vector<PlayerConnection*>& arrivals);
    int GetRecvPacketCount();
    // Copies the oldest queued packet into `packet`; false when none waits.
    bool PopRecvPacket(MMORPG::MMORPGPacket& packet);

    DWORD GetSessionID() const { return m_SessionID; }
    void SetSessionID(DWORD id)
    {
        m_SessionID = id;
        RenewFacts();
    }
    int32_t GetIndexInGameServer() const { return m_IndexInGameServer; }
    void SetIndexInGameServer(int32_t index)
    {
        m_IndexInGameServer = index;
        RenewFacts();
    }
    int32_t GetIsLoginOff() const { return m_IsLoginOff; }
    void SetIsLoginOff(int32_t off)
    {
        m_IsLoginOff = off;
        RenewFacts();
    }
    BYTE GetForbiddenSyncClientState() const { return m_ForbiddenSyncClient; }
    void SetForbiddenSyncClientState(BYTE off)
    {
        m_ForbiddenSyncClient = off;
        RenewFacts();
    }
    int32_t GetGameServerInitOK() const { return m_GameServerInitOK; }
    void SetGameServerInitOK(int32_t ok) { m_GameServerInitOK = ok; }
    BYTE GetRouteServerInitOK() const { return m_RouteServerInitOK; }
    void SetRouteServerInitOK(BYTE ok) { m_RouteServerInitOK = ok; }
    const SecCounter& GetSendCounter() const { return m_Facts->Sent; }
    const SecCounter& GetRecvCounter() const { return m_RecvCounter; }

    // The player this connection belongs to (set by the player, first of
    // all: the send facts are those of the owner's reference slot).
    Player* GetOwner() const { return m_Owner; }
    void SetOwner(Player* owner);
    // Writes what the connection and its owner now hold into the owner's
    // send facts: at every change of one of them.
    void RenewFacts();
    // Where a packet's arrival is reported, so that the pass visits only the
    // players with packets: the map's list, set when its pool makes the
    // player. Null: arrivals are not reported.
    PacketArrivalList* GetArrivalList() const { return m_ArrivalList; }
    void SetArrivalList(PacketArrivalList* list);

    // Where every player's packets go instead of the game-process library
    // (null: the library): the seam through which tests watch what players
    // send.
    static void SetPacketSink(IPlayerPacketSink* sink) { s_PacketSink = sink; }
    static IPlayerPacketSink* GetPacketSink() { return s_PacketSink; }
    // Told of each packet that a player sends to the game-process library
    // for other than his client, before it goes (null: nobody): the saving
    // follows the requests and saves that leave.
    using SentHook = void (*)(Player& player, BYTE destination, const char* data, int length);
    static void SetSentHook(SentHook hook) { s_SentHook.store(hook, std::memory_order_relaxed); }

private:
    // The refusals of Send that depend on the player and the destination, in
    // their order and with their log lines: true when the packet may go out.
    bool MaySend(Player& player, int destination) const;
    // Gives every queued packet back to the library.
    void DrainQueue();
    // Queues the packet; false when it was given back instead.
    bool QueueRecvPacket(MMORPG::MMORPGPacket* packet);

    static inline IPlayerPacketSink* s_PacketSink = nullptr;
    static inline std::atomic<SentHook> s_SentHook{nullptr};

    ZvPacketQueue* m_Queue = nullptr;
    Player* m_Owner = nullptr;
    PacketArrivalList* m_ArrivalList = nullptr;
    // The owner's send facts, the send count among them.
    PlayerSendFacts* m_Facts = nullptr;
    SecCounter m_RecvCounter{1000};
    DWORD m_SessionID = 0;
    int32_t m_IndexInGameServer = -1;
    int32_t m_IsLoginOff = 0;
    BYTE m_ForbiddenSyncClient = 0;
    int32_t m_GameServerInitOK = 0;
    BYTE m_RouteServerInitOK = 0;
};
