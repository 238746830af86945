#pragma once
// The network proxy: the queues between the link to the GameServer and the game
// logic. The link's receive thread fills the link's receive queue; the game
// logic takes packets from it, parks packets on the server queue and sends
// through the link. This library queues no packets of its own for forwarding:
// that queue stays empty.
#include <atomic>
#include <deque>
#include <mutex>

#include "GameServerLink.h"
#include "foundation/IMapServerNetProxy.h"

namespace tollgrove
{
class NetProxy final : public IMapServerNetProxy
{
public:
    explicit NetProxy(GameServerLink& link);

    void SendData(BYTE headByte8, BYTE headByte7, DWORD sessionID, WORD index, BYTE packType, const char* data,
                  int len) override;
    void SendPlayerData(DWORD writerID, BYTE headByte8, BYTE headByte7, DWORD sessionID, WORD index, BYTE packType,
                        const char* data, int len) override;
    void SendDataToSessions(BYTE headByte8, BYTE headByte7, BYTE packType, const SessionAddress* sessions, int count,
                            const char* data, int len) override;
    void SendRawData(const char* data, int len) override;
    MMORPG::MMORPGPacket* PopRecvPacket() override;
    bool PopServerPacket(MMORPG::MMORPGPacket& packet) override;
    void PushServerPacket(MMORPG::MMORPGPacket* packet) override;
    int GetServerPacketCount() override;
    bool PopQueuedPacket(MMORPG::MMORPGPacket& packet) override;
    void SendPacket(MMORPG::MMORPGPacket* packet) override;
    int GetQueuedPacketCount() override;
    MMORPG::MMORPGPacket* NewPacket() override;
    void FreePacket(MMORPG::MMORPGPacket* packet) override;
    int GetRecvPacketCount() override;
    void PassToPlayer(const MMORPG::MMORPGPacket& packet) override;
    void BeginSendBatch() override;
    void EndSendBatch() override;
    void SetUnsentPacketFilter(UnsentPacketFilter filter) override;
    bool PopUnsentPacket(MMORPG::MMORPGPacket& packet) override;
    uint64_t GetFilteredPacketCount() override;
    uint64_t GetSettledFilteredPacket() override;

    // Releases every packet still queued; those kept of the packets never
    // written stay for the game logic to take.
    void Clear();
    int SendsRefusedCount() const { return m_SendsRefused.load() + m_Link.BatchSendsRefusedCount(); }

private:
    static bool PopInto(std::deque<MMORPG::MMORPGPacket*>& queue, std::mutex& lock, MMORPG::MMORPGPacket& packet);
    bool CheckBuffer(const char* operation, const char* data, int len);

    GameServerLink& m_Link;
    std::mutex m_Lock;
    std::deque<MMORPG::MMORPGPacket*> m_Server;
    std::deque<MMORPG::MMORPGPacket*> m_Forward;
    std::atomic<int> m_SendsRefused{0};
};
} // namespace tollgrove
