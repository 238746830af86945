#pragma once
// One TCP connection to the GameServer: a receive thread that cuts the byte
// stream into frames, and a send thread that writes queued frames in order.
//
// Bad input from the peer (an impossible length, a packet frame too short for
// its header, an unknown frame type, a connection that ends in the middle of a
// frame) closes the connection with a log line; whatever ends an established
// connection, the disconnect handler runs once, on the receive thread, after
// the socket is closed. The process goes on and may connect again.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "WireFrame.h"
#include "foundation/IGameServerProcess.h"

namespace tollgrove
{
class GameServerLink
{
public:
    // Called on the receive thread for every frame that arrives.
    using FrameSink = std::function<void(WireFrame&& frame)>;

    explicit GameServerLink(std::string name);
    ~GameServerLink();

    void SetFrameSink(FrameSink sink);
    void SetDisconnectCallback(GameServerDisconnectFunc func);

    // True when connected. A refused or timed-out attempt fails quietly: the
    // caller retries at its own pace.
    bool Connect(const char* address, int port);
    // Sends what is queued (waiting a bounded time), then closes and waits for
    // the receive thread to finish.
    void Close();
    bool IsConnected();

    // Queue one frame for sending; false when there is no connection or the
    // data are too long for a frame.
    bool SendPacket(const FrameHead& head, const char* data, size_t size);
    bool SendRaw(const char* data, size_t size);

    int SendQueueCount();
    int ClosedOnBadInputCount() const { return m_ClosedOnBadInput.load(); }
    const std::string& Name() const { return m_Name; }

private:
    bool QueueFrame(std::string&& frame);
    void ReceiveLoop(int fd);
    void SendLoop(int fd);
    void EndConnection(int fd);
    bool OnReceiveThread();
    void JoinReceiveThread();

    const std::string m_Name;
    FrameSink m_Sink;
    std::atomic<GameServerDisconnectFunc> m_Disconnect{nullptr};

    // Serialises Connect and Close.
    std::mutex m_ConnectLock;

    std::mutex m_Lock;
    std::condition_variable m_Cv;
    int m_Fd = -1;
    bool m_Connected = false;
    bool m_Sending = false;
    std::deque<std::string> m_SendQueue;
    std::thread m_RecvThread;
    std::thread m_SendThread;
    std::thread::id m_RecvThreadId;

    std::atomic<int> m_ClosedOnBadInput{0};
};
} // namespace tollgrove
