// The link to the GameServer over loopback, against the test peer: packets both
// ways with their headers intact, bad input from the peer, stop and reconnect.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "GameServerPeer.h"
#include "NamespacePair.h"
#include "PacedReader.h"
#include "tests/GameLogic/GameWorld/PeerSocket.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "foundation/MMORPGPacket.h"
#include "TollgroveAccess.h"
#include "foundation/GameProcessLib.h"
#include "posix/CrashReporter.h"
#include "platform/tollgrove/WireFrame.h"
#include "foundation/IMapServerNetProxy.h"

namespace
{
using namespace std::chrono_literals;

std::atomic<int> g_Disconnects{0};

int OnDisconnect()
{
    g_Disconnects.fetch_add(1);
    return -1;
}

// What the thread that runs the disconnect handler looks like from inside.
struct HandlerThread
{
    std::atomic<bool> Seen{false};
    stack_t AltStack{};
    char Name[16] = {};
};
HandlerThread g_HandlerThread;

int OnDisconnectLookAround()
{
    sigaltstack(nullptr, &g_HandlerThread.AltStack);
    pthread_getname_np(pthread_self(), g_HandlerThread.Name, sizeof g_HandlerThread.Name);
    g_HandlerThread.Seen = true;
    return OnDisconnect();
}

int OnDisconnectThrow()
{
    g_Disconnects.fetch_add(1);
    throw std::runtime_error("the handler failed");
}

// A log listener that throws on the first line containing its text: an
// exception (such as memory running out) on whatever thread writes it.
struct ThrowOnLine
{
    explicit ThrowOnLine(std::string text) : Text(std::move(text)) { GetLog()->AddListener(&OnLine, this); }
    ~ThrowOnLine() { GetLog()->RemoveListener(&OnLine, this); }
    static void OnLine(void* obj, int32_t /*severity*/, const char* text)
    {
        auto* self = static_cast<ThrowOnLine*>(obj);
        if (std::string(text).find(self->Text) != std::string::npos && !self->Thrown.exchange(true))
            throw std::runtime_error("out of memory, say");
    }
    std::string Text;
    std::atomic<bool> Thrown{false};
};

// Waits until `pred` holds, up to a bound generous enough for a loaded machine.
template <typename Pred>
bool Eventually(Pred pred, std::chrono::milliseconds timeout = 20s)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string Hex(const std::string& bytes)
{
    static const char d[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes)
    {
        out.push_back(d[c >> 4]);
        out.push_back(d[c & 15]);
    }
    return out;
}

class GameServerLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Peer.Start()) << m_Peer.Transcript();
        m_Process = GetGameServerProcess();
        ASSERT_NE(m_Process, nullptr);
        ASSERT_TRUE(m_Process->Start());
        m_Process->SetDisconnectCallback(&OnDisconnect);
        m_Proxy = m_Process->GetNetProxy();
        m_Before = ReadTollgroveStats();
    }

    void TearDown() override
    {
        m_Process->Stop();
        m_Process->SetDisconnectCallback(nullptr);
        m_Proxy->SetUnsentPacketFilter(nullptr);
        for (const std::string& frame : TakeUnsent())
            ADD_FAILURE() << "a packet never sent is left kept: " << Hex(frame.substr(0, 32));
        SetGameServerLinkBudgets(kDefaultLinkBudgetBytes, kDefaultLinkBudgetBytes);
        while (MMORPG::MMORPGPacket* p = m_Proxy->PopRecvPacket())
            m_Proxy->FreePacket(p);
        m_Peer.Stop();
        EXPECT_EQ(ReadTollgroveStats().PacketsOutstanding, m_Before.PacketsOutstanding);
    }

    void Connect()
    {
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_FALSE(m_Peer.WaitEvent("connected").empty()) << m_Peer.Transcript();
    }

    // Connects the link to a reader of its own that takes at most `bytes` at
    // a time, `pause` apart (0 bytes: nothing until told).
    void ConnectToReader(PacedReader& reader, size_t bytes = 0, std::chrono::microseconds pause = 0us)
    {
        ASSERT_TRUE(reader.Start());
        reader.SetPace(bytes, pause);
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", reader.Port()));
    }

    // The next received packet, waiting a bounded time; null if none came.
    MMORPG::MMORPGPacket* WaitRecv()
    {
        MMORPG::MMORPGPacket* p = nullptr;
        Eventually([&] { return (p = m_Proxy->PopRecvPacket()) != nullptr; });
        return p;
    }

    // A packet travels from the peer to the library and one back, intact.
    void ExpectRoundTrip(int tag)
    {
        std::string t = std::to_string(tag);
        ASSERT_TRUE(m_Peer.Run("packet session=" + t + " index=3 kind=1 data=0A0B"));
        MMORPG::MMORPGPacket* p = WaitRecv();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->SessionID(), static_cast<DWORD>(tag));
        EXPECT_EQ(std::string(p->GetData(), p->GetLength()), "\x0A\x0B");
        m_Proxy->FreePacket(p);
        m_Proxy->SendData(0, 0, static_cast<DWORD>(tag), 4, 1, "\x0C", 1);
        auto f = m_Peer.WaitEvent("packet");
        EXPECT_EQ(f["session"], t) << m_Peer.Transcript();
        EXPECT_EQ(f["data"], "0C");
    }

    // The packets kept of those never written whole, taken, each as its
    // frame on the wire would be; their numbers among the filtered packets
    // into `numbers`, if given.
    std::vector<std::string> TakeUnsent(std::vector<uint64_t>* numbers = nullptr)
    {
        std::vector<std::string> out;
        MMORPG::MMORPGPacket* p = m_Proxy->NewPacket();
        while (m_Proxy->PopUnsentPacket(*p))
        {
            if (numbers)
                numbers->push_back(p->GetFilteredNumber());
            out.push_back(Bytes()
                              .u32(static_cast<uint32_t>(10 + p->GetLength()))
                              .u8(0)
                              .u32(p->SessionID())
                              .u16(p->GetIndexInGameServer())
                              .u8(p->GetPackType())
                              .u8(p->GetHeadByte7())
                              .u8(p->GetHeadByte8())
                              .raw(std::string(p->GetData(), static_cast<size_t>(p->GetLength())))
                              .b);
        }
        m_Proxy->FreePacket(p);
        return out;
    }

    GameServerPeer m_Peer;
    IGameServerProcess* m_Process = nullptr;
    IMapServerNetProxy* m_Proxy = nullptr;
    TollgroveStats m_Before{};
};

TEST_F(GameServerLinkTest, PacketsTravelBothWaysWithTheirHeadersIntact)
{
    Connect();

    // Map server to GameServer: the connect notice, a heartbeat, a filled packet
    // and a raw record.
    m_Proxy->SendData(6, 1, 0, 0, 2, "\x08\x01\x00\x07", 4);
    auto f = m_Peer.WaitEvent("packet");
    EXPECT_EQ(f["session"], "0");
    EXPECT_EQ(f["index"], "0");
    EXPECT_EQ(f["kind"], "2");
    EXPECT_EQ(f["head7"], "1");
    EXPECT_EQ(f["head8"], "6");
    EXPECT_EQ(f["data"], "08010007");
    EXPECT_EQ(f["frame_len"], "14");

    m_Proxy->SendData(0, 0, 0, 65535, 7, nullptr, 0);
    f = m_Peer.WaitEvent("packet");
    EXPECT_EQ(f["index"], "65535");
    EXPECT_EQ(f["kind"], "7");
    EXPECT_EQ(f["len"], "0");
    EXPECT_EQ(f["frame_len"], "10") << "an empty packet's frame is 4 + 1 + 9 bytes";

    MMORPG::MMORPGPacket* out = m_Proxy->NewPacket();
    out->SetSessionID(0x89ABCDEF);
    out->SetIndexInGameServer(0x0201);
    out->SetPackType(3);
    out->SetHeadByte7(9);
    out->SetHeadByte8(6);
    out->SetSendOption(1);
    out->ReadData("\x00\x01\x00", 3);
    m_Proxy->SendPacket(out);
    f = m_Peer.WaitEvent("packet");
    EXPECT_EQ(f["session"], std::to_string(0x89ABCDEFu));
    EXPECT_EQ(f["index"], "513");
    EXPECT_EQ(f["kind"], "3");
    EXPECT_EQ(f["head7"], "9");
    EXPECT_EQ(f["head8"], "6");
    EXPECT_EQ(f["data"], "000100");

    m_Proxy->SendRawData("\x01\x02\x00\x03", 4);
    f = m_Peer.WaitEvent("raw");
    EXPECT_EQ(f["frame_len"], "5");
    EXPECT_EQ(f["data"], "01020003");

    // GameServer to map server.
    ASSERT_TRUE(m_Peer.Run("packet session=0x12345678 index=513 kind=1 head7=9 head8=6 data=0100FF"));
    MMORPG::MMORPGPacket* in = WaitRecv();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->SessionID(), 0x12345678u);
    EXPECT_EQ(in->GetIndexInGameServer(), 513);
    EXPECT_EQ(in->GetPackType(), 1);
    EXPECT_EQ(in->GetHeadByte7(), 9);
    EXPECT_EQ(in->GetHeadByte8(), 6);
    EXPECT_EQ(std::string(in->GetData(), in->GetLength()), std::string("\x01\x00\xFF", 3));
    m_Proxy->FreePacket(in);

    ASSERT_TRUE(m_Peer.Run("packet session=7 index=0 kind=4"));
    in = WaitRecv();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->SessionID(), 7u);
    EXPECT_EQ(in->GetPackType(), 4);
    EXPECT_EQ(in->GetLength(), 0);
    m_Proxy->FreePacket(in);

    // A raw record is for the map server itself: no session, no player index.
    ASSERT_TRUE(m_Peer.Run("raw data=0105000000"));
    in = WaitRecv();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->SessionID(), 0u);
    EXPECT_EQ(in->GetIndexInGameServer(), 65535);
    EXPECT_EQ(in->GetPackType(), 0);
    EXPECT_EQ(std::string(in->GetData(), in->GetLength()), std::string("\x01\x05\x00\x00\x00", 5));
    m_Proxy->FreePacket(in);
}

TEST_F(GameServerLinkTest, PacketsKeepTheirOrderBothWays)
{
    Connect();
    const int kCount = 100;
    for (int i = 0; i < kCount; ++i)
        m_Peer.Command("packet session=" + std::to_string(i) + " kind=1 data=" + Hex(std::string(1, char(i))));
    for (int i = 0; i < kCount; ++i)
    {
        MMORPG::MMORPGPacket* p = WaitRecv();
        ASSERT_NE(p, nullptr) << "packet " << i << "\n" << m_Peer.Transcript();
        EXPECT_EQ(p->SessionID(), static_cast<DWORD>(i));
        m_Proxy->FreePacket(p);
    }
    for (int i = 0; i < kCount; ++i)
    {
        char b = static_cast<char>(i);
        m_Proxy->SendData(0, 0, static_cast<DWORD>(i), 1, 1, &b, 1);
    }
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(m_Peer.WaitEvent("packet")["session"], std::to_string(i)) << m_Peer.Transcript();
}

struct BadInput
{
    const char* name;
    std::vector<std::string> commands;   // sent to the peer after one good packet
    const char* logText;                 // in the line that closes the link
};

TEST_F(GameServerLinkTest, BadInputClosesTheLinkAndTheProcessGoesOn)
{
    const BadInput cases[] = {
        {"impossible length", {"bytes data=00000000"}, "frame length 0 is below 1"},
        {"length above the maximum", {"bytes data=01000001"}, "frame length 16777217 is above the maximum"},
        {"packet frame shorter than its header", {"bytes data=050000000001020304"},
         "too short for its 9-byte header"},
        {"unknown frame type", {"bytes data=0100000007"}, "unknown frame type 7"},
        {"disconnect in the middle of a frame", {"bytes data=0E000000000102", "close"},
         "ended in the middle of a frame (7 bytes of it received)"},
    };
    int tag = 1;
    for (const BadInput& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Connect();
        int disconnects = g_Disconnects.load();
        TollgroveStats before = ReadTollgroveStats();

        // A good packet right before the bad bytes still arrives.
        ASSERT_TRUE(m_Peer.Run("packet session=99 kind=1 data=AB"));
        for (const std::string& cmd : c.commands)
            ASSERT_TRUE(m_Peer.Run(cmd)) << m_Peer.Transcript();

        EXPECT_FALSE(log.WaitFor(c.logText).empty());
        EXPECT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
        EXPECT_FALSE(m_Peer.WaitEvent("disconnected").empty()) << m_Peer.Transcript();
        EXPECT_EQ(ReadTollgroveStats().LinksClosedOnBadInput, before.LinksClosedOnBadInput + 1);
        MMORPG::MMORPGPacket* good = WaitRecv();
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->SessionID(), 99u);
        m_Proxy->FreePacket(good);
        EXPECT_EQ(m_Proxy->PopRecvPacket(), nullptr) << "nothing is made of the bad bytes";

        // The process goes on: it connects again and packets flow.
        Connect();
        ExpectRoundTrip(tag++);
        m_Process->Stop();
        EXPECT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 2; }));
        EXPECT_FALSE(m_Peer.WaitEvent("disconnected").empty());
        ASSERT_TRUE(m_Process->Start());
    }
}

TEST_F(GameServerLinkTest, StopSendsWhatIsQueuedThenReportsTheDisconnect)
{
    Connect();
    int disconnects = g_Disconnects.load();
    const int kCount = 200;
    std::string data(200, 'x');
    for (int i = 0; i < kCount; ++i)
        m_Proxy->SendData(0, 0, static_cast<DWORD>(i), 1, 1, data.data(), static_cast<int>(data.size()));
    m_Process->Stop();
    EXPECT_EQ(g_Disconnects.load(), disconnects + 1) << "the handler has run when Stop returns";
    EXPECT_EQ(m_Process->GetSendPacketQueueCnt(), 0);
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(m_Peer.WaitEvent("packet")["session"], std::to_string(i));
    EXPECT_FALSE(m_Peer.WaitEvent("disconnected").empty());

    // Without a connection nothing is sent, and that is counted.
    TollgroveStats before = ReadTollgroveStats();
    m_Proxy->SendData(0, 0, 1, 1, 1, "x", 1);
    m_Proxy->SendRawData("x", 1);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, before.SendsRefused + 2);
}

TEST_F(GameServerLinkTest, PeerClosingIsADisconnectAndConnectWorksAgain)
{
    LogCapture log;
    Connect();
    int disconnects = g_Disconnects.load();
    ASSERT_TRUE(m_Peer.Run("close"));
    EXPECT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
    EXPECT_FALSE(log.WaitFor("GameServer link: the connection was closed").empty());
    EXPECT_FALSE(log.WaitFor("GameServer link: disconnect handler returned -1").empty());
    Connect();
    ExpectRoundTrip(42);
}

TEST_F(GameServerLinkTest, ConnectFailsQuietlyWhenNobodyListens)
{
    GameServerPeer gone;
    ASSERT_TRUE(gone.Start());
    int port = gone.Port();
    gone.Stop();
    LogCapture log;
    EXPECT_FALSE(m_Process->Connect("127.0.0.1", port));
    EXPECT_FALSE(m_Process->Connect("127.0.0.1", 0));
    EXPECT_FALSE(m_Process->Connect("", m_Peer.Port()));
    EXPECT_EQ(log.Count("link"), 0) << "the caller retries every few seconds; failures are not logged";

    // Connect before Start is refused.
    m_Process->Stop();
    EXPECT_FALSE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
}

TEST_F(GameServerLinkTest, RecorderLogsPacketsInHexWithSecretsMasked)
{
    LogCapture log;
    PackRecorder_AddRecorder("GameServer", 3, true);
    Connect();

    // A client login: account and password stay out of the log.
    m_Proxy->SendData(0, 0, 5, 6, 1, "\x01\x01pw", 4);
    m_Peer.WaitEvent("packet");
    ASSERT_TRUE(m_Peer.Run("packet session=5 index=6 kind=1 data=050607"));
    MMORPG::MMORPGPacket* p = WaitRecv();
    ASSERT_NE(p, nullptr);
    m_Proxy->FreePacket(p);
    EXPECT_EQ(log.Lines("PackRecorder GameServer send").size(), 1u);
    EXPECT_FALSE(log.WaitFor("PackRecorder GameServer send session=0x00000005 index=6 kind=1 head7=0 head8=0 len=4 "
                             "data=01 01 ** ** ")
                     .empty());
    EXPECT_FALSE(log.WaitFor("PackRecorder GameServer recv session=0x00000005 index=6 kind=1 head7=0 head8=0 len=3 "
                             "data=05 06 07 ")
                     .empty());

    // Received only: sent packets are not recorded.
    PackRecorder_AddRecorder("GameServer", 1, true);
    m_Proxy->SendRawData("\x09", 1);
    m_Peer.WaitEvent("raw");
    EXPECT_EQ(log.Count("PackRecorder GameServer send"), 1);

    // Switched off: nothing more is recorded.
    PackRecorder_SetEnableAll(false);
    ASSERT_TRUE(m_Peer.Run("raw data=0102"));
    p = WaitRecv();
    ASSERT_NE(p, nullptr);
    m_Proxy->FreePacket(p);
    EXPECT_EQ(log.Count("PackRecorder GameServer recv"), 1);
}

TEST_F(GameServerLinkTest, SendingOnToAPeerThatStopsReadingFillsTwiceTheSendBudgetAndTheLinkCloses)
{
    const int kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(kBudget, 0));
    LogCapture log;
    Connect();
    ASSERT_TRUE(m_Peer.Run("stall"));
    int disconnects = g_Disconnects.load();
    TollgroveStats before = ReadTollgroveStats();

    // The sockets' buffers take some megabytes first; then the queue fills.
    // 64 MiB is far past both.
    const int kMost = 64 * 1024;
    std::string data(1024, 'x');
    int sent = 0;
    for (; sent < kMost; ++sent)
    {
        m_Proxy->SendData(0, 0, static_cast<DWORD>(sent), 1, 1, data.data(), static_cast<int>(data.size()));
        if (ReadTollgroveStats().SendsRefused > before.SendsRefused)
            break;
    }
    EXPECT_LT(sent, kMost) << "a send past twice the budget is refused";
    TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.SendBudget, kBudget);
    EXPECT_LE(after.SendHeldPeak, 2 * kBudget) << "what the queue held in memory";
    EXPECT_GT(after.SendHeldPeak, 2 * kBudget * 9 / 10) << "the queue was full before the refusal";
    EXPECT_EQ(after.SendsOverBudget, before.SendsOverBudget + 1);
    EXPECT_EQ(after.LinksClosedOverBudget, before.LinksClosedOverBudget + 1);
    EXPECT_EQ(log.Count("GameServer link: the send queue holds", lsError), 1);
    EXPECT_FALSE(log.WaitFor("and would pass twice its budget of 1048576 bytes, as the GameServer takes bytes slower "
                             "than they are sent; the send is refused and the connection closed")
                     .empty());

    // The link is closed as a disconnect, its queue given back.
    EXPECT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
    EXPECT_EQ(ReadTollgroveStats().SendHeld, 0);
    m_Proxy->SendData(0, 0, 1, 1, 1, "x", 1);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, after.SendsRefused + 1);
    // The peer reads what its socket held, then sees the end.
    ASSERT_TRUE(m_Peer.Run("resume"));
    EXPECT_FALSE(m_Peer.WaitEvent("disconnected").empty());
    m_Peer.Discard("packet");

    // And the process connects again.
    Connect();
    ExpectRoundTrip(77);
}

// The frame the link must put on the wire for the i-th send of the tests
// below: a packet of kind 1 to session i, its data a pattern of i.
std::string PacedFrame(uint32_t i, size_t size)
{
    std::string data(size, '\0');
    for (size_t j = 0; j < size; ++j)
        data[j] = static_cast<char>(i * 7 + j);
    return Bytes().u32(static_cast<uint32_t>(1 + 9 + size)).u8(0).u32(i).u16(static_cast<uint16_t>(i)).u8(1).u8(0).u8(0).raw(data);
}

// Where two byte strings first differ, for a failure message short enough to read.
std::string FirstDifference(const std::string& got, const std::string& want)
{
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    if (at == got.size() && at == want.size())
        return "";
    return "first difference at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " received, " +
           std::to_string(want.size()) + " sent";
}

TEST_F(GameServerLinkTest, APeerThatReadsSlowlyButSteadilyKeepsTheLinkThroughBurstsPastTheBudget)
{
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    PacedReader reader;
    ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader, 16 * 1024, 1ms));
    const int disconnects = g_Disconnects.load();
    const TollgroveStats before = ReadTollgroveStats();

    // Bursts such as a crowd's pass sends: each goes on until the queue holds
    // half as much again as its budget, on top of what the sockets hold, and
    // the next comes once the queue has drained. In all far more than the
    // budget goes out.
    const size_t kData = 1000;
    const int kBursts = 6;
    std::string sent;
    uint32_t frames = 0;
    for (int burst = 0; burst < kBursts; ++burst)
    {
        for (;;)
        {
            const std::string frame = PacedFrame(frames, kData);
            m_Proxy->SendData(0, 0, frames, static_cast<WORD>(frames), 1, frame.data() + 14,
                              static_cast<int>(kData));
            sent += frame;
            ++frames;
            const TollgroveStats now = ReadTollgroveStats();
            ASSERT_EQ(now.SendsRefused, before.SendsRefused) << "burst " << burst << ", send " << frames;
            if (now.SendHeld > kBudget * 3 / 2)
                break;
        }
        ASSERT_TRUE(Eventually([] { return ReadTollgroveStats().SendHeld == 0; }, 60s)) << "burst " << burst;
    }
    ASSERT_TRUE(Eventually([&] { return reader.Received() >= sent.size(); }, 60s));

    const TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.SendsRefused, before.SendsRefused);
    EXPECT_EQ(after.LinksClosedOverBudget, before.LinksClosedOverBudget);
    EXPECT_EQ(g_Disconnects.load(), disconnects) << "the link held";
    EXPECT_FALSE(reader.Ended());
    EXPECT_GT(static_cast<int64_t>(sent.size()), 8 * kBudget);
    EXPECT_GT(after.SendHeldPeak, kBudget) << "the bursts went past the budget";
    EXPECT_LE(after.SendHeldPeak, 2 * kBudget) << "what the queue held in memory";
    // Every byte, in order.
    EXPECT_EQ(FirstDifference(reader.Bytes(), sent), "");
}

TEST_F(GameServerLinkTest, APeerThatStopsTakingBytesPastTheBudgetIsCutWithinTheTimeBound)
{
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    LogCapture log;
    PacedReader reader;
    ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader));
    const int disconnects = g_Disconnects.load();
    const TollgroveStats before = ReadTollgroveStats();

    // The queue is taken past the budget. The sockets' buffers fill first, and
    // now and then the kernel makes room in them (it packs what it holds), so
    // the queue is topped up past the budget whenever it falls back. Frames of
    // 16 KB fill it in a few dozen sends: on a slow machine a fill of small
    // frames could itself outlast the time the link waits for a byte taken.
    const std::string data(16 * 1024, 'x');
    uint32_t sent = 0;
    auto topUp = [&] {
        while (ReadTollgroveStats().SendHeld <= kBudget)
        {
            m_Proxy->SendData(0, 0, sent, 0, 1, data.data(), static_cast<int>(data.size()));
            ASSERT_EQ(ReadTollgroveStats().SendsRefused, before.SendsRefused) << "send " << sent;
            ++sent;
        }
    };
    topUp();
    // Not at once: a queue past the budget is not a dead peer.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(g_Disconnects.load(), disconnects);
    auto lastSend = std::chrono::steady_clock::now();
    const auto end = lastSend + 60s;
    while (g_Disconnects.load() == disconnects && std::chrono::steady_clock::now() < end)
    {
        if (ReadTollgroveStats().SendHeld <= kBudget && g_Disconnects.load() == disconnects)
        {
            topUp();
            lastSend = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(g_Disconnects.load(), disconnects + 1);
    // The link waits 5 s for a byte taken; the rest is room for a loaded
    // machine.
    EXPECT_LE(std::chrono::steady_clock::now() - lastSend, 15s);

    const TollgroveStats after = ReadTollgroveStats();
    EXPECT_EQ(after.LinksClosedOverBudget, before.LinksClosedOverBudget + 1);
    EXPECT_EQ(after.SendsOverBudget, before.SendsOverBudget) << "no send was refused";
    EXPECT_GT(after.SendHeldPeak, kBudget);
    EXPECT_LE(after.SendHeldPeak, 2 * kBudget) << "what the queue held in memory";
    EXPECT_EQ(after.SendHeld, 0) << "its memory given back";
    EXPECT_EQ(log.Count("GameServer link: the GameServer has taken no bytes for 5000 ms and the send queue holds", lsError), 1);
    EXPECT_FALSE(log.WaitFor("past its budget of 1048576 bytes; the connection is closed").empty());
    // Reading again, the peer finds the connection's end.
    reader.SetPace(1 << 20, 0us);
    EXPECT_TRUE(Eventually([&] { return reader.Ended(); }));
}

// The unsent filter of the tests below: packets whose data begin with "KEEP".
bool KeepMarked(BYTE /*packType*/, const char* data, int len)
{
    return len >= 4 && std::memcmp(data, "KEEP", 4) == 0;
}

// The data of the i-th packet of the tests below: 16 KB that begin with
// "KEEP" when it is marked, "PASS" when not, then the number.
std::string NumberedData(uint32_t i, bool marked)
{
    std::string data(16 * 1024, static_cast<char>('a' + i % 26));
    data.replace(0, 4, marked ? "KEEP" : "PASS");
    data.replace(4, 4, Bytes().u32(i).b);
    return data;
}

// Sends the i-th packet: to session i, with a kind and header bytes of its own.
void SendNumbered(IMapServerNetProxy* proxy, uint32_t i, bool marked)
{
    const std::string data = NumberedData(i, marked);
    proxy->SendData(static_cast<BYTE>(i), 7, i, static_cast<WORD>(i * 3), static_cast<BYTE>(1 + i % 3), data.data(),
                    static_cast<int>(data.size()));
}

// The frame of the i-th packet, as the wire carries it.
std::string NumberedFrame(uint32_t i, bool marked)
{
    const std::string data = NumberedData(i, marked);
    return Bytes()
        .u32(static_cast<uint32_t>(10 + data.size()))
        .u8(0)
        .u32(i)
        .u16(static_cast<uint16_t>(i * 3))
        .u8(static_cast<uint8_t>(1 + i % 3))
        .u8(7)
        .u8(static_cast<uint8_t>(i))
        .raw(data)
        .b;
}

// The whole marked frames among the bytes a peer took, in their order; a
// frame cut short at the end is not one.
std::vector<std::string> MarkedFrames(const std::string& bytes)
{
    std::vector<std::string> out;
    for (size_t at = 0; at + 4 <= bytes.size();)
    {
        const size_t size = 4 + (static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                 static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                 static_cast<size_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
        if (at + size > bytes.size())
            break;
        if (size >= 18 && bytes.compare(at + 14, 4, "KEEP") == 0)
            out.push_back(bytes.substr(at, size));
        at += size;
    }
    return out;
}

// The number right before `said` in the first line that says it (0 when none
// does): what the link's line at its end counts.
size_t NumberBefore(LogCapture& log, const std::string& said)
{
    for (const std::string& line : log.Lines(said))
    {
        size_t at = line.find(said);
        size_t from = at;
        while (from > 0 && std::isdigit(static_cast<unsigned char>(line[from - 1])))
            --from;
        if (from < at)
            return std::stoul(line.substr(from, at - from));
    }
    return 0;
}

// What a peer got whole and what the link kept, against every marked frame in
// the order sent, byte for byte: the peer got the first ones and the kept
// ones are the others, each in order: every marked frame is in exactly one
// of the two. A kept frame that the peer got all the same would be doubled,
// one left out of both lost.
testing::AssertionResult GotOrKeptEachMarked(const std::vector<std::string>& got,
                                             const std::vector<std::string>& kept,
                                             const std::vector<std::string>& marked)
{
    const std::string counts = std::to_string(got.size()) + " got whole, " + std::to_string(kept.size()) +
                               " kept, " + std::to_string(marked.size()) + " marked";
    if (got.size() > marked.size() || kept.size() > marked.size())
        return testing::AssertionFailure() << counts;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != marked[i])
            return testing::AssertionFailure() << "the peer's frame " << i << " is " << Hex(got[i].substr(0, 24))
                                               << ", marked frame " << i << " " << Hex(marked[i].substr(0, 24));
    const size_t firstKept = marked.size() - kept.size();
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] != marked[firstKept + i])
            return testing::AssertionFailure() << "kept frame " << i << " is " << Hex(kept[i].substr(0, 24))
                                               << ", marked frame " << firstKept + i << " "
                                               << Hex(marked[firstKept + i].substr(0, 24));
    if (got.size() < firstKept)
        return testing::AssertionFailure() << "marked frames " << got.size() << " to " << firstKept - 1
                                           << " are neither got whole nor kept (" << counts << ")";
    if (got.size() > firstKept)
        return testing::AssertionFailure() << "marked frames " << firstKept << " to " << got.size() - 1
                                           << " are kept, yet the peer got them whole (" << counts << ")";
    return testing::AssertionSuccess();
}

// Whichever way the link ends with frames queued or in the socket, or refuses
// a send once it has ended (alone or in a batch), every packet that the
// unsent filter takes and the peer has not acknowledged is kept, and the peer
// never gets one kept, however it reads after the end: what the peer got
// whole and what is kept split every such packet sent between them, in the
// order sent, headers and data intact. In every case marked frames were in
// the socket, unacknowledged, at the end: the connection is reset, and what
// the peer had acknowledged is all it reads. A frame written in part is kept
// as not written. A peer that has stopped reading but still sends, or reads
// slowly, loses nothing either: its data never meet a socket shut for
// reading, which the kernel would reset before the peer could take what the
// socket holds.
TEST_F(GameServerLinkTest, PacketsNeverWrittenWholeAreKeptWhenTheFilterTakesThem)
{
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    m_Proxy->SetUnsentPacketFilter(&KeepMarked);
    enum class End
    {
        Stalled,
        OverLimit,
        PeerCloses,
        Stop,
    };
    struct Case
    {
        const char* what;
        End end;
        size_t readBytes;                   // the peer's pace: each read's most
        std::chrono::milliseconds pause;    // and the pause after it
        std::chrono::milliseconds sendEvery;   // an empty packet from the peer
    };
    const Case cases[] = {
        {"a peer that takes no bytes past the budget is cut", End::Stalled, 0, 0ms, 0ms},
        {"a peer that takes no bytes but sends is cut past the budget", End::Stalled, 0, 0ms, 20ms},
        {"a send that would take the queue past twice the budget is refused", End::OverLimit, 0, 0ms, 0ms},
        {"a slow reader is cut at twice the budget", End::OverLimit, 4 * 1024, 20ms, 0ms},
        {"the peer closes its end", End::PeerCloses, 0, 0ms, 0ms},
        {"the link stops while the peer takes nothing", End::Stop, 0, 0ms, 0ms},
    };
    uint32_t n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        PacedReader reader;
        ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader, c.readBytes, c.pause));
        reader.SendEvery(c.sendEvery);
        const int disconnects = g_Disconnects.load();
        const TollgroveStats before = ReadTollgroveStats();
        std::vector<std::string> marked; // every marked frame, in the order sent
        auto send = [&](bool mark) {
            SendNumbered(m_Proxy, n, mark);
            if (mark)
                marked.push_back(NumberedFrame(n, mark));
            ++n;
        };
        // The sockets' buffers fill first, then the queue, past its budget:
        // the kernel may still make room in the buffers now and then, but
        // not for all of it. Every third frame is marked.
        auto fill = [&](int64_t past) {
            while (ReadTollgroveStats().SendHeld <= past && g_Disconnects.load() == disconnects)
                send(n % 3 == 0);
        };
        fill(c.end == End::Stalled ? kBudget : kBudget * 3 / 2);
        switch (c.end)
        {
        case End::Stalled:
            // The kernel may make room now and then: the queue is kept past
            // the budget until the link is cut.
            for (auto end = std::chrono::steady_clock::now() + 60s;
                 g_Disconnects.load() == disconnects && std::chrono::steady_clock::now() < end;)
            {
                fill(kBudget);
                std::this_thread::sleep_for(20ms);
            }
            break;
        case End::OverLimit:
            // Marked frames only, so that the one refused is marked.
            while (ReadTollgroveStats().SendsRefused == before.SendsRefused && n < 100000)
                send(true);
            break;
        case End::PeerCloses:
            reader.CloseSending();
            break;
        case End::Stop:
            m_Process->Stop();
            break;
        }
        ASSERT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }, 60s));
        // Sent once the link has ended: refused, alone and in a batch.
        send(true);
        m_Proxy->BeginSendBatch();
        send(true);
        send(false);
        send(true);
        m_Proxy->EndSendBatch();

        reader.SetPace(1 << 20, 0us);
        ASSERT_TRUE(Eventually([&] { return reader.Ended(); }, 60s));
        const std::vector<std::string> got = MarkedFrames(reader.Bytes());
        const std::vector<std::string> kept = TakeUnsent();
        EXPECT_GT(kept.size(), 4u) << "frames were queued when the link ended";
        EXPECT_GT(NumberBefore(log, " written frame(s) were not acknowledged"), 0u)
            << "marked frames were in the socket, not acknowledged, when the link ended";
        EXPECT_TRUE(reader.EndedInReset());
        EXPECT_TRUE(GotOrKeptEachMarked(got, kept, marked));
        EXPECT_EQ(ReadTollgroveStats().SendHeld, 0);
        EXPECT_EQ(log.Count("GameServer link: ", lsWarning), 1);
        EXPECT_EQ(log.Count(" queued frame(s) were not sent; ", lsWarning), 1);
        if (c.end == End::Stop)
        {
            ASSERT_TRUE(m_Process->Start());
        }
    }
}

// Nothing the GameServer may still read is thrown away at the end of the
// connection. This one has stopped reading but still sends (its clients'
// traffic), and reads again a moment after the end begins. Its data must not
// meet a socket shut for reading, which the kernel resets, throwing away what
// the socket held.
// - An ordered stop with the queue past its budget: the socket sends on what
//   it holds while the GameServer reads again, which gets every frame, in
//   order, then the end.
// - A cut (a send that would take the queue past twice its budget): the
//   socket starts nothing new, and the GameServer gets what its end had taken
//   in before the cut, in order, then the reset: less than the link wrote.
TEST_F(GameServerLinkTest, ACutDropsNothingTheGameServerMayStillRead)
{
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    const size_t kData = 16 * 1024;
    const size_t kFrame = 14 + kData;
    for (const bool cut : {false, true})
    {
        SCOPED_TRACE(cut ? "a cut" : "an ordered stop");
        LogCapture log;
        PacedReader reader;
        ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader));
        reader.SendEvery(20ms);
        const int disconnects = g_Disconnects.load();
        const TollgroveStats before = ReadTollgroveStats();
        std::string sent;
        uint32_t queued = 0;
        for (;;)
        {
            const std::string frame = PacedFrame(queued, kData);
            m_Proxy->SendData(0, 0, queued, static_cast<WORD>(queued), 1, frame.data() + 14, static_cast<int>(kData));
            if (ReadTollgroveStats().SendsRefused > before.SendsRefused)
                break;
            sent += frame;
            ++queued;
            if (!cut && ReadTollgroveStats().SendHeld > kBudget)
                break;
        }
        std::string got;
        if (cut)
        {
            // The GameServer's traffic goes on meanwhile.
            std::this_thread::sleep_for(200ms);
            reader.SetPace(1 << 20, 0us);
            ASSERT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
            ASSERT_TRUE(Eventually([&] { return reader.Ended(); }));
            ASSERT_FALSE(log.WaitFor(" queued frame(s) were not sent").empty());
            got = reader.Bytes();
            const size_t written = (queued - NumberBefore(log, " queued frame(s) were not sent")) * kFrame;
            EXPECT_GT(got.size(), 0u);
            EXPECT_LT(got.size(), written) << "the socket sent on what it held after the cut";
            EXPECT_TRUE(reader.EndedInReset());
        }
        else
        {
            std::thread readsAgain([&] {
                std::this_thread::sleep_for(200ms);
                reader.SetPace(1 << 20, 0us);
            });
            m_Process->Stop();
            readsAgain.join();
            ASSERT_TRUE(Eventually([&] { return reader.Ended(); }));
            EXPECT_EQ(g_Disconnects.load(), disconnects + 1);
            got = reader.Bytes();
            EXPECT_EQ(got.size(), sent.size());
            EXPECT_FALSE(reader.EndedInReset());
            ASSERT_TRUE(m_Process->Start());
        }
        EXPECT_EQ(FirstDifference(got, sent.substr(0, got.size())), "");
    }
}

// A log listener that holds the thread writing the first line that contains
// its text until released: a link thread stopped at a point the test knows.
struct HoldOnLine
{
    explicit HoldOnLine(std::string text) : Text(std::move(text)) { GetLog()->AddListener(&OnLine, this); }
    ~HoldOnLine()
    {
        Release();
        if (Held.load())
            Eventually([this] { return Left.load(); });
        GetLog()->RemoveListener(&OnLine, this);
    }
    static void OnLine(void* obj, int32_t /*severity*/, const char* text)
    {
        auto* self = static_cast<HoldOnLine*>(obj);
        if (std::string(text).find(self->Text) == std::string::npos || self->Held.exchange(true))
            return;
        while (!self->Released.load())
            std::this_thread::sleep_for(1ms);
        self->Left = true;
    }
    void Release() { Released = true; }
    std::string Text;
    std::atomic<bool> Held{false};
    std::atomic<bool> Released{false};
    std::atomic<bool> Left{false};
};

// An older marked packet still queued and a newer one refused in the same
// cut: the older is given first, though the newer was kept first. The
// receive thread is held while it records a packet from the peer, so that
// the end of the connection has not yet run when the game logic asks.
TEST_F(GameServerLinkTest, KeptPacketsComeInTheOrderSentWhateverOrderTheyWereKeptIn)
{
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    m_Proxy->SetUnsentPacketFilter(&KeepMarked);
    PacedReader reader;
    ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader));
    const int disconnects = g_Disconnects.load();
    const TollgroveStats before = ReadTollgroveStats();
    // Unmarked packets fill the sockets and take the queue past its budget.
    uint32_t n = 0;
    while (ReadTollgroveStats().SendHeld <= kBudget * 3 / 2)
        SendNumbered(m_Proxy, n++, false);

    std::vector<std::string> marked;
    std::vector<std::string> kept;
    {
        HoldOnLine hold("PackRecorder GameServer recv");
        PackRecorder_AddRecorder("GameServer", 1, true);
        reader.SendEvery(20ms);
        ASSERT_TRUE(Eventually([&] { return hold.Held.load(); }));
        // Marked packets are queued until one would take the queue past twice
        // its budget: that one is refused and kept at once, and the link cut.
        while (ReadTollgroveStats().SendsRefused == before.SendsRefused && n < 100000)
        {
            SendNumbered(m_Proxy, n, true);
            marked.push_back(NumberedFrame(n, true));
            ++n;
        }
        ASSERT_GT(marked.size(), 1u);
        kept = TakeUnsent();
        EXPECT_TRUE(kept.empty()) << "the newest is not given while older ones are unsettled";
    }
    PackRecorder_SetEnableAll(false);
    ASSERT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
    for (std::string& frame : TakeUnsent())
        kept.push_back(std::move(frame));
    ASSERT_EQ(kept.size(), marked.size()) << "the peer took none of them";
    for (size_t i = 0; i < kept.size(); ++i)
    {
        ASSERT_EQ(Hex(kept[i].substr(0, 24)), Hex(marked[i].substr(0, 24))) << "kept packet " << i;
    }
    EXPECT_TRUE(kept == marked) << "every byte";
}

// The game logic learns when the packets the filter took have reached the
// GameServer: once a reading peer has acknowledged them, each numbered in the
// order sent (single sends, a batch, a record for several sessions), they
// are settled; while a stalled peer leaves them unacknowledged in the
// socket, they are not, until the cut keeps them.
TEST_F(GameServerLinkTest, FilteredPacketsAreSettledOnceAcknowledgedOrKept)
{
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    m_Proxy->SetUnsentPacketFilter(&KeepMarked);
    const uint64_t first = m_Proxy->GetFilteredPacketCount();
    EXPECT_EQ(m_Proxy->GetSettledFilteredPacket(), first);
    {
        SCOPED_TRACE("a peer that reads");
        PacedReader reader;
        ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader, 1 << 20, 0us));
        std::string expected;
        uint32_t n = 0;
        auto send = [&](bool mark) {
            SendNumbered(m_Proxy, n, mark);
            expected += NumberedFrame(n, mark);
            ++n;
        };
        for (int i = 0; i < 8; ++i)
            send(i % 2 == 0);
        m_Proxy->BeginSendBatch();
        for (int i = 0; i < 6; ++i)
            send(i % 2 == 0);
        // One marked record for three sessions: three packets, each numbered.
        const std::string data = NumberedData(n, true);
        const SessionAddress to[3] = {{0x51, 1}, {0x52, 2}, {0x53, 3}};
        m_Proxy->SendDataToSessions(9, 7, 2, to, 3, data.data(), static_cast<int>(data.size()));
        for (const SessionAddress& a : to)
            expected += Bytes()
                            .u32(static_cast<uint32_t>(10 + data.size()))
                            .u8(0)
                            .u32(a.SessionID)
                            .u16(a.Index)
                            .u8(2)
                            .u8(7)
                            .u8(9)
                            .raw(data)
                            .b;
        m_Proxy->EndSendBatch();
        EXPECT_EQ(m_Proxy->GetFilteredPacketCount(), first + 10);
        EXPECT_TRUE(Eventually([&] { return m_Proxy->GetSettledFilteredPacket() == first + 10; }))
            << m_Proxy->GetSettledFilteredPacket() - first << " of 10 settled";
        ASSERT_TRUE(Eventually([&] { return reader.Received() >= expected.size(); }));
        EXPECT_EQ(FirstDifference(reader.Bytes(), expected), "");
        EXPECT_TRUE(TakeUnsent().empty()) << "acknowledged, none is kept";
        m_Process->Stop();
        ASSERT_TRUE(Eventually([&] { return reader.Ended(); }));
        EXPECT_FALSE(reader.EndedInReset()) << "every byte acknowledged: the connection ends in order";
        ASSERT_TRUE(m_Process->Start());
    }
    {
        SCOPED_TRACE("a peer that has stopped reading");
        PacedReader reader;
        ASSERT_NO_FATAL_FAILURE(ConnectToReader(reader));
        const int disconnects = g_Disconnects.load();
        const TollgroveStats before = ReadTollgroveStats();
        const uint64_t count = m_Proxy->GetFilteredPacketCount();
        // More than the peer's socket takes, until its end advertises no
        // room, then three marked packets: they are written to the link's
        // socket, which holds them unacknowledged.
        uint32_t n = 0;
        for (; n < 16; ++n)
            SendNumbered(m_Proxy, n, false);
        ASSERT_TRUE(Eventually([&] { return reader.AdvertisesNoRoom(); })) << "the peer's end is full";
        std::vector<std::string> marked;
        for (; n < 19; ++n)
        {
            SendNumbered(m_Proxy, n, true);
            marked.push_back(NumberedFrame(n, true));
        }
        EXPECT_EQ(m_Proxy->GetFilteredPacketCount(), count + 3);
        ASSERT_TRUE(Eventually([&] { return m_Process->GetSendPacketQueueCnt() == 0; })) << "all written";
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(m_Proxy->GetSettledFilteredPacket(), count);
        // The cut: unmarked packets until one would take the queue past twice
        // its budget.
        while (ReadTollgroveStats().SendsRefused == before.SendsRefused && n < 100000)
            SendNumbered(m_Proxy, n++, false);
        ASSERT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
        EXPECT_EQ(m_Proxy->GetSettledFilteredPacket(), count + 3);
        std::vector<uint64_t> numbers;
        EXPECT_TRUE(TakeUnsent(&numbers) == marked) << "the three are kept";
        EXPECT_EQ(numbers, (std::vector<uint64_t>{count + 1, count + 2, count + 3})) << "each with its number";
    }
}

// Sends marked packet number marked.size(), of 1 KiB, and adds its frame.
void SendMarked(IMapServerNetProxy* proxy, std::vector<std::string>& marked)
{
    const auto n = static_cast<uint32_t>(marked.size());
    const std::string data = NumberedData(n, true).substr(0, 1024);
    proxy->SendData(0, 7, n, 0, 1, data.data(), static_cast<int>(data.size()));
    marked.push_back(Bytes().u32(10 + 1024).u8(0).u32(n).u16(0).u8(1).u8(7).u8(0).raw(data).b);
}

// Marked packets of 1 KiB (several fit in what is sent before the first
// acknowledgement) until one would take the queue past twice its budget:
// refused, it cuts the link. Their frames, in the order sent, after those
// of `marked`.
std::vector<std::string> MarkedUntilTheCut(IMapServerNetProxy* proxy, const TollgroveStats& before,
                                           std::vector<std::string> marked = {})
{
    while (ReadTollgroveStats().SendsRefused == before.SendsRefused && marked.size() < 1000000)
        SendMarked(proxy, marked);
    return marked;
}

// A GameServer that reads at full speed while what it sends back, its
// acknowledgements too, reaches the map server seconds late (its direction
// congested): a cut finds marked packets that it has read and not yet
// acknowledged to the link. The link sends nothing new from the cut, waits
// for the acknowledgements of what it has sent (they come 3 s after the cut,
// within the 5 s it waits) and then resets the connection: every marked
// packet is either got by the GameServer and not kept, or kept and never
// got. The two sides are network namespaces of the test's own joined by a
// veth pair, the GameServer's end holding back what it sends; without root,
// iproute2 or the kernel's tbf queue the test is skipped.
TEST_F(GameServerLinkTest, ACutWaitsForLateAcknowledgementsOfWhatTheGameServerRead)
{
    NamespacePair ns;
    if (const std::string why = ns.Make(); !why.empty())
        GTEST_SKIP() << "skipped: a GameServer whose acknowledgements come late cannot be made here: " << why;
    const int64_t kBudget = 1 << 20;
    ASSERT_TRUE(SetGameServerLinkBudgets(static_cast<int>(kBudget), 0));
    m_Proxy->SetUnsentPacketFilter(&KeepMarked);
    LogCapture log;
    PacedReader reader;
    bool listening = false;
    ASSERT_TRUE(ns.InGameServer([&] { listening = reader.Start(NamespacePair::kGameServerAddress); }));
    ASSERT_TRUE(listening);
    reader.SetPace(1 << 20, 0us);
    // The pair's ends come up as the connection is tried.
    ASSERT_TRUE(Eventually([&] {
        bool connected = false;
        return ns.InMap([&] { connected = m_Process->Connect(NamespacePair::kGameServerAddress, reader.Port()); }) &&
               connected;
    }));
    const int disconnects = g_Disconnects.load();
    const TollgroveStats before = ReadTollgroveStats();
    ASSERT_EQ(ns.Hold(), "");
    const std::vector<std::string> marked = MarkedUntilTheCut(m_Proxy, before);
    ASSERT_FALSE(log.WaitFor("would pass twice its budget").empty());
    // The acknowledgements held since before the first marked packet go on
    // 3 s after the cut.
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(ns.Release(), "");
    ASSERT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }, 60s));
    ASSERT_TRUE(Eventually([&] { return reader.Ended(); }, 60s));
    const std::vector<std::string> got = MarkedFrames(reader.Bytes());
    const std::vector<std::string> kept = TakeUnsent();
    EXPECT_FALSE(got.empty()) << "the GameServer read marked packets before the cut";
    EXPECT_FALSE(kept.empty()) << "marked packets were queued at the cut";
    EXPECT_TRUE(GotOrKeptEachMarked(got, kept, marked));
    EXPECT_TRUE(reader.EndedInReset());
}

// The same GameServer, while what it sends back is lost, not late: from
// before the first marked packet until 1 to 4.5 s later, the cut among them,
// and it sends nothing afterwards. Its kernel answers only a segment that
// reaches it, and after a loss of some seconds the kernel of the map server's
// side sends nothing again for seconds more: a loss that ends within the 5 s
// the link waits must still see what the GameServer read acknowledged before
// the reset. Every marked packet is either got by the GameServer or kept, and
// none was still unacknowledged at the end (a reset, or a plain end when all
// was acknowledged).
TEST_F(GameServerLinkTest, ACutSeesWhatTheGameServerReadAcknowledgedAfterALossShorterThanItsWait)
{
    NamespacePair ns;
    if (const std::string why = ns.Make(); !why.empty())
        GTEST_SKIP() << "skipped: a GameServer whose acknowledgements are lost cannot be made here: " << why;
    ASSERT_TRUE(SetGameServerLinkBudgets(1 << 20, 0));
    m_Proxy->SetUnsentPacketFilter(&KeepMarked);
    for (const std::chrono::milliseconds lost : {1000ms, 3000ms, 4000ms, 4500ms})
    {
        SCOPED_TRACE("acknowledgements lost for " + std::to_string(lost.count()) + " ms");
        LogCapture log;
        PacedReader reader;
        bool listening = false;
        ASSERT_TRUE(ns.InGameServer([&] { listening = reader.Start(NamespacePair::kGameServerAddress); }));
        ASSERT_TRUE(listening);
        reader.SetPace(1 << 20, 0us);
        ASSERT_TRUE(Eventually([&] {
            bool connected = false;
            return ns.InMap([&] { connected = m_Process->Connect(NamespacePair::kGameServerAddress, reader.Port()); }) &&
                   connected;
        }));
        const int disconnects = g_Disconnects.load();
        const TollgroveStats before = ReadTollgroveStats();
        ASSERT_EQ(ns.Drop(), "");
        const auto from = std::chrono::steady_clock::now();
        // Some written into the socket first, more than it sends with no
        // acknowledgement (10 segments), then the rest to the cut: the socket
        // holds unsent bytes at the cut, ahead of the end queued then. It may
        // not take all 24 at once: then it is full of unsent bytes.
        std::vector<std::string> first;
        for (int i = 0; i < 24; ++i)
            SendMarked(m_Proxy, first);
        Eventually([&] { return m_Process->GetSendPacketQueueCnt() == 0; }, 500ms);
        const std::vector<std::string> marked = MarkedUntilTheCut(m_Proxy, before, first);
        ASSERT_FALSE(log.WaitFor("would pass twice its budget").empty());
        ASSERT_LT(std::chrono::steady_clock::now(), from + lost) << "the cut came after the loss";
        std::this_thread::sleep_until(from + lost);
        ASSERT_EQ(ns.Release(), "");
        ASSERT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }, 60s));
        ASSERT_TRUE(Eventually([&] { return reader.Ended(); }, 60s));
        const std::vector<std::string> got = MarkedFrames(reader.Bytes());
        const std::vector<std::string> kept = TakeUnsent();
        EXPECT_FALSE(got.empty()) << "the GameServer read marked packets before the cut";
        EXPECT_FALSE(kept.empty()) << "marked packets were queued at the cut";
        EXPECT_TRUE(GotOrKeptEachMarked(got, kept, marked));
        EXPECT_EQ(log.Lines("were not yet acknowledged when the connection was reset").size(), 0u);
    }
}

TEST_F(GameServerLinkTest, AFloodingPeerIsHeldBackAtTheReceiveBudgetAndNothingIsLost)
{
    const int kBudget = 256 * 1024;
    ASSERT_TRUE(SetGameServerLinkBudgets(0, kBudget));
    LogCapture log;
    Connect();
    int disconnects = g_Disconnects.load();
    TollgroveStats before = ReadTollgroveStats();

    // 100,000 empty packets of 14 bytes each while the game logic takes none.
    const int kCount = 100000;
    const int kFrame = 14;
    m_Peer.Command("flood count=" + std::to_string(kCount) + " kind=1");
    int queued = -1;
    Eventually([&] {
        int now = m_Proxy->GetRecvPacketCount();
        if (now == kCount || (now > 0 && now == queued))
            return true;
        queued = now;
        std::this_thread::sleep_for(200ms);
        return false;
    });
    queued = m_Proxy->GetRecvPacketCount();
    EXPECT_LT(queued, kCount) << "reading stopped";
    // A queued frame costs its bytes on the wire, not a heap object: the budget
    // is filled with frames.
    EXPECT_LE(static_cast<int64_t>(queued) * kFrame, kBudget);
    EXPECT_GE(static_cast<int64_t>(queued) * kFrame, kBudget * 9 / 10);
    TollgroveStats held = ReadTollgroveStats();
    EXPECT_EQ(held.ReceiveBudget, kBudget);
    EXPECT_LE(held.ReceiveHeldPeak, kBudget) << "what the queue held in memory";
    EXPECT_GE(held.ReceivePauses, before.ReceivePauses + 1);
    EXPECT_FALSE(log.WaitFor("GameServer link: the receive queue is at its budget of 262144 bytes; reading stops")
                     .empty());

    // The game logic takes them all: nothing lost, in their order.
    for (int i = 0; i < kCount; ++i)
    {
        MMORPG::MMORPGPacket* p = WaitRecv();
        ASSERT_NE(p, nullptr) << "packet " << i;
        ASSERT_EQ(p->SessionID(), static_cast<DWORD>(i));
        m_Proxy->FreePacket(p);
    }
    EXPECT_FALSE(m_Peer.WaitEvent("ok").empty()) << "the flood went out whole";
    EXPECT_LE(ReadTollgroveStats().ReceiveHeldPeak, kBudget);
    EXPECT_EQ(g_Disconnects.load(), disconnects) << "held back, not cut off";
    ExpectRoundTrip(78);
}

TEST_F(GameServerLinkTest, AnExceptionOnTheReceiveThreadClosesTheLinkAsADisconnect)
{
    LogCapture log;
    PackRecorder_AddRecorder("GameServer", 1, true);
    Connect();
    int disconnects = g_Disconnects.load();
    TollgroveStats before = ReadTollgroveStats();
    {
        // Recording the next received packet throws on the receive thread.
        ThrowOnLine thrower("PackRecorder GameServer recv");
        ASSERT_TRUE(m_Peer.Run("packet session=1 kind=1 data=AB"));
        EXPECT_FALSE(log.WaitFor("GameServer link: the receive thread failed: out of memory, say; closing the "
                                 "connection")
                         .empty());
        EXPECT_TRUE(Eventually([&] { return g_Disconnects.load() == disconnects + 1; }));
        EXPECT_FALSE(m_Peer.WaitEvent("disconnected").empty());
    }
    PackRecorder_SetEnableAll(false);
    EXPECT_EQ(ReadTollgroveStats().LinkThreadFailures, before.LinkThreadFailures + 1);
    Connect();
    ExpectRoundTrip(79);
}

TEST_F(GameServerLinkTest, ADisconnectHandlerThatThrowsIsLoggedAndTheLinkGoesOn)
{
    LogCapture log;
    m_Process->SetDisconnectCallback(&OnDisconnectThrow);
    Connect();
    int disconnects = g_Disconnects.load();
    ASSERT_TRUE(m_Peer.Run("close"));
    EXPECT_FALSE(log.WaitFor("GameServer link: the disconnect handler failed: the handler failed").empty());
    EXPECT_EQ(g_Disconnects.load(), disconnects + 1);
    m_Process->SetDisconnectCallback(&OnDisconnect);
    Connect();
    ExpectRoundTrip(80);
}

TEST_F(GameServerLinkTest, TheLinkThreadsCarryTheCrashReportersStack)
{
    m_Process->SetDisconnectCallback(&OnDisconnectLookAround);
    Connect();
    ASSERT_TRUE(m_Peer.Run("close"));
    ASSERT_TRUE(Eventually([] { return g_HandlerThread.Seen.load(); }));
    EXPECT_STREQ(g_HandlerThread.Name, "GameServerRecv");
    EXPECT_FALSE(g_HandlerThread.AltStack.ss_flags & SS_DISABLE);
    EXPECT_EQ(g_HandlerThread.AltStack.ss_size, CrashReporter::kThreadStackSize)
        << "the stack overflow handler has its own room on the receive thread";
    m_Process->SetDisconnectCallback(&OnDisconnect);
}
} // namespace

namespace
{
TEST_F(GameServerLinkTest, ABatchGoesOutWholeAndInOrderWhenItsOuterEndComes)
{
    Connect();
    m_Proxy->BeginSendBatch();
    m_Proxy->BeginSendBatch();
    m_Proxy->SendData(0, 0, 1, 1, 1, "\x01\x02", 2);
    MMORPG::MMORPGPacket* out = m_Proxy->NewPacket();
    out->SetSessionID(2);
    out->SetIndexInGameServer(2);
    out->SetPackType(1);
    out->ReadData("\x03\x04", 2);
    m_Proxy->SendPacket(out);
    m_Proxy->SendRawData("\x05", 1);
    EXPECT_EQ(m_Process->GetSendPacketQueueCnt(), 3) << "a batch's frames count as queued";
    // Another thread's send is not held by this thread's batch: it overtakes it.
    std::thread([this] { m_Proxy->SendData(0, 0, 9, 9, 1, "\x09", 1); }).join();
    EXPECT_EQ(m_Peer.WaitEvent("packet")["session"], "9") << m_Peer.Transcript();
    m_Proxy->EndSendBatch();
    // The inner end hands nothing on: another thread's send still overtakes.
    std::thread([this] { m_Proxy->SendData(0, 0, 10, 9, 1, "\x0A", 1); }).join();
    EXPECT_EQ(m_Peer.WaitEvent("packet")["session"], "10") << m_Peer.Transcript();
    m_Proxy->EndSendBatch();

    auto f = m_Peer.WaitEvent("packet");
    EXPECT_EQ(f["session"], "1");
    EXPECT_EQ(f["data"], "0102");
    EXPECT_EQ(f["frame_len"], "12");
    f = m_Peer.WaitEvent("packet");
    EXPECT_EQ(f["session"], "2");
    EXPECT_EQ(f["data"], "0304");
    f = m_Peer.WaitEvent("raw");
    EXPECT_EQ(f["data"], "05");
    EXPECT_EQ(f["frame_len"], "2");
    // Unbatched again.
    ExpectRoundTrip(11);
}

TEST_F(GameServerLinkTest, ABatchKeepsEachPlayersOrderAcrossManyHandOns)
{
    Connect();
    // Enough bytes that the batch is handed on several times before its end.
    const int kPackets = 3000;
    const std::string data(200, '\x5A');
    m_Proxy->BeginSendBatch();
    for (int i = 0; i < kPackets; ++i)
    {
        std::string d = data;
        d[0] = static_cast<char>(i & 0xFF);
        d[1] = static_cast<char>(i >> 8);
        m_Proxy->SendData(0, 0, static_cast<DWORD>(i % 3), static_cast<WORD>(i % 3), 1, d.data(),
                          static_cast<int>(d.size()));
    }
    m_Proxy->EndSendBatch();
    int next[3] = {0, 1, 2};
    for (int i = 0; i < kPackets; ++i)
    {
        auto f = m_Peer.WaitEvent("packet");
        ASSERT_FALSE(f.empty()) << "packet " << i;
        const int who = std::stoi(f["session"]);
        ASSERT_TRUE(who >= 0 && who < 3);
        const std::string& hex = f["data"];
        const int n = std::stoi(hex.substr(2, 2), nullptr, 16) << 8 | std::stoi(hex.substr(0, 2), nullptr, 16);
        EXPECT_EQ(n, next[who]) << "player " << who;
        next[who] = n + 3;
    }
}

// A stop on another thread while a pass gathers its batch waits for the batch,
// which goes out before the connection closes.
TEST_F(GameServerLinkTest, AStopWaitsForTheBatchAnotherThreadIsGathering)
{
    Connect();
    std::atomic<bool> gathered{false};
    std::atomic<bool> stopping{false};
    std::thread pass([&] {
        m_Proxy->BeginSendBatch();
        m_Proxy->SendData(0, 0, 21, 1, 1, "\x21", 1);
        gathered = true;
        while (!stopping.load())
            std::this_thread::yield();
        // Give the stop time to reach its wait; without the wait the batch
        // would find the link closed.
        std::this_thread::sleep_for(50ms);
        m_Proxy->EndSendBatch();
    });
    while (!gathered.load())
        std::this_thread::yield();
    std::thread stop([&] {
        stopping = true;
        m_Process->Stop();
    });
    auto f = m_Peer.WaitEvent("packet");
    stop.join();
    pass.join();
    EXPECT_EQ(f["session"], "21") << m_Peer.Transcript();
    EXPECT_EQ(f["data"], "21");
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, m_Before.SendsRefused);
}

TEST_F(GameServerLinkTest, ABatchWithoutAConnectionIsRefusedAndCountedAtItsEnd)
{
    LogCapture log;
    m_Proxy->BeginSendBatch();
    m_Proxy->SendData(0, 0, 1, 1, 1, "\x01", 1);
    m_Proxy->SendRawData("\x02", 1);
    m_Proxy->EndSendBatch();
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, m_Before.SendsRefused + 2);
    EXPECT_EQ(m_Process->GetSendPacketQueueCnt(), 0);
}
} // namespace

namespace
{
// One record for many sessions: each session's frame, in their order, between
// what was sent before and after; inside a batch that is handed on twice in
// the middle of the record's frames, and outside a batch.
TEST_F(GameServerLinkTest, ARecordForManySessionsGoesOutAsEachSessionsFrameInOrder)
{
    Connect();
    struct Case
    {
        const char* Name;
        bool Batched;
        int Sessions;
        size_t DataBytes;
    };
    const Case cases[] = {
        // 3,000 frames of 214 bytes pass the batch's hand-on size twice.
        {"in a batch", true, 3000, 200},
        {"in a batch, frames of over 256 bytes", true, 1000, 300},
        {"outside a batch", false, 40, 200},
        {"no data", true, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::string data(c.DataBytes, '\x5A');
        if (!data.empty())
            data.back() = '\x01';
        std::vector<SessionAddress> to;
        for (int i = 0; i < c.Sessions; ++i)
            to.push_back({static_cast<DWORD>(0x01000000 + i), static_cast<WORD>(0xF000 + i)});
        if (c.Batched)
            m_Proxy->BeginSendBatch();
        m_Proxy->SendData(0, 0, 7, 7, 6, "\x01", 1);
        m_Proxy->SendDataToSessions(8, 9, 1, to.data(), c.Sessions, data.data(), static_cast<int>(data.size()));
        m_Proxy->SendData(0, 0, 7, 7, 6, "\x02", 1);
        if (c.Batched)
            m_Proxy->EndSendBatch();

        EXPECT_EQ(m_Peer.WaitEvent("packet")["data"], "01") << m_Peer.Transcript();
        const std::string hex = Hex(data);
        for (int i = 0; i < c.Sessions; ++i)
        {
            auto f = m_Peer.WaitEvent("packet");
            ASSERT_FALSE(f.empty()) << "frame " << i;
            EXPECT_EQ(f["frame_len"], std::to_string(10 + c.DataBytes));
            EXPECT_EQ(f["session"], std::to_string(0x01000000 + i));
            EXPECT_EQ(f["index"], std::to_string(0xF000 + i));
            EXPECT_EQ(f["kind"], "1");
            EXPECT_EQ(f["head7"], "9");
            EXPECT_EQ(f["head8"], "8");
            EXPECT_EQ(f["data"], hex);
        }
        EXPECT_EQ(m_Peer.WaitEvent("packet")["data"], "02");
    }
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, m_Before.SendsRefused);
}

// What is refused is refused for each session, as each session's own send
// would be: data without bytes (one line), no connection (in a batch, at its
// end), a record too long for a frame (a line each).
TEST_F(GameServerLinkTest, ARecordForManySessionsIsRefusedForEachSession)
{
    LogCapture log;
    const SessionAddress to[3] = {{1, 1}, {2, 2}, {3, 3}};
    int refused = m_Before.SendsRefused;

    m_Proxy->SendDataToSessions(0, 0, 1, to, 3, nullptr, 5);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, refused += 3);
    EXPECT_EQ(log.Count("IMapServerNetProxy::SendDataToSessions: refused a buffer of length 5 without data"), 1);

    m_Proxy->SendDataToSessions(0, 0, 1, to, 3, "x", 1);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, refused += 3);
    m_Proxy->BeginSendBatch();
    m_Proxy->SendDataToSessions(0, 0, 1, to, 3, "x", 1);
    EXPECT_EQ(m_Process->GetSendPacketQueueCnt(), 3) << "a batch's frames count as queued";
    m_Proxy->EndSendBatch();
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, refused += 3);
    EXPECT_EQ(m_Process->GetSendPacketQueueCnt(), 0);

    m_Proxy->SendDataToSessions(0, 0, 1, to, 0, "x", 1);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, refused);

    Connect();
    const std::string tooLong(tollgrove::kMaxPacketData + 1, 'L');
    m_Proxy->BeginSendBatch();
    m_Proxy->SendDataToSessions(0, 0, 1, to, 2, tooLong.data(), static_cast<int>(tooLong.size()));
    m_Proxy->SendDataToSessions(0, 0, 1, to + 2, 1, "ok", 2);
    m_Proxy->EndSendBatch();
    EXPECT_EQ(log.Count("a packet of 16777207 bytes is too long for a frame; not sent"), 2);
    EXPECT_EQ(ReadTollgroveStats().SendsRefused, refused += 2);
    auto f = m_Peer.WaitEvent("packet");
    EXPECT_EQ(f["session"], "3") << m_Peer.Transcript();
    EXPECT_EQ(f["data"], "6F6B");
}

// One record for many sessions as the GameServer reads it off the socket,
// byte by byte: for each session in turn, its frame (length, packet type, the
// session's address, kind, header bytes 7 and 8, the data). Runs of one, two,
// a few, many and more than a batch holds; data of no, a few and more bytes
// than the copied run of frames; in a batch and outside one.
TEST(GameServerLinkWireTest, ARecordForManySessionsIsEachSessionsFrameByteByByte)
{
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    IMapServerNetProxy* proxy = process->GetNetProxy();
    struct Case
    {
        int Sessions;
        size_t DataBytes;
        bool Batched;
    };
    const Case cases[] = {
        {1, 18, true},   {2, 18, true},     {3, 0, true},     {5, 1, true},   {129, 18, true},
        {300, 300, true}, {4100, 50, true}, {3, 5000, true}, {7, 18, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Sessions << " sessions, " << c.DataBytes << " bytes"
                                        << (c.Batched ? ", in a batch" : ""));
        std::string data;
        for (size_t i = 0; i < c.DataBytes; ++i)
            data.push_back(static_cast<char>(i * 7 + 1));
        std::vector<SessionAddress> to;
        for (int i = 0; i < c.Sessions; ++i)
            to.push_back({0xA1B2C300u + static_cast<DWORD>(i) * 0x01010101u, static_cast<WORD>(0x8001 + i * 0x0102)});
        if (c.Batched)
            proxy->BeginSendBatch();
        proxy->SendDataToSessions(0x88, 0x77, 1, to.data(), c.Sessions, data.data(), static_cast<int>(data.size()));
        if (c.Batched)
            proxy->EndSendBatch();
        for (int i = 0; i < c.Sessions; ++i)
        {
            const std::string expected = Bytes()
                                             .u32(static_cast<uint32_t>(1 + 9 + data.size()))
                                             .u8(0)
                                             .u32(to[size_t(i)].SessionID)
                                             .u16(to[size_t(i)].Index)
                                             .u8(1)
                                             .u8(0x77)
                                             .u8(0x88)
                                             .raw(data)
                                             .b;
            ASSERT_EQ(peer.ReadFrame(), expected) << "frame " << i;
        }
    }
    process->Stop();
}
} // namespace

namespace
{
// An fd closed at the end of a scope.
struct Fd
{
    explicit Fd(int fd) : Value(fd) {}
    ~Fd()
    {
        if (Value >= 0)
            close(Value);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Value;
};

// What the link's end stands on, on a loopback connection whose reader has
// stopped: a reset once nothing sent waits for its acknowledgement drops
// what the socket holds, while what the reader's kernel acknowledged stays
// there for the reader to take, then the reset. The sender's end (its FIN)
// is queued behind the bytes, as the link's is, and counts once among those
// not acknowledged.
TEST(LoopbackResetTest, TheReaderGetsWhatItAcknowledgedBeforeAResetAndNothingAfter)
{
    Fd listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int small = 64 * 1024;
    setsockopt(listener.Value, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(listener.Value, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener.Value, 1), 0);
    ASSERT_EQ(getsockname(listener.Value, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    Fd sender(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(connect(sender.Value, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    Fd reader(accept(listener.Value, nullptr, nullptr));
    ASSERT_GE(reader.Value, 0);

    // Bytes of a pattern until the socket has taken no more for 200 ms.
    std::string sent;
    for (;;)
    {
        std::string block(4096, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>((sent.size() + i) % 251);
        const ssize_t n = send(sender.Value, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
        {
            sent.append(block, 0, static_cast<size_t>(n));
            continue;
        }
        ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
        pollfd p{sender.Value, POLLOUT, 0};
        if (poll(&p, 1, 200) == 0)
            break;
    }
    ASSERT_EQ(shutdown(sender.Value, SHUT_WR), 0);
    int held = 0;
    int unsent = 0;
    ASSERT_TRUE(Eventually(
        [&] {
            return ioctl(sender.Value, SIOCOUTQ, &held) == 0 && ioctl(sender.Value, SIOCOUTQNSD, &unsent) == 0 &&
                   held == unsent;
        },
        5s))
        << held - unsent << " bytes sent and not acknowledged";
    ASSERT_GT(unsent, 1) << "bytes never sent are left behind the end";
    const size_t acknowledged = sent.size() - static_cast<size_t>(held - 1);
    const linger reset{1, 0};
    ASSERT_EQ(setsockopt(sender.Value, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    close(sender.Value);
    sender.Value = -1;

    std::string got;
    std::vector<char> buf(1 << 20);
    int end = 0;
    for (;;)
    {
        const ssize_t n = recv(reader.Value, buf.data(), buf.size(), 0);
        if (n <= 0)
        {
            end = n < 0 ? errno : 0;
            break;
        }
        got.append(buf.data(), static_cast<size_t>(n));
    }
    EXPECT_EQ(end, ECONNRESET) << "the reset comes after the bytes";
    EXPECT_EQ(got.size(), acknowledged) << "of " << sent.size() << " bytes sent";
    EXPECT_EQ(FirstDifference(got, sent.substr(0, got.size())), "");
}
} // namespace
