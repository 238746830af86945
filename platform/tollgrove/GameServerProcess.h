#pragma once
// The one process object: the link named "GameServer" and its network proxy.
// It lives as long as the process; freeing it ends the link and releases the
// queued packets, so a late call from another thread finds a quiet object
// rather than freed memory.
#include <atomic>

#include "GameServerLink.h"
#include "NetProxy.h"
#include "foundation/IGameServerProcess.h"

namespace tollgrove
{
class GameServerProcess final : public IGameServerProcess
{
public:
    static GameServerProcess& Instance();

    bool Start() override;
    bool Connect(const char* address, int port) override;
    void Stop() override;
    void SetDisconnectCallback(GameServerDisconnectFunc func) override;
    int GetSendPacketQueueCnt() override;
    int GetRecvPacketQueueCnt() override;
    IMapServerNetProxy* GetNetProxy() override;

    // Stops, releases the queued packets and reports packets the program
    // never gave back.
    void Free();

    // The byte budgets of the link's send and receive queues (0: unchanged).
    void SetLinkBudgets(size_t sendBytes, size_t receiveBytes) { m_Link.SetBudgets(sendBytes, receiveBytes); }
    LinkStats GetLinkStats() { return m_Link.Stats(); }

    int SendsRefusedCount() const { return m_Proxy.SendsRefusedCount(); }
    int ClosedOnBadInputCount() const { return m_Link.ClosedOnBadInputCount(); }
    int LeakedCount() const { return m_Leaked.load(); }

private:
    GameServerProcess();

    GameServerLink m_Link;
    NetProxy m_Proxy;
    std::atomic<bool> m_Started{false};
    std::atomic<int> m_Leaked{0};
};
} // namespace tollgrove
