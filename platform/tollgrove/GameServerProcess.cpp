/*
 * Guards connecting to the GameServer behind a started flag, forwards calls to one link and its
 * proxy, and on shutdown closes the link, empties the queues and counts unreturned packets, in
 * that order.
 */
#include "GameServerProcess.h"

#include "PacketPool.h"
#include "foundation/LogFront.h"

namespace tollgrove
{
GameServerProcess& GameServerProcess::Instance()
{
    // Allocated on first use and not deleted here, so no destructor runs for it at process exit.
    static GameServerProcess* instance = new GameServerProcess();
    return *instance;
}

GameServerProcess::GameServerProcess() : m_Link("GameServer"), m_Proxy(m_Link)
{
}

bool GameServerProcess::Start()
{
    m_Started.store(true);
    return true;
}

bool GameServerProcess::Connect(const char* address, int port)
{
    if (!m_Started.load())
    {
        GetLog()->Error("%s", "IGameServerProcess::Connect before Start is refused");
        return false;
    }
    return m_Link.Connect(address, port);
}

void GameServerProcess::Stop()
{
    m_Link.Close();
    m_Started.store(false);
}

void GameServerProcess::SetDisconnectCallback(GameServerDisconnectFunc func)
{
    m_Link.SetDisconnectCallback(func);
}

int GameServerProcess::GetSendPacketQueueCnt()
{
    return m_Link.SendQueueCount();
}

int GameServerProcess::GetRecvPacketQueueCnt()
{
    return m_Proxy.GetRecvPacketCount();
}

IMapServerNetProxy* GameServerProcess::GetNetProxy()
{
    return &m_Proxy;
}

void GameServerProcess::Free()
{
    // Closing the link comes before emptying the queues, and the pool is counted last, once the
    // queued packets have been released.
    Stop();
    m_Proxy.Clear();
    int out = PacketPool::Instance().OutstandingCount();
    m_Leaked.store(out);
    if (out > 0)
        GetLog()->SystemError("FreeGameServerProcess: %d packet(s) handed out were never given back", out);
}
} // namespace tollgrove
