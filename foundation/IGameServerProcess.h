#pragma once
// The one process object of the game-process library: the link to the
// GameServer and its network proxy.

class IMapServerNetProxy;

// Called by the library, on its own thread, whenever an established link to the
// GameServer ends. The library logs the result and does not act on it.
using GameServerDisconnectFunc = int (*)();

class IGameServerProcess
{
public:
    // Makes the process ready to connect.
    virtual bool Start() = 0;
    // True when connected (or already connected). Does not retry by itself.
    virtual bool Connect(const char* address, int port) = 0;
    // Ends the link, after sending what is still queued for it.
    virtual void Stop() = 0;
    virtual void SetDisconnectCallback(GameServerDisconnectFunc func) = 0;
    virtual int GetSendPacketQueueCnt() = 0;
    virtual int GetRecvPacketQueueCnt() = 0;
    virtual IMapServerNetProxy* GetNetProxy() = 0;

protected:
    virtual ~IGameServerProcess() = default;
};
