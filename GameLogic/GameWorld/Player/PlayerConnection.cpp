#include "PlayerConnection.h"

#include "GameWorldUniverse.h"
#include "IPlayerPacketSink.h"
#include "PacketArrivalList.h"
#include "Player.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/SysClock.h"
#include "foundation/ZvPacketQueue.h"

namespace
{
// A client packet carries at least its group and type bytes.
constexpr int kClientPacketHead = 2;
constexpr BYTE kClientPacketKind = 1;

IMapServerNetProxy* NetProxy()
{
    return GetGameServerProcess()->GetNetProxy();
}
} // namespace

PlayerConnection::PlayerConnection() : m_Queue(NewMMORPGPacketQueue())
{
}

PlayerConnection::~PlayerConnection()
{
    // The slot may hold another object next: no reference finds facts here.
    if (m_Facts)
        *m_Facts = PlayerSendFacts{};
    SetArrivalList(nullptr);
    if (!m_Queue)
        return;
    DrainQueue();
    FreeMMORPGPacketQueue(m_Queue);
}

void PlayerConnection::DrainQueue()
{
    if (!m_Queue || m_Queue->GetCount() == 0)
        return;
    // Popping gives each queued packet back to the library.
    MMORPG::MMORPGPacket drained;
    while (m_Queue->Pop(drained))
    {
    }
}

void PlayerConnection::SetOwner(Player* owner)
{
    m_Owner = owner;
    m_Facts = owner ? &PlayerSendFacts::At(owner->GetRef().GetSlot()) : nullptr;
    RenewFacts();
}

void PlayerConnection::RenewFacts()
{
    // The owner's own members are made before it takes its connection: what
    // they change is written once it has.
    if (!m_Facts)
        return;
    Player& player = *m_Owner;
    PlayerSendFacts& facts = *m_Facts;
    facts.Generation = player.GetRef().GetGeneration();
    facts.SessionID = m_SessionID;
    facts.IndexInGameServer = m_IndexInGameServer;
    facts.SightLevel = player.GetSightLevel();
    facts.Blind = player.GetIsBlind();
    // The refusals of MaySend for the client, each by its own bit.
    BYTE refused = 0;
    if (m_IsLoginOff == 1)
        refused |= PlayerSendFacts::RefusedLoggedOff;
    if (player.IsEmpty())
        refused |= PlayerSendFacts::RefusedEmpty;
    if (m_IndexInGameServer == -1)
        refused |= PlayerSendFacts::RefusedNoIndex;
    if (m_ForbiddenSyncClient != 0)
        refused |= PlayerSendFacts::RefusedSyncOff;
    facts.Refused = refused;
}

void PlayerConnection::SetArrivalList(PacketArrivalList* list)
{
    if (m_ArrivalList)
        m_ArrivalList->Remove(this);
    m_ArrivalList = list;
}

void PlayerConnection::Clear()
{
    // Nothing stays queued, so nothing is left for the pass to visit.
    if (m_ArrivalList)
        m_ArrivalList->Remove(this);
    DrainQueue();
    if (m_Facts)
        m_Facts->Sent.Reset();
    m_RecvCounter.Reset();
    m_SessionID = 0;
    m_IndexInGameServer = -1;
    m_IsLoginOff = 0;
    m_ForbiddenSyncClient = 0;
    m_GameServerInitOK = 0;
    m_RouteServerInitOK = 0;
    RenewFacts();
}

bool PlayerConnection::MaySend(Player& player, int destination) const
{
    if (m_IsLoginOff == 1)
        return false;
    if (player.IsEmpty())
    {
        GetLog()->Error("Player is Null(SessionId = %u, id = %d, index = %d), can't send pack", m_SessionID,
                        player.GetID(), player.GetIndex());
        return false;
    }
    if (m_IndexInGameServer == -1)
    {
        // A mirror has no session to send to; any other player without an
        // index in the GameServer is a fault worth a line, whatever its ID.
        if (player.GetID() >= FirstMirrorID && player.GetMirrorSourceID() != 0)
            return false;
        GetLog()->Error("Player::PushSend player id = %d m_IndexInGameServer == -1", player.GetID());
        return false;
    }
    return m_ForbiddenSyncClient == 0 || destination != psdClient;
}

void PlayerConnection::Send(Player& player, const char* data, int length, int option, int destination)
{
    if (!MaySend(player, destination))
        return;
    if (length < 0 || (length > 0 && !data))
    {
        GetLog()->Error("Player::PushSend player id = %d refused %d bytes", player.GetID(), length);
        return;
    }
    m_Facts->Sent.Add(static_cast<DWORD>(length));
    // A map going away at the end of the process may no longer be current:
    // its packets are then not counted.
    if (destination == psdClient)
        if (GameWorldManager* manager = GetGameWorldUniverse()->GetCurGameWorldManager())
            manager->GetNetTraffic()->AddClientTraffic(length);
    if (s_PacketSink)
    {
        s_PacketSink->OnPlayerSend(player, data, length, option, destination);
        return;
    }
    // The record goes straight into the send queue (inside the pass, the
    // thread's send batch) with the player's header: no packet object is made,
    // filled, taken back and freed for it. The wire carries the same bytes;
    // the send option is a mark of the packet object that no frame carries.
    // The player goes with it: a packet kept unsent is known as his even once
    // his session is another player's.
    if (destination != psdClient)
        if (SentHook hook = s_SentHook.load(std::memory_order_relaxed))
            hook(player, static_cast<BYTE>(destination), data, length);
    NetProxy()->SendPlayerData(static_cast<DWORD>(player.GetID()), 0, 0, m_SessionID,
                               static_cast<WORD>(m_IndexInGameServer), static_cast<BYTE>(destination), data, length);
}

PlayerConnection::ClientBroadcast::ClientBroadcast(const char* data, int length) : m_Data(data), m_Length(length)
{
    m_Straight = !s_PacketSink && length >= 0 && (length == 0 || data);
    if (!m_Straight)
        return;
    m_Now = SysClock::GetTick();
    if (GameWorldManager* manager = GetGameWorldUniverse()->GetCurGameWorldManager())
        m_Traffic = manager->GetNetTraffic();
    m_Proxy = NetProxy();
}

void PlayerConnection::ClientBroadcast::Add(Player& player)
{
    PlayerConnection& c = player.GetConnection();
    if (!m_Straight)
    {
        c.Send(player, m_Data, m_Length, 0, psdClient);
        return;
    }
    if (!c.MaySend(player, psdClient))
        return;
    c.m_Facts->Sent.Add(static_cast<DWORD>(m_Length), m_Now);
    m_Sessions[m_Count].SessionID = c.m_SessionID;
    m_Sessions[m_Count].Index = static_cast<WORD>(c.m_IndexInGameServer);
    if (++m_Count == kGathered)
        Flush();
}

void PlayerConnection::ClientBroadcast::AddByObject(const GameObjRef& player)
{
    // A refused send logs what the player object says of itself, and a test
    // sink is handed the object.
    if (GameObj* obj = player.Get())
        Add(*static_cast<Player*>(obj));
}

void PlayerConnection::ClientBroadcast::Flush()
{
    if (m_Count == 0)
        return;
    // The client traffic of every packet gathered, at once: the sum is what
    // adding each packet's length in turn would make.
    if (m_Traffic)
        m_Traffic->AddClientTraffic(static_cast<int32_t>(static_cast<DWORD>(m_Length) * static_cast<DWORD>(m_Count)));
    m_Proxy->SendDataToSessions(0, 0, static_cast<BYTE>(psdClient), m_Sessions, m_Count, m_Data, m_Length);
    m_Count = 0;
}

void PlayerConnection::SendToSession(DWORD sessionID, int32_t indexInGameServer, const char* data, int length,
                                     int destination)
{
    if (s_PacketSink)
    {
        s_PacketSink->OnSessionSend(sessionID, indexInGameServer, data, length, destination);
        return;
    }
    NetProxy()->SendData(0, 0, sessionID, static_cast<WORD>(indexInGameServer), static_cast<BYTE>(destination), data,
                         length);
}

void PlayerConnection::PushRecvPacket(MMORPG::MMORPGPacket* packet)
{
    if (QueueRecvPacket(packet) && m_ArrivalList)
        m_ArrivalList->Add(this);
}

void PlayerConnection::PushRecvPacket(MMORPG::MMORPGPacket* packet, std::vector<PlayerConnection*>& arrivals)
{
    // The same player's packets tend to come together: one entry for a run.
    if (QueueRecvPacket(packet) && m_ArrivalList && (arrivals.empty() || arrivals.back() != this))
        arrivals.push_back(this);
}

bool PlayerConnection::QueueRecvPacket(MMORPG::MMORPGPacket* packet)
{
    if (!packet)
        return false;
    if (packet->GetPackType() == kClientPacketKind)
    {
        if (packet->GetLength() < kClientPacketHead)
        {
            NetProxy()->FreePacket(packet);
            return false;
        }
        m_RecvCounter.Add(static_cast<DWORD>(packet->GetLength()));
    }
    if (!m_Queue)
    {
        NetProxy()->FreePacket(packet);
        return false;
    }
    m_Queue->Push(packet);
    return true;
}

int PlayerConnection::GetRecvPacketCount()
{
    return m_Queue ? m_Queue->GetCount() : 0;
}

bool PlayerConnection::PopRecvPacket(MMORPG::MMORPGPacket& packet)
{
    return m_Queue && m_Queue->Pop(packet);
}
