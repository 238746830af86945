// The map while the GameServer has not yet taken the crash data of the last
// run: it is not prepared. A login is refused with disServerNotPrepared, a
// change of map is answered cmeServerNotPrepared, the scripts' ready report
// and their mark of the map initialised wait, and the state stays that of a
// registered map; once the last packet has reached the GameServer's end the
// map reports itself prepared and running, and takes players. Every record
// is written out here byte by byte.
#include <gtest/gtest.h>

#include "DataSaveWorld.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "GameLogic/ChangeMapPackets.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/PlayerLoginPacket.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"
#include "tests/common/Unchangeable.h"
#include "tests/foundation/FakeClock.h"

namespace
{
constexpr DWORD kSession = 0x5A17;
constexpr DWORD kIndex = 3;
constexpr int kPlayerID = 4242;
constexpr WORD kNoPlayer = 0xFFFF;

// The state packet of map 101 and the prepared record of a normal map.
std::string State(BYTE state)
{
    return Bytes().u8(8).u8(7).u8(0).u32(101).u8(state);
}
std::string Prepared()
{
    return Bytes().u8(2).u32(101).text("", 5).u8(0).text("", 12);
}

class CrashDataWait : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        MakeView();
        // The GameServer has acknowledged the registration.
        Manager()->SetServerState(mssIniting);
        Manager()->SetRegisteredAtGameServer(true);
        // A saved player as the database side keeps him.
        Player* p = Join(kPlayerID);
        m_Body = p->GetPackData();
        m_Account = p->GetAccountData().GetBuffer();
        Manager()->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex());
        Sent.clear();
        m_Log.Clear();
    }

    MapServerLoginControler* Registration() { return m_Controls.GetMapServerLoginControler(); }

    // A packet of the GameServer's for the map (this test's, unless another
    // is named), handed to its handler as the link hands it over.
    void Deliver(void (*handle)(GameWorldManager*, const MMORPG::MMORPGPacket&), BYTE kind, DWORD session, WORD index,
                 const std::string& data, GameWorldManager* map = nullptr)
    {
        MMORPG::MMORPGPacket packet;
        packet.SetSessionID(session);
        packet.SetIndexInGameServer(index);
        packet.SetPackType(kind);
        packet.ReadData(data.data(), int(data.size()));
        handle(map ? map : Manager(), packet);
    }
    // The login of the saved player (kind 4): index, session, address, the
    // login buffer (CRC-32 of the body, 0, the body), the account record.
    void LogIn(GameWorldManager* map = nullptr)
    {
        const DWORD crc = static_cast<DWORD>(
            crc32(0, reinterpret_cast<const Bytef*>(m_Body.data()), static_cast<uInt>(m_Body.size())));
        const std::string buff = Bytes().u32(crc).u8(0).raw(m_Body);
        const std::string data = Bytes()
                                     .u32(kIndex)
                                     .u32(kSession)
                                     .text("127.0.0.1", 16)
                                     .u32(DWORD(buff.size()))
                                     .raw(buff)
                                     .u16(WORD(m_Account.size()))
                                     .raw(m_Account)
                                     .u32(0);
        Deliver(&PlayerLoginPacket::OnLogin, 4, kSession, WORD(kIndex), data, map);
    }
    // A change-of-map ask for the saved player (type 7): to map 101 at
    // (10, 12), change type 1, copy 0, country 2, no team, no family.
    void AskToComeIn()
    {
        const std::string data = Bytes().u8(7).u32(kPlayerID).u32(101).u32(10).u32(12).u8(1).u8(0).u8(2).u32(0).u8(0)
                                     .u32(0).u16(0);
        Deliver(&ChangeMapPackets::OnChangeMapAsk, 2, 0, kNoPlayer, data);
    }
    // The saved player's remap into copy 0 of map 101 (type 8): nothing
    // carried besides his data.
    void Remap()
    {
        const DWORD crc = static_cast<DWORD>(
            crc32(0, reinterpret_cast<const Bytef*>(m_Body.data()), static_cast<uInt>(m_Body.size())));
        Bytes b;
        b.u8(8).u32(kPlayerID).u32(kSession).u32(kIndex).u16(101).u16(10).u16(12).u16(0).u16(101).u32(101).u16(0)
            .u16(10).u16(12).u16(1).u32(DWORD(m_Body.size())).raw(m_Body).u16(WORD(m_Account.size())).raw(m_Account)
            .u8(0).u8(0).u8(0).u8(0).u8(0).u32(crc).u8(0).u8(0).u8(0).u32(0);
        Deliver(&ChangeMapPackets::OnPlayerRemap, 2, kSession, WORD(kIndex), b);
    }
    bool PlayerIsIn() { return Manager()->GetPlayerManager()->FindPlayerByID(kPlayerID) != nullptr; }

    // What reaches the GameServer while the passes run, up to the state
    // packet of a running map or 20 s.
    std::vector<std::string> FramesUntilRunning()
    {
        std::vector<std::string> frames;
        const std::string running = RelayFrame(State(mssRunning));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end && (frames.empty() || frames.back() != running))
        {
            m_Save->OnProcess(SysClock::GetTick());
            std::string frame = m_Peer.ReadFrame(5);
            if (!frame.empty())
                frames.push_back(std::move(frame));
        }
        return frames;
    }

    std::string m_Body;
    std::string m_Account;
};

// 100 players of some 100 KB: three packets of 41, 41 and 18.
std::vector<std::string> ManyEntries()
{
    std::vector<std::string> entries;
    for (uint32_t i = 0; i < 100; ++i)
        entries.push_back(Entry(30000 + i, 100000 - 846 - 8));
    return entries;
}
} // namespace

// The crash data in one packet, and in three (100 players of some 100 KB:
// 41, 41 and 18 a packet).
struct Sending
{
    const char* what;
    std::vector<std::vector<std::string>> packets; // the entries of each packet
};

std::vector<Sending> Sendings()
{
    const std::vector<std::string> many = ManyEntries();
    return {
        {"OnePacket", {{Entry(31000, 10), Entry(31001, 20)}}},
        {"ThreePackets",
         {{many.begin(), many.begin() + 41}, {many.begin() + 41, many.begin() + 82}, {many.begin() + 82, many.end()}}},
    };
}

class CrashDataWaitSending : public CrashDataWait, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CrashDataWaitSending, NoPlayerComesInBeforeTheGameServerHasEveryPacket)
{
    const Sending c = Sendings()[GetParam()];
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : c.packets)
        all.insert(all.end(), part.begin(), part.end());
    m_Dir.Write("Map_1", Deflate(Backup(0xFFC4, all)));
    m_Save->RestoreStreamData();

    // Meanwhile the scripts mark the map initialised and report it ready,
    // the player logs in, asks to come by a change of map, and comes by one.
    Manager()->SetInitOK(true);
    Registration()->SetMapServerPrepared();
    LogIn();
    AskToComeIn();
    Remap();
    EXPECT_FALSE(PlayerIsIn());
    EXPECT_EQ(Manager()->GetServerState(), mssIniting) << "the map does not report itself running";
    EXPECT_EQ(SessionSent, (std::vector<SessionPacket>{{kSession, int32_t(kIndex), Bytes().u8(1).u8(4).b, 3}}))
        << "the login is refused as by a map not prepared (disServerNotPrepared)";
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(Manager()->GetBMChangeMapAskCount(), 0) << "the scripts never see the ask";
    const std::string says =
        c.packets.size() == 1
            ? "DataSaveControler::RestoreStreamData sends the crash data of 2 players in one packet; the map waits "
              "for the GameServer to take it before it takes players"
            : "DataSaveControler::RestoreStreamData sends the crash data of 100 players in 3 packets, each once the "
              "one before has reached the GameServer; the map waits for the GameServer to take them all before it "
              "takes players";
    EXPECT_EQ(m_Log.Count(says, lsInfo), 1);

    // The GameServer's end reads: the crash data, the answer to the ask
    // (cmeServerNotPrepared), the rest of the crash data, then the map
    // reports itself prepared and running.
    std::vector<std::string> expected = {CrashFrame(CrashData(Backup(0xFFC4, c.packets[0]))),
                                         CrashFrame(Bytes().u8(13).u32(kPlayerID).u8(1).u8(0).b)};
    for (size_t k = 1; k < c.packets.size(); ++k)
        expected.push_back(CrashFrame(CrashData(Backup(0xFFC4, c.packets[k]))));
    expected.push_back(RawFrame(Prepared()));
    expected.push_back(RelayFrame(State(mssRunning)));
    const std::vector<std::string> frames = FramesUntilRunning();
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t k = 0; k < frames.size(); ++k)
        EXPECT_TRUE(frames[k] == expected[k]) << "frame " << k << " of " << frames.size();
    EXPECT_EQ(Manager()->GetServerState(), mssRunning);
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: the GameServer has the crash data of " +
                              std::to_string(all.size()) + " players; the map takes players",
                          lsInfo),
              1);

    // Now the player comes in.
    LogIn();
    EXPECT_TRUE(PlayerIsIn());
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].Destination, 4) << "the login's answer";
    Registration()->SetMapServerPrepared();
    ExpectNothingMore("the map reports itself prepared once");
}

INSTANTIATE_TEST_SUITE_P(CrashData, CrashDataWaitSending, ::testing::Values(size_t(0), size_t(1)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return Sendings()[info.param].what; });

// A map whose backup holds no player waits for nothing: it reports itself
// prepared and running as the scripts say, and takes players at once.
TEST_F(CrashDataWait, AMapWithoutCrashDataWaitsForNothing)
{
    m_Dir.Write("Map_1", Deflate(Backup(0xFFC4, {})));
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(Backup(0xFFC4, {}))));
    Manager()->SetInitOK(true);
    EXPECT_EQ(Manager()->GetServerState(), mssRunning);
    Registration()->SetMapServerPrepared();
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Prepared()));
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(State(mssRunning)));
    LogIn();
    EXPECT_TRUE(PlayerIsIn());
    EXPECT_TRUE(SessionSent.empty());
}

// While the map waits, the log says so when the wait begins, and again every
// 30 s while it lasts, not at every pass.
TEST_F(CrashDataWait, TheLogSaysTheMapWaitsNowAndThen)
{
    std::vector<std::string> entries;
    for (uint32_t i = 0; i < 3; ++i)
        entries.push_back(Entry(31000 + i, 1000000));
    m_Dir.Write("Map_1", Deflate(Backup(0xFFC4, entries)));
    std::optional<FakeClock> clock;
    clock.emplace();
    const DWORD begun = 1000000;
    clock->SetTick(begun);
    m_Save->RestoreStreamData();
    // The peer takes nothing: what its socket holds is far less than 3 MB.
    const std::string still = "DataSaveControler: the map still waits for the GameServer to take the crash data of the "
                              "last run (packet 1 of 1 on its way); it takes no player meanwhile";
    struct Step
    {
        DWORD at; // ms after the wait began
        int said; // reminders so far
    };
    const Step steps[] = {{0, 0}, {1000, 0}, {29999, 0}, {30000, 1}, {45000, 1}, {59999, 1}, {60000, 2}};
    for (const Step& step : steps)
    {
        clock->SetTick(begun + step.at);
        for (int pass = 0; pass < 3; ++pass)
            m_Save->OnProcess(begun + step.at);
        EXPECT_EQ(m_Log.Count(still, lsWarning), step.said) << step.at << " ms";
    }
    EXPECT_EQ(m_Log.Count("in one packet; the map waits for the GameServer to take it before it takes players"), 1);
    clock.reset();
    EXPECT_TRUE(m_Peer.ReadFrame() == CrashFrame(CrashData(Backup(0xFFC4, entries))));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
    {
        m_Save->OnProcess(SysClock::GetTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: the GameServer has the crash data of 3 players; the "
                          "map takes players"),
              1);
}

// The maps of a process started with "ALL" share its link to the GameServer,
// and a login goes to whichever of them reads it first: while the crash data
// of one map are on their way, no map of the process takes a player or
// reports itself running, and each takes players once they have all reached
// the GameServer's end.
TEST_F(CrashDataWait, NoMapOfTheProcessTakesAPlayerWhileOneOfThemWaits)
{
    // A second map of the process, with its own saving and no backup.
    auto second = std::make_unique<GameWorldManager>();
    GetGameWorldUniverse()->SetCurGameWorldManager(second.get());
    auto secondSave = std::make_unique<DataSaveControler>();
    GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
    second->SetServerState(mssIniting);
    second->SetRegisteredAtGameServer(true);
    auto passOfTheSecond = [&] {
        GetGameWorldUniverse()->SetCurGameWorldManager(second.get());
        secondSave->OnProcess(SysClock::GetTick());
        GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
    };

    // This map's crash data: far more than the peer's socket takes while it
    // reads nothing.
    std::vector<std::string> entries;
    for (uint32_t i = 0; i < 3; ++i)
        entries.push_back(Entry(31000 + i, 1000000));
    m_Dir.Write("Map_1", Deflate(Backup(0xFFC4, entries)));
    m_Save->RestoreStreamData();

    // Meanwhile the second map's scripts mark it initialised, and the player
    // logs in there.
    GetGameWorldUniverse()->SetCurGameWorldManager(second.get());
    second->SetInitOK(true);
    GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
    passOfTheSecond();
    LogIn(second.get());
    EXPECT_TRUE(second->GetCrashDataPending());
    EXPECT_EQ(second->GetServerState(), mssIniting) << "the second map does not report itself running";
    EXPECT_EQ(second->GetPlayerManager()->FindPlayerByID(kPlayerID), nullptr);
    EXPECT_EQ(SessionSent, (std::vector<SessionPacket>{{kSession, int32_t(kIndex), Bytes().u8(1).u8(4).b, 3}}))
        << "the login is refused as by a map not prepared (disServerNotPrepared)";

    // The GameServer's end reads: this map takes players once its crash data
    // have all arrived, and the second map with its next pass.
    EXPECT_TRUE(m_Peer.ReadFrame() == CrashFrame(CrashData(Backup(0xFFC4, entries))));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
    {
        m_Save->OnProcess(SysClock::GetTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(Manager()->GetCrashDataPending());
    passOfTheSecond();
    EXPECT_FALSE(second->GetCrashDataPending());
    EXPECT_EQ(second->GetServerState(), mssRunning);
    EXPECT_EQ(m_Log.Count("DataSaveControler: the crash data of every map of this process have reached the "
                          "GameServer; the map takes players",
                          lsInfo),
              1);
    secondSave.reset();
    second.reset();
}

// Once the crash data have reached the GameServer, the map opens only where
// this run can write its backups. A backup folder made unchangeable while
// they were on their way lets the file be emptied in place, but no backup of
// the run could be written: the map stays closed, with one line saying why.
// A file that can no longer be emptied keeps it closed the same way. A login
// refused then names the file and the reason: the GameServer has the crash
// data, and waiting would never open the map.
struct KeptClosed
{
    const char* what;
    bool lockFile; // the file is made unchangeable too
};
const KeptClosed kKeptClosed[] = {
    {"TheFolderUnchangeable", false},
    {"TheFileAndItsFolderUnchangeable", true},
};

class CrashDataWaitKeptClosed : public CrashDataWait, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(CrashDataWaitKeptClosed, TheMapStaysClosedAndARefusedLoginNamesTheFile)
{
    const KeptClosed& c = kKeptClosed[GetParam()];
    const std::string file = m_Dir.Path() + "Map_1";
    const std::string two = Backup(0xFFC4, {Entry(31200, 10), Entry(31201, 20)});
    m_Dir.Write("Map_1", Deflate(two));
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
    std::optional<Unchangeable> locked;
    if (c.lockFile)
        locked.emplace(file);
    Unchangeable folder(m_Dir.Path());
    // Only the file system's flag keeps root from making a file.
    if (!folder.Made() || (locked && !locked->Made()) || geteuid() != 0)
        GTEST_SKIP() << "this process can make no file unchangeable here";
    Manager()->SetInitOK(true);
    Registration()->SetMapServerPrepared();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
    {
        m_Save->OnProcess(SysClock::GetTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(m_Save->GetRestoreDone());
    for (int pass = 0; pass < 3; ++pass)
        m_Save->OnProcess(SysClock::GetTick());
    EXPECT_TRUE(Manager()->GetCrashDataPending()) << "the map takes no player";
    EXPECT_EQ(Manager()->GetServerState(), mssIniting) << "nor reports itself running";
    EXPECT_EQ(m_Log.Count("the map takes players"), 0);
    const std::string closed =
        c.lockFile ? "DataSaveControler::RestoreStreamData: " + file + " can be neither emptied nor set aside now"
                   : "DataSaveControler::RestoreStreamData: the GameServer has the crash data of 2 players, but this "
                     "run can no longer write its backups: each writes " + file + "_Temp and renames it over " +
                         file + ", and here that fails (create " + file + "_Temp: ";
    EXPECT_EQ(m_Log.Count(closed, lsError), 1);
    EXPECT_EQ(m_Log.Count("the map takes no player", lsError), 1) << "one line says why";
    if (!c.lockFile)
    {
        EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData emptied " + file + " in place", lsInfo), 1)
            << "the crash data are not sent again";
    }

    LogIn();
    EXPECT_FALSE(PlayerIsIn());
    EXPECT_EQ(SessionSent, (std::vector<SessionPacket>{{kSession, int32_t(kIndex), Bytes().u8(1).u8(4).b, 3}}))
        << "the login is refused as by a map not prepared (disServerNotPrepared)";
    const std::string why = c.lockFile ? file + " can be neither emptied nor set aside"
                                       : "this run can write no backup to " + file + " (create " + file + "_Temp: ";
    EXPECT_EQ(m_Log.Count("PlayerLoginPacket::OnLogin index = " + std::to_string(kIndex) + ", id = " +
                              std::to_string(kSession) + ": the map is kept closed, since " + why,
                          lsWarning),
              1);
    // A change of map is refused with the same reason.
    AskToComeIn();
    Remap();
    EXPECT_FALSE(PlayerIsIn());
    EXPECT_EQ(Manager()->GetBMChangeMapAskCount(), 0);
    EXPECT_EQ(m_Log.Count("Change Map Ask PlayerID = " + std::to_string(kPlayerID) +
                              ": the map is kept closed, since " + why,
                          lsWarning),
              1);
    EXPECT_EQ(m_Log.Count("CGameLogic::ProcessSpecialPacket playerID = " + std::to_string(kPlayerID) +
                              ": the map is kept closed, since " + why,
                          lsError),
              1);
    EXPECT_EQ(m_Log.Count("waits for the GameServer to take the crash data of the last run and is not prepared"), 0);
}

INSTANTIATE_TEST_SUITE_P(CrashData, CrashDataWaitKeptClosed, ::testing::Values(size_t(0), size_t(1)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return kKeptClosed[info.param].what; });

// The log says that the map takes players once its crash data have arrived
// only where that is true: a map whose registration the GameServer has not
// acknowledged gets none.
TEST_F(CrashDataWait, TheLogSaysTheMapTakesPlayersOnlyOnceItIsRegistered)
{
    const std::string two = Backup(0xFFC4, {Entry(31000, 10), Entry(31001, 20)});
    for (const bool registered : {false, true})
    {
        SCOPED_TRACE(registered ? "registered" : "never registered");
        Manager()->SetRegisteredAtGameServer(registered);
        Manager()->SetServerState(registered ? mssIniting : mssConnecting);
        m_Dir.Write("Map_1", Deflate(two));
        m_Log.Clear();
        m_Save->RestoreStreamData();
        EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
        {
            m_Save->OnProcess(SysClock::GetTick());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(m_Save->GetRestoreDone());
        const std::string arrived =
            "DataSaveControler::RestoreStreamData: the GameServer has the crash data of 2 players";
        EXPECT_EQ(m_Log.Count(arrived, lsInfo), 1);
        EXPECT_EQ(m_Log.Count(arrived + "; the map takes players", lsInfo), registered ? 1 : 0);
    }
}

// With ALL, every map that its backup file keeps closed names its own file
// when it refuses a player, whichever of them was closed first, and the
// refusal reads as one sentence.
TEST_F(CrashDataWait, EachMapKeptClosedNamesItsOwnFile)
{
    Manager()->SetRegisteredAtGameServer(true);
    // A second map of the process, with its own block and backup file.
    const std::string secondName = UniqueBlockName("SaveMap");
    ForeignBlock secondBlock(MapServerData::BlockName(secondName, 0), 2196);
    auto second = std::make_unique<GameWorldManager>();
    second->SetMapName(secondName);
    second->SetServerState(mssIniting);
    second->SetRegisteredAtGameServer(true);
    GetGameWorldUniverse()->SetCurGameWorldManager(second.get());
    second->CreateMapServerData();
    auto secondSave = std::make_unique<DataSaveControler>();
    ASSERT_TRUE(secondSave->SetBackupFile(m_Dir.Path(), "Map_2"));
    GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
    auto onSecond = [&](const std::function<void()>& run) {
        GetGameWorldUniverse()->SetCurGameWorldManager(second.get());
        run();
        GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
    };

    const std::string one = Backup(0xFFC4, {Entry(31200, 10)});
    const std::string two = Backup(0xFFC4, {Entry(31201, 20)});
    m_Dir.Write("Map_1", Deflate(one));
    m_Dir.Write("Map_2", Deflate(two));
    m_Save->RestoreStreamData();
    onSecond([&] { secondSave->RestoreStreamData(); });
    {
        // Neither file can be emptied or set aside once the crash data have
        // arrived: both maps stay closed, the first map's first.
        Unchangeable firstFile(m_Dir.Path() + "Map_1");
        Unchangeable secondFile(m_Dir.Path() + "Map_2");
        Unchangeable folder(m_Dir.Path());
        if (!folder.Made() || !firstFile.Made() || !secondFile.Made() || geteuid() != 0)
            GTEST_SKIP() << "this process can make no file unchangeable here";
        EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(one)));
        EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
        {
            m_Save->OnProcess(SysClock::GetTick());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        while (!secondSave->GetRestoreDone() && std::chrono::steady_clock::now() < end)
        {
            onSecond([&] { secondSave->OnProcess(SysClock::GetTick()); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(m_Save->GetRestoreDone() && secondSave->GetRestoreDone());
    }
    EXPECT_TRUE(Manager()->GetCrashDataPending());
    EXPECT_TRUE(second->GetCrashDataPending());
    for (GameWorldManager* map : {second.get(), Manager()})
    {
        const std::string file = m_Dir.Path() + (map == Manager() ? "Map_1" : "Map_2");
        m_Log.Clear();
        LogIn(map);
        EXPECT_EQ(m_Log.Count("PlayerLoginPacket::OnLogin index = " + std::to_string(kIndex) + ", id = " +
                                  std::to_string(kSession) + ": the map is kept closed, since " + file +
                                  " can be neither emptied nor set aside, and is not prepared; the login is refused",
                              lsWarning),
                  1)
            << file << ": " << ::testing::PrintToString(m_Log.Texts(lsWarning));
    }
    secondSave.reset();
    second.reset();
}

// The backup folder's disk fills while the crash data are on their way: the
// map stays closed, and the line says that the disk is full, not that the
// folder should be made writable.
TEST_F(CrashDataWait, AFullDiskAtTheEndOfTheWaitIsSaidToBeFull)
{
    // A small file system of its own over the backup folder.
    struct Mount
    {
        std::string At;
        bool Made;
        explicit Mount(std::string at) : At(std::move(at))
        {
            Made = mount("tmpfs", At.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
        }
        ~Mount()
        {
            if (Made)
                umount2(At.c_str(), MNT_DETACH);
        }
    } disk(m_Dir.Path());
    if (!disk.Made)
        GTEST_SKIP() << "this process can mount no file system here";
    Manager()->SetRegisteredAtGameServer(true);
    const std::string file = m_Dir.Path() + "Map_1";
    const std::string two = Backup(0xFFC4, {Entry(31200, 10), Entry(31201, 20)});
    m_Dir.Write("Map_1", Deflate(two));
    m_Save->RestoreStreamData();
    // Every page of the disk taken.
    {
        const int fd = open((m_Dir.Path() + "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, 'f');
        while (write(fd, chunk.data(), chunk.size()) > 0)
        {
        }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
    {
        m_Save->OnProcess(SysClock::GetTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(m_Save->GetRestoreDone());
    EXPECT_TRUE(Manager()->GetCrashDataPending()) << "the map takes no player";
    const std::vector<std::string> lines =
        m_Log.Lines("DataSaveControler::RestoreStreamData: the GameServer has the crash data of 2 players, but this "
                    "run can no longer write its backups: each writes " + file + "_Temp and renames it over " + file +
                    ", and here that fails (");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(m_Log.Texts(lsError));
    const std::string full = std::string(": ") + std::strerror(ENOSPC) +
                             "): the map takes no player. Free space on the disk that holds the backup folder (it is "
                             "full) and start the server again";
    EXPECT_NE(lines[0].find(full), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("chattr"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("chmod"), std::string::npos) << lines[0];
    // What was taken of the disk is given back before the folder goes.
    std::remove((m_Dir.Path() + "filler").c_str());
}
