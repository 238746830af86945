/*
 * Moves packets between the game logic and the link. A received frame is popped from the link and
 * copied into a packet from the pool; an outgoing one is split into a header and data for the
 * link. A packet pointer handed in by the caller has to be accepted back by the pool before it is
 * queued, sent or released. The two packet queues share one lock, and refused sends are added to
 * an atomic counter that needs no lock.
 */
#include "NetProxy.h"

#include "PacketPool.h"
#include "foundation/LogFront.h"

namespace tollgrove
{
namespace
{
// A raw record from the GameServer is for the map server itself: no player
// has this index.
constexpr WORD kNoPlayerIndex = 0xFFFF;

// A frame's header and data into a packet. A raw record is a packet of
// session 0, index 65535 and kind 0: addressed to no player.
void ToPacket(const WireFrame& frame, MMORPG::MMORPGPacket& p)
{
    if (frame.Type == kFramePacket)
    {
        p.SetSessionID(frame.Head.SessionID);
        p.SetIndexInGameServer(frame.Head.Index);
        p.SetPackType(frame.Head.Kind);
        p.SetHeadByte7(frame.Head.HeadByte7);
        p.SetHeadByte8(frame.Head.HeadByte8);
    }
    else
        p.SetIndexInGameServer(kNoPlayerIndex);
    p.SetWriterID(frame.Writer);
    p.SetFilteredNumber(frame.Number);
    p.ReadData(frame.Data.data(), static_cast<int>(frame.Data.size()));
}

FrameHead HeadOf(const MMORPG::MMORPGPacket& p)
{
    FrameHead h;
    h.SessionID = p.SessionID();
    h.Index = p.GetIndexInGameServer();
    h.Kind = p.GetPackType();
    h.HeadByte7 = p.GetHeadByte7();
    h.HeadByte8 = p.GetHeadByte8();
    return h;
}
} // namespace

NetProxy::NetProxy(GameServerLink& link) : m_Link(link)
{
}

// A null pointer passes when the length is 0. A negative length has to stop here because the
// callers cast it to size_t, where -1 would become the largest possible size. A refusal is counted
// here, so callers must not count it again.
bool NetProxy::CheckBuffer(const char* operation, const char* data, int len)
{
    if (len >= 0 && (len == 0 || data))
        return true;
    m_SendsRefused.fetch_add(1);
    GetLog()->SystemError("%s: refused a buffer of length %d%s", operation, len, data ? "" : " without data");
    return false;
}

void NetProxy::SendData(BYTE headByte8, BYTE headByte7, DWORD sessionID, WORD index, BYTE packType, const char* data,
                        int len)
{
    // Writer 0 is passed on for a send that names no writer.
    SendPlayerData(0, headByte8, headByte7, sessionID, index, packType, data, len);
}

void NetProxy::SendPlayerData(DWORD writerID, BYTE headByte8, BYTE headByte7, DWORD sessionID, WORD index,
                              BYTE packType, const char* data, int len)
{
    if (!CheckBuffer("IMapServerNetProxy::SendData", data, len))
        return;
    FrameHead h;
    h.SessionID = sessionID;
    h.Index = index;
    h.Kind = packType;
    h.HeadByte7 = headByte7;
    h.HeadByte8 = headByte8;
    if (!m_Link.SendPacket(h, data, static_cast<size_t>(len), writerID))
        m_SendsRefused.fetch_add(1);
    m_Link.FlushBatchWhenFull();
}

void NetProxy::SendDataToSessions(BYTE headByte8, BYTE headByte7, BYTE packType, const SessionAddress* sessions,
                                  int count, const char* data, int len)
{
    // An empty address list returns before the buffer is looked at, so it counts no refusal.
    if (count <= 0)
        return;
    // CheckBuffer has already counted one refusal, so count - 1 completes the total: with 5
    // addressees, 1 + 4 = 5.
    if (!CheckBuffer("IMapServerNetProxy::SendDataToSessions", data, len))
    {
        // One line for the data; each addressee's packet counts as refused.
        m_SendsRefused.fetch_add(count - 1);
        return;
    }
    // SessionID and Index keep their defaults in this shared header; the addressees travel
    // separately in sessions.
    FrameHead h;
    h.Kind = packType;
    h.HeadByte7 = headByte7;
    h.HeadByte8 = headByte8;
    const size_t refused =
        m_Link.SendPacketToSessions(h, sessions, static_cast<size_t>(count), data, static_cast<size_t>(len));
    if (refused > 0)
        m_SendsRefused.fetch_add(static_cast<int>(refused));
}

void NetProxy::SendRawData(const char* data, int len)
{
    if (!CheckBuffer("IMapServerNetProxy::SendRawData", data, len))
        return;
    if (!m_Link.SendRaw(data, static_cast<size_t>(len)))
        m_SendsRefused.fetch_add(1);
}

// Returns null when nothing has been received. Otherwise the caller holds the packet and must give
// it back, through FreePacket, SendPacket or PushServerPacket, or it stays out of the pool.
MMORPG::MMORPGPacket* NetProxy::PopRecvPacket()
{
    // A received frame becomes a packet only when the game logic takes it.
    WireFrame frame;
    if (!m_Link.PopReceived(frame))
        return nullptr;
    MMORPG::MMORPGPacket* p = PacketPool::Instance().MakeOut();
    ToPacket(frame, *p);
    return p;
}

// Returns false and leaves the caller's packet untouched when the queue is empty. Once the pointer
// is off the queue no other thread can pop it, so the copy and the release run without holding the
// queue lock.
bool NetProxy::PopInto(std::deque<MMORPG::MMORPGPacket*>& queue, std::mutex& lock, MMORPG::MMORPGPacket& packet)
{
    MMORPG::MMORPGPacket* p = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (queue.empty())
            return false;
        p = queue.front();
        queue.pop_front();
    }
    PacketPool::Copy(*p, packet);
    PacketPool::Instance().Release(p);
    return true;
}

bool NetProxy::PopServerPacket(MMORPG::MMORPGPacket& packet)
{
    return PopInto(m_Server, m_Lock, packet);
}

void NetProxy::PushServerPacket(MMORPG::MMORPGPacket* packet)
{
    // The pool must accept the packet first; a refused pointer is not queued. From here the queue
    // owns the packet until PopInto or Clear releases it.
    if (!PacketPool::Instance().TakeBack(packet, "IMapServerNetProxy::PushServerPacket"))
        return;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Server.push_back(packet);
}

int NetProxy::GetServerPacketCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_Server.size());
}

bool NetProxy::PopQueuedPacket(MMORPG::MMORPGPacket& packet)
{
    return PopInto(m_Forward, m_Lock, packet);
}

void NetProxy::SendPacket(MMORPG::MMORPGPacket* packet)
{
    // The link's result is not counted on this path, because SendsRefusedCount adds the link's own
    // count of refused batch sends.
    if (m_Link.IsBatching())
    {
        // Into this thread's batch, which takes no lock: the packet is taken
        // back, copied into the batch and freed under one lock of the pool.
        PacketPool::Instance().Consume(packet, "IMapServerNetProxy::SendPacket", [this](MMORPG::MMORPGPacket& p) {
            m_Link.SendPacket(HeadOf(p), p.GetData(), static_cast<size_t>(p.GetLength()));
        });
        m_Link.FlushBatchWhenFull();
        return;
    }
    // Outside a batch the packet is taken back, sent and then released. The release comes last
    // since the send reads the packet's data, and it happens even when the link refuses the send.
    if (!PacketPool::Instance().TakeBack(packet, "IMapServerNetProxy::SendPacket"))
        return;
    if (!m_Link.SendPacket(HeadOf(*packet), packet->GetData(), static_cast<size_t>(packet->GetLength())))
        m_SendsRefused.fetch_add(1);
    PacketPool::Instance().Release(packet);
}

int NetProxy::GetQueuedPacketCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_Forward.size());
}

MMORPG::MMORPGPacket* NetProxy::NewPacket()
{
    return PacketPool::Instance().MakeOut();
}

void NetProxy::FreePacket(MMORPG::MMORPGPacket* packet)
{
    // Release runs only for a packet that TakeBack accepted, so a refused pointer does not reach
    // the free step.
    if (PacketPool::Instance().TakeBack(packet, "IMapServerNetProxy::FreePacket"))
        PacketPool::Instance().Release(packet);
}

int NetProxy::GetRecvPacketCount()
{
    return m_Link.ReceiveQueueCount();
}

// The packet is neither taken back nor released, so the caller still has to free it. The writer ID
// and filtered number are not passed along, as HeadOf carries just the header fields.
void NetProxy::PassToPlayer(const MMORPG::MMORPGPacket& packet)
{
    // Back on the receive queue: the next intake finds the player and queues
    // the packet on it.
    m_Link.PushReceived(HeadOf(packet), packet.GetData(), static_cast<size_t>(packet.GetLength()));
}

void NetProxy::BeginSendBatch()
{
    m_Link.BeginBatch();
}

void NetProxy::EndSendBatch()
{
    m_Link.EndBatch();
}

void NetProxy::SetUnsentPacketFilter(UnsentPacketFilter filter)
{
    m_Link.SetUnsentFilter(filter);
}

// When no unsent frame is waiting, the result is false and the caller's packet is left as it was.
bool NetProxy::PopUnsentPacket(MMORPG::MMORPGPacket& packet)
{
    WireFrame frame;
    if (!m_Link.PopUnsent(frame))
        return false;
    ToPacket(frame, packet);
    return true;
}

uint64_t NetProxy::GetFilteredPacketCount()
{
    return m_Link.FilteredCount();
}

uint64_t NetProxy::GetSettledFilteredPacket()
{
    return m_Link.SettledFiltered();
}

void NetProxy::Clear()
{
    std::deque<MMORPG::MMORPGPacket*> all;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Both queues are emptied under one hold of the lock, so no other thread can pop a pointer
        // that is about to be released.
        for (auto* q : {&m_Server, &m_Forward})
        {
            all.insert(all.end(), q->begin(), q->end());
            q->clear();
        }
    }
    // These were taken back when they were queued, so they go straight to Release, with the queue
    // lock already dropped.
    for (MMORPG::MMORPGPacket* p : all)
        PacketPool::Instance().Release(p);
    m_Link.ClearReceived();
}
} // namespace tollgrove
