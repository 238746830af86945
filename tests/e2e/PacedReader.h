#pragma once
// A GameServer of the test's own (on 127.0.0.1 unless told) that takes what the link sends
// at a pace the test sets, keeping every byte: a peer that reads slowly but
// steadily, or one that has stopped reading. Its socket's receive buffer is
// small, so that what it does not take piles up in the link's send queue
// rather than in the kernel. It can also send an empty packet now and then,
// reading or not, as a GameServer passes its clients' traffic on.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

class PacedReader
{
public:
    PacedReader() = default;
    ~PacedReader();
    PacedReader(const PacedReader&) = delete;
    PacedReader& operator=(const PacedReader&) = delete;

    // Listens on a free port of `address` (a numeric IPv4 address), in the
    // network namespace of the calling thread; false when it cannot. It
    // takes one connection.
    bool Start(const char* address = "127.0.0.1");
    int Port() const { return m_Port; }
    // Each read takes at most `bytes` and is followed by `pause`; 0 bytes stops
    // reading.
    void SetPace(size_t bytes, std::chrono::microseconds pause);
    // The bytes taken so far.
    size_t Received();
    // True while its end of the connection advertises no room to the map
    // server: a window of 0, so that nothing the map server writes from now
    // on is acknowledged until it reads again. False when there is no
    // connection, or the kernel does not tell the window it advertises.
    bool AdvertisesNoRoom();
    // The bytes its end of the connection holds, received and not yet
    // taken (0 without a connection).
    size_t Waiting();
    std::string Bytes();
    // True once the connection has ended.
    bool Ended() const { return m_Ended.load(); }
    // True when it ended in a reset rather than in the map server's end
    // after its last byte.
    bool EndedInReset() const { return m_Reset.load(); }
    // Ends its side of the connection, as a GameServer that closes it does,
    // and goes on reading at its pace to the map server's end.
    void CloseSending() { m_CloseSending = true; }
    // Sends an empty packet (kind 1 to session 0) every `period`, the first at
    // once; 0 stops.
    void SendEvery(std::chrono::milliseconds period) { m_SendEveryMs = period.count(); }

private:
    void Serve();

    int m_Listener = -1;
    int m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    // The connection's socket, once taken (-1 before and after); closed
    // under m_Lock.
    int m_Fd = -1;
    std::atomic<bool> m_Ended{false};
    std::atomic<bool> m_Reset{false};
    std::atomic<bool> m_CloseSending{false};
    std::atomic<size_t> m_ReadBytes{0};
    std::atomic<long long> m_PauseUs{0};
    std::atomic<long long> m_SendEveryMs{0};
    std::mutex m_Lock;
    std::string m_Bytes;
};
