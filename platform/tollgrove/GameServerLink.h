#pragma once
// One TCP connection to the GameServer: a receive thread that cuts the byte
// stream into frames and queues them for the game logic, and a send thread that
// writes queued frames in order.
//
// Sending: the frames go to the send thread as whole blocks of memory
// (SendQueue), and the send thread writes every block waiting in one gathered
// write, as much as the socket takes. A send takes no lock the send thread
// holds: a batch is handed over with an atomic push and the send thread woken
// only when it sleeps, so the thread that sends never waits for the writer,
// whatever the writer is doing or however long it has lost its core. The link's
// lock is taken on a send only to refuse it and close the connection. The send
// queue's memory has a budget, and what it bounds is a peer that stops taking
// bytes, not a burst:
// - up to the budget, a send is always queued;
// - past it, a send is queued as long as the GameServer keeps taking bytes;
//   once it has taken none for kStalledPeerCut while the queue is past the
//   budget, the connection is closed with a log line (by the send thread on
//   its own, or by the send that finds it so, which is refused);
// - a send that would take the queue past twice the budget is refused and the
//   connection closed, however the peer reads: the memory the send queue holds
//   never passes twice the budget (its kept spare blocks aside) by more than
//   the blocks of threads that send at the very same moment, as each is
//   checked against the memory held without a lock, one block each.
// An empty queue takes any one frame, so a budget below the largest frame
// delays that frame but never wedges the link.
//
// Receiving: the queue keeps frames as their bytes on the wire, in chunks
// (ByteQueue); at its budget the receive thread stops reading until the game
// logic takes frames out, so that TCP holds the GameServer back.
//
// Bad input from the peer (an impossible length, a packet frame too short for
// its header, an unknown frame type, a connection that ends in the middle of a
// frame) closes the connection with a log line; so does an exception on either
// link thread. Whatever ends an established connection, the disconnect handler
// runs once, on the receive thread, after the socket is closed. The process
// goes on and may connect again; frames received before the end stay queued.
//
// Closing shuts the sending side of the socket first. Its reading side stays
// open, as the kernel answers data that reach a socket shut for reading with
// a reset, which would throw away what the socket holds while the GameServer
// may still take it. How the socket goes on depends on who ends the
// connection:
// - Close (an ordered end): the GameServer gets what the socket holds, then
//   the end. The receive thread reads and drops what the GameServer sends
//   from then on, and waits, up to kCloseLinger, until the GameServer has
//   acknowledged every byte the socket holds, has closed its side or the
//   connection has failed.
// - any other end (a cut: the send budget, a failure, bad input, the
//   GameServer's own end): the socket starts no new segment from that
//   instant, once the connection has sent 10 data segments (the ones sent
//   again included): the kernel paces none of a connection's first 10, so
//   a cut before then lets the socket go on up to the 10th. Those bytes
//   count as any others: received if acknowledged before the reset.
// When every byte and the end are acknowledged, the socket is closed as
// usual. Otherwise the connection is reset, so that nothing the socket still
// holds reaches the GameServer afterwards, as a plain close would go on
// sending it: the socket, starting no new segment, waits until the
// GameServer has acknowledged those already sent (they are sent again
// meanwhile, at most kSettleRetransmitMax apart once the timer armed before
// the wait has fired), at most kResetSettle and then until the first segment
// sent again after it has had kSettleAnswer to be answered (kResetSettleMost
// in all): acknowledgements lost for a while that flow again within
// kResetSettle answer a segment sent after the loss before the wait ends.
// Then what it has acknowledged is read and the connection reset at once.
// What was not acknowledged then counts as never
// received; the GameServer's kernel keeps what it acknowledged for the
// GameServer to read. Only bytes sent and still unacknowledged when the wait
// runs out may reach the GameServer though counted so; the log says how
// many. The wait runs on the receive thread: sends are refused (and kept,
// when the unsent filter takes them) meanwhile, and never wait for it.
//
// The packets that the unsent filter takes when they are sent are numbered from
// 1, in the order sent, for the process's whole life, and the link holds a copy
// of each until it is settled: either the GameServer's end has acknowledged its
// last byte (the copy is dropped), or it is kept for the game logic to take. A
// packet refused (the connection ends, has ended or is at the budget, a batch
// refused, too long for a frame) is kept at once; when a connection ends, every
// packet not acknowledged, in the socket or never written whole, is kept before
// the disconnect handler runs. Kept packets are taken strictly in the order of
// their numbers: one is given only when no packet sent before it is still
// unsettled. Other frames never written whole are dropped. The send thread
// learns where each taken packet ends in the connection's bytes from the marks
// of the blocks it takes, never from the frames; the bytes acknowledged are the
// bytes written less those the socket still holds unacknowledged.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BatchBuffer.h"
#include "ByteQueue.h"
#include "SendQueue.h"
#include "WireFrame.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"

namespace tollgrove
{
// A peer that has taken no bytes for this long while the send queue is past
// its budget is cut.
constexpr std::chrono::milliseconds kStalledPeerCut{5000};
// The send queue never holds more than this many times its budget.
constexpr size_t kSendHeldLimitFactor = 2;
// How long the end of a connection waits for the GameServer to acknowledge
// what the socket still holds. A GameServer that reads takes a full socket
// (a few MB) in far less; one that has stopped would hold the disconnect
// handler, and a Close, for nothing. What it has not acknowledged by then is
// kept if the unsent filter took it.
constexpr std::chrono::milliseconds kCloseLinger{2000};
// How long a connection that ends with bytes unacknowledged waits, sending
// nothing new, for the GameServer to acknowledge the segments already sent
// before it is reset: as long as the link lets a GameServer take no bytes
// past the budget. A GameServer that reads while its acknowledgements come
// late (its direction to the map server congested) or are lost for a while
// gets what it has read counted as received, as long as they come, or the
// loss ends, within it.
constexpr std::chrono::milliseconds kResetSettle = kStalledPeerCut;
// Acknowledgements lost and not sent again: the GameServer's kernel answers
// only a segment that reaches it, and the kernel here sends one again on a
// timer whose interval doubles (about 0.2, 0.4, 0.8, 1.6, 3.2 s...), so that
// after a loss of a few seconds nothing reaches it for seconds more. From the
// start of the wait the interval is held to at most this (where the kernel
// lets a socket cap it); the timer armed before then fires as armed.
constexpr std::chrono::milliseconds kSettleRetransmitMax{1000};
// How long the wait goes on, past kResetSettle, for the first segment sent
// again after it to be answered.
constexpr std::chrono::milliseconds kSettleAnswer{500};
// The longest the wait takes: kResetSettle, then the kernel's next sending
// again (at most kSettleRetransmitMax later) and its answer.
constexpr std::chrono::milliseconds kResetSettleMost = kResetSettle + kSettleRetransmitMax + kSettleAnswer;

// Why a send past the budget is refused and the connection closed.
enum class SendRefusal
{
    None,
    Stalled,     // the peer has taken no bytes for kStalledPeerCut
    OverLimit,   // the queue would pass kSendHeldLimitFactor times the budget
};

struct LinkStats
{
    size_t SendBudget = 0;
    size_t ReceiveBudget = 0;
    // Memory the queues hold now, and at most since the budgets were set.
    size_t SendHeld = 0;
    size_t ReceiveHeld = 0;
    size_t SendHeldPeak = 0;
    size_t ReceiveHeldPeak = 0;
    int SendsOverBudget = 0;      // sends refused by the send budget
    int ClosedOverBudget = 0;     // connections closed for it (a stalled peer)
    int ReceivePauses = 0;        // times reading stopped at the receive budget
    int ThreadFailures = 0;       // exceptions caught at the top of a link thread
};

class GameServerLink
{
public:
    explicit GameServerLink(std::string name);
    ~GameServerLink();

    void SetDisconnectCallback(GameServerDisconnectFunc func);
    // The budgets of the send and the receive queue, in bytes; 0 leaves one as
    // it is. They hold from now on, also on the connection that stands. The
    // peaks start again.
    void SetBudgets(size_t sendBytes, size_t receiveBytes);

    // True when connected. A refused or timed-out attempt fails quietly: the
    // caller retries at its own pace.
    bool Connect(const char* address, int port);
    // Sends what is queued (waiting a bounded time), then closes and waits for
    // the receive thread to finish.
    void Close();
    bool IsConnected();

    // Queue one frame for sending; false when there is no connection, the data
    // are too long for a frame or the send budget refuses it. `writer` (the
    // player who wrote it) is kept with a packet the unsent filter takes.
    bool SendPacket(const FrameHead& head, const char* data, size_t size, uint32_t writer = 0);
    bool SendRaw(const char* data, size_t size);
    // Queues a packet frame of the same data for each of `count` sessions, in
    // their order, with the kind and header bytes of `head`: what SendPacket
    // for each would do, with the frame built once and, in a batch, each copy
    // written straight into the batch. Returns how many were refused.
    size_t SendPacketToSessions(const FrameHead& head, const SessionAddress* sessions, size_t count, const char* data,
                                size_t size);

    // The filter of the packets that are followed until the GameServer has
    // acknowledged them, and kept if it has not (null: none is). It is asked
    // as each packet is sent.
    void SetUnsentFilter(UnsentPacketFilter filter);
    // Takes the kept packet of the lowest number; false when none is kept,
    // or when a packet sent before it is not yet acknowledged or kept.
    bool PopUnsent(WireFrame& out);
    // The number of the last packet the filter took (0: none).
    uint64_t FilteredCount() const { return m_TrackedCount.load(); }
    // Every packet the filter took up to this number has been acknowledged by
    // the GameServer's end or is kept.
    uint64_t SettledFiltered();

    // Takes the oldest received frame; false when none waits.
    bool PopReceived(WireFrame& out);
    // Queues a packet at the end of the receive queue, as if it had arrived.
    // Not held to the budget: the game logic took it from that queue.
    void PushReceived(const FrameHead& head, const char* data, size_t size);
    // Drops every received frame.
    void ClearReceived();

    // Batches: the frames that the thread holding the batch sends between
    // BeginBatch and EndBatch (calls nest) are gathered by that thread alone and
    // go to the send queue together, under one lock and with one wake-up of the
    // send thread: at the end, when the batch has grown large, or before a
    // Close on that thread. They are checked against the connection and the
    // budget, and recorded, as they go; a frame refused then is counted in
    // BatchSendsRefusedCount. Another thread's BeginBatch while one is held
    // leaves that thread's sends unbatched.
    void BeginBatch();
    void EndBatch();
    // True when the calling thread holds the batch.
    bool IsBatching() const { return m_BatchThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    // Hands the batch on when it has grown large (batch thread only).
    void FlushBatchWhenFull();
    int BatchSendsRefusedCount() const { return m_BatchRefused.load(); }

    // Frames queued (a batch's included) and not yet written out whole.
    int SendQueueCount();
    int ReceiveQueueCount();
    LinkStats Stats();
    int ClosedOnBadInputCount() const { return m_ClosedOnBadInput.load(); }
    const std::string& Name() const { return m_Name; }

private:
    // A packet the filter took, from when it is sent until it is settled.
    enum class TrackState : uint8_t
    {
        Outstanding,
        Acknowledged,   // its copy dropped
        Kept,
    };
    struct Tracked
    {
        static constexpr uint64_t kNotPlaced = ~0ull;
        uint64_t Number = 0;
        // Where it ends in the bytes of the connection that writes it, once
        // the send thread has taken its block.
        uint64_t End = kNotPlaced;
        TrackState State = TrackState::Outstanding;
        WireFrame Frame;
    };

    bool QueueFrame(uint8_t type, const FrameHead& head, const char* data, size_t size, bool batched,
                    bool tracked, uint32_t writer = 0);
    bool SendPacketFrame(const FrameHead& head, const char* data, size_t size, bool tracked, uint32_t writer = 0);
    // Whether the unsent filter takes a packet.
    bool Filtered(uint8_t kind, const char* data, size_t size) const;
    // Numbers a packet the filter took and holds its copy; returns its number.
    uint64_t Track(const FrameHead& head, const char* data, size_t size, uint32_t writer);
    // Keeps packets refused (or in a batch refused) at once.
    void KeepTracked(uint64_t number);
    void KeepTracked(const std::vector<FrameMark>& marks);
    // The following are called with m_UnsentLock held.
    // The entry of a packet not yet settled, or null.
    Tracked* FindTracked(uint64_t number);
    // Keeps the packet if it is not yet settled (PruneTracked moves it on).
    void MarkKept(uint64_t number);
    // Moves the settled packets at the front on: the kept ones to m_Unsent,
    // so that a kept packet is given only once all before it are settled.
    void PruneTracked();
    // Settles as acknowledged the placed packets that end within `acked`
    // bytes of the connection.
    void SettleAcked(uint64_t acked);
    // Keeps every packet not yet settled; returns how many.
    size_t KeepOutstanding();
    // Once no send thread runs, keeps every packet not yet settled (a send
    // racing the end of the connection may have queued one) and sweeps the
    // send queue.
    void SettleStopped();
    // The bytes of the connection on `fd` the GameServer has acknowledged, or
    // fewer: the bytes written (and whether the end is queued behind them)
    // are read before the socket is asked what it still holds
    // unacknowledged. 0 when the socket cannot tell.
    uint64_t AckedBytes(int fd) const;
    // Asks the socket what the GameServer has acknowledged, when a placed
    // packet waits for it, and settles what it has (any thread).
    void RefreshAcked();
    // Places the marked frames of the blocks from `first` on, which the send
    // thread has just taken, in the connection's bytes, the first block
    // starting at `taken`; returns where the block after the last starts.
    uint64_t PlaceMarked(int fd, const SendBlock* first, uint64_t taken);
    // Room for `n` more frames of `frameSize` bytes at the batch's end
    // (batch thread only).
    uint8_t* GrowBatch(size_t n, size_t frameSize);
    // Hands the batch's frames to the send queue (batch thread only).
    void FlushBatch();
    // Why the send queue cannot take `heldAfter` bytes of memory, if it
    // cannot. It reads only atomics, so that the sends call it without
    // m_Lock: a send never waits for a lock that the send thread takes.
    SendRefusal RefuseOverBudget(size_t heldAfter, std::chrono::steady_clock::time_point now);
    // Refuses a send past the budget for `why`: counts it and, unless the
    // connection is already ending, closes it and logs why. Takes m_Lock.
    void RefuseSend(SendRefusal why);
    // Counts a connection closed at the send budget and begins closing it.
    // Called with m_Lock held.
    void CloseOverBudget();
    // Keeps the most memory the send queue has held.
    void NoteSendHeld();
    // Wakes the send thread if it sleeps (any thread, no lock held).
    void WakeWriter();
    // Sleeps until a send or the connection's end wakes the send thread.
    void SleepUntilWoken();
    // The log line of a connection closed at the send budget.
    void LogOverBudget(SendRefusal why, size_t held, size_t budget, const char* what);
    // Logs the frames of a batch as sent (batch thread).
    void RecordBatch();
    void ReceiveLoop(int fd, int wakeFd);
    // Reads and queues frames until the connection ends or the link closes
    // (which `wakeFd` tells).
    void ReceiveFrames(int fd, int wakeFd);
    // Reads and drops what the GameServer sends until it has acknowledged
    // every byte the socket holds, has closed its side or the connection has
    // failed, or kCloseLinger has passed.
    void Linger(int fd);
    // Reads and drops what the socket holds now.
    void DrainInput(int fd);
    // How the socket of an ending connection was closed.
    struct SocketEnd
    {
        // The bytes the GameServer had acknowledged when it closed.
        uint64_t Acked = 0;
        // Those sent and not acknowledged when it was reset: they may still
        // reach the GameServer.
        uint64_t InFlight = 0;
        // How long the socket waited, starting no new segment, before the
        // reset.
        std::chrono::milliseconds Waited{0};
    };
    // Closes the socket of the ending connection, the send thread stopped:
    // plainly when the GameServer has acknowledged every byte and the end,
    // else with a reset once what was sent is acknowledged (kResetSettleMost
    // at most), starting no new segment meanwhile. Marks the link as without
    // a socket.
    SocketEnd CloseSocket(int fd);
    // Queues one received frame, waiting for room; false when the link closes
    // in the meantime.
    bool QueueReceived(const uint8_t* wire, size_t size);
    void SendLoop(int fd);
    void SendFrames(int fd);
    // Waits a short while for room in the socket; false when the peer has
    // stalled past the budget and the connection is being closed for it.
    bool WaitForRoom(int fd);
    // Marks the connection as ending, stops the socket's new segments unless
    // Close began the end, shuts its sending side and wakes both threads, so
    // that they leave. Called with m_Lock held.
    void BeginClosing();
    void EndConnection(int fd);
    bool IsClosing();
    // Takes every frame the send queue holds, the send thread's first (the
    // first of which may be written in part), and gives the blocks back.
    // Returns how many frames were not written whole. Called with
    // m_UnsentLock held, the send thread stopped.
    int SweepSendQueue();
    // How many of the whole frames of `bytes` end past `written` bytes.
    static int CountUnwritten(const uint8_t* bytes, size_t size, size_t written);
    void LogThreadFailure(const char* thread, const char* what);
    bool OnReceiveThread();
    void JoinReceiveThread();

    const std::string m_Name;
    std::atomic<GameServerDisconnectFunc> m_Disconnect{nullptr};

    // Serialises Connect and Close.
    std::mutex m_ConnectLock;

    std::mutex m_Lock;
    std::condition_variable m_Cv;
    int m_Fd = -1;
    bool m_Connected = false;
    // The connection is ending: nothing more is queued or read.
    bool m_Closing = false;
    // The end was begun by Close: the socket may go on sending what it
    // holds for kCloseLinger. Any other end starts nothing new.
    bool m_OrderedEnd = false;
    std::thread m_RecvThread;
    std::thread m_SendThread;
    std::thread::id m_RecvThreadId;

    SendQueue m_Send;
    // Connected and not ending: sends are queued. Changed under m_Lock along
    // with m_Connected and m_Closing, read by the sends without it.
    std::atomic<bool> m_SendOpen{false};
    std::atomic<size_t> m_SendBudget{0};
    std::atomic<size_t> m_SendHeldPeak{0};
    // When the GameServer last took bytes, or the send queue last began to
    // hold some after being empty (steady clock ticks).
    std::atomic<std::chrono::steady_clock::rep> m_LastTaken{0};
    // The send thread's wake-ups: a count the sends bump, which the send thread
    // sleeps on (a futex) while it has nothing to write.
    std::atomic<uint32_t> m_WriterWakes{0};
    std::atomic<bool> m_WriterAsleep{false};
    // Threads in Close waiting for the batch or the send queue to be done:
    // only then do the batch's end and the send thread take the lock to say so.
    std::atomic<int> m_CloseWaiters{0};
    ByteQueue m_Recv;
    int m_RecvFrames = 0;
    bool m_RecvPaused = false;
    std::chrono::steady_clock::time_point m_LastPauseLog{};
    LinkStats m_Stats;

    std::atomic<int> m_ClosedOnBadInput{0};
    // Wakes the receive thread when the connection's end begins elsewhere
    // (an eventfd polled with the socket).
    int m_WakeFd = -1;
    // Which connection m_Fd is (counted from 1).
    uint64_t m_Connection = 0;
    // The bytes the send thread has written on the connection.
    std::atomic<uint64_t> m_Written{0};
    // The connection's end is queued behind them: it counts one more among
    // the bytes the socket holds unacknowledged.
    std::atomic<bool> m_EndQueued{false};

    // The blocks the send thread writes, the first m_WritingOffset bytes of
    // the first one out: the send thread's alone while it runs, swept once it
    // has stopped.
    SendBlockList m_Writing;
    size_t m_WritingOffset = 0;
    std::atomic<UnsentPacketFilter> m_UnsentFilter{nullptr};
    // The number of the last packet the filter took.
    std::atomic<uint64_t> m_TrackedCount{0};
    std::mutex m_UnsentLock;
    // Under m_UnsentLock: the packets the filter took from the first not yet
    // settled on, their numbers following one another (settled ones behind
    // it wait there, an acknowledged one without its copy); and the kept
    // packets before it, in the order of their numbers, to be taken.
    std::deque<Tracked> m_Tracked;
    std::deque<WireFrame> m_Unsent;
    // The connection whose bytes the placed packets' ends count (0: none),
    // and how many of them the GameServer has acknowledged.
    uint64_t m_TrackConnection = 0;
    uint64_t m_AckedBytes = 0;
    // No send thread runs: the send queue is for the sweep to take, which a
    // send that passed its check as the connection ended may still fill.
    // Under m_UnsentLock.
    bool m_SendStopped = true;

    // The batch. Only the thread named here touches the depth and the bytes.
    std::atomic<std::thread::id> m_BatchThread{};
    int m_BatchDepth = 0;
    BatchBuffer m_Batch;
    // The batch's frames of packets the filter took.
    std::vector<FrameMark> m_BatchMarks;
    std::atomic<int> m_BatchFrames{0};
    std::atomic<int> m_BatchRefused{0};
};
} // namespace tollgrove
