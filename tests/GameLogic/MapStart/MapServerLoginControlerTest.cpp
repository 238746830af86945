// The registration of the map at the GameServer: the records as the peer
// receives them, written out here byte by byte, and the load states that the
// registration marks in the block shared by the machine's map servers.
#include <gtest/gtest.h>

#include <vector>

#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "MapStartWorld.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"
#include "tests/common/LogCapture.h"

// Checks how a map server signs on at the GameServer, by driving the login controler and reading
// what reaches a peer socket. A pass or a direct call sends records, the peer reads them back in
// order, and the shared block, the manager's flags and the log show the rest. Frames must be read
// in the order they were sent, since the closing check sends a heartbeat and takes the next frame
// for it. The data root is registered here, at static initialisation, so that it is in place
// before the tests run; gtest owns the object.
const auto* const g_OwnDataRoot = ::testing::AddGlobalTestEnvironment(new OwnDataRoot);

namespace
{
// The registration of the sample map 101 (data map 101, copy 0 on line 1).
std::string Registration(BYTE dataRequested)
{
    // Only the data flag varies: 1 when this server is to load the shared data, 0 when another
    // server has already asked for them.
    return Bytes().u8(1).u32(101).u32(101).text("", 10).u16(1).u8(dataRequested).u8(1);
}

// Eight bytes in all, 1 + 1 + 1 + 4 + 1, so the relay frame around them announces a length of 10 +
// 8 = 18.
std::string State(BYTE state)
{
    return Bytes().u8(8).u8(7).u8(0).u32(101).u8(state);
}

// The prepared record of map 101 with the dungeon type of the current copy.
std::string Prepared(BYTE fbType)
{
    return Bytes().u8(2).u32(101).text("", 5).u8(fbType).text("", 12);
}

// Each test gets its own controler, so the sent and acknowledged marks start unset. Tests that
// need a second server build another controler locally; it shares the manager and the shared block
// with this one.
class MapServerLogin : public MapStartWorld
{
protected:
    void SetUp() override
    {
        MapStartWorld::SetUp();
        m_Log.Clear(); // what the link said while it came up
    }

    MapServerLoginControler m_Login;
    LogCapture m_Log;
};
} // namespace

TEST_F(MapServerLogin, TheFirstPassRegistersOnceAndAsksForTheDataNobodyLoaded)
{
    int restores = 0;
    // Counts the calls, so that two passes with one restore show that the restore hangs on the
    // registration and not on the pass.
    m_Login.SetRestoreStreamData([&] { ++restores; });
    // The precondition of the whole test: a state of none is what makes the first server ask for
    // the data and send the flag as 1.
    ASSERT_EQ(Share()->GetGameDataInitState(), sdlNone);
    const DWORD now = SysClock::GetTick();
    m_Login.OnProcess(now);
    m_Login.OnProcess(now + 10);
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Registration(1)));
    ExpectNothingMore("a later pass registers no more");
    EXPECT_EQ(restores, 1) << "the backup restore follows the registration";
    EXPECT_TRUE(m_Login.GetRegisterSent());
    EXPECT_FALSE(m_Login.IsRegistered()) << "nothing is acknowledged yet";
    EXPECT_TRUE(Manager()->GetNeedDataLoad());
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlLoading);
    EXPECT_EQ(Share()->GetPyShareDataInitState(), sdlLoading);
    EXPECT_EQ(m_Log.Texts(lsInfo), (std::vector<std::string>{"地图Server注册自己, id = 101", "Requesting data, id = 101"}));

    // A second map server of the machine finds the data requested already.
    GameWorldManager* manager = Manager();
    // The first registration left this flag set in the common manager. It is cleared so that the
    // check below shows that the second controler does not set it again.
    manager->SetNeedDataLoad(false);
    MapServerLoginControler second;
    second.RegisterMapServer();
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Registration(0)));
    EXPECT_FALSE(manager->GetNeedDataLoad());
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlLoading);
}

TEST_F(MapServerLogin, AMapTheListLacksIsAConfigurationErrorAndNeverRegisters)
{
    // The sample list holds maps 101 and 201, so the lookup of 987 fails.
    Manager()->SetMapID(987);
    m_Login.OnProcess(SysClock::GetTick());
    m_Login.OnProcess(SysClock::GetTick());
    // Two passes, one line: a failed lookup is not repeated with each pass, which would otherwise
    // fill the log.
    EXPECT_EQ(m_Log.Count("MapServerLoginControler::RegisterMapServer mapid = 987 not found!", lsConfigError), 1);
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlNone) << "no data are asked for";
    ExpectNothingMore("no registration record");
}

TEST_F(MapServerLogin, TheAcknowledgementMovesOnlyAConnectedServerOn)
{
    struct Case
    {
        int32_t before;
        int32_t after;
        bool stateSent;
    };
    // The acknowledgement moves a connecting server to initialising and reports the new state. A
    // server that runs already, or has no state, keeps it and sends nothing, so a repeated
    // acknowledgement cannot throw a running map back.
    const Case cases[] = {{mssConnecting, mssIniting, true}, {mssRunning, mssRunning, false}, {mssNone, mssNone, false}};
    for (const Case& c : cases)
    {
        MapServerLoginControler login;
        Manager()->SetServerState(c.before);
        login.OnRegistered();
        EXPECT_EQ(Manager()->GetServerState(), c.after) << c.before;
        EXPECT_TRUE(login.IsRegistered());
        EXPECT_TRUE(Manager()->GetRegisteredAtGameServer());
        if (c.stateSent)
        {
            // The frame has to be taken off the link here, or the heartbeat check below would read
            // it in place of its own.
            EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(State(static_cast<BYTE>(c.after)))) << c.before;
        }
        ExpectNothingMore("one state packet at most");
        login.OnReset();
        EXPECT_FALSE(login.IsRegistered()) << "a reset forgets the acknowledgement";
    }
}

// A server that stops in order before the shared game data it asked for
// arrived releases them, as a start that ends before asking leaves them: the
// next map server of the data root to register asks for them itself.
TEST_F(MapServerLogin, AStopBeforeTheDataArrivedReleasesWhatItAskedFor)
{
    struct Case
    {
        const char* What;
        bool AskedByAnother;   // loading already when this server registers
        int GameData, PyData;  // what arrived before the stop
        int GameAfter, PyAfter;
        bool Released;
    };
    // Release needs two things: this server asked, and at least one of the two states is not
    // loaded yet. Both states then go back to none together, as in the second row, where the
    // system data that had arrived are given up as well. Where another server asked, its loading
    // states stay untouched.
    const Case cases[] = {
        {"nothing arrived", false, sdlLoading, sdlLoading, sdlNone, sdlNone, true},
        {"the system data arrived, the script data not", false, sdlLoaded, sdlLoading, sdlNone, sdlNone, true},
        {"both arrived", false, sdlLoaded, sdlLoaded, sdlLoaded, sdlLoaded, false},
        {"another server asked for them", true, sdlLoading, sdlLoading, sdlLoading, sdlLoading, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        // Each row starts from states of none; otherwise the loaded states of one row would keep
        // the next from asking.
        ForgetSharedLoads();
        Manager()->SetNeedDataLoad(false);
        if (c.AskedByAnother)
        {
            // Set before the registration, because the controler decides while registering whether
            // it is the one that asks.
            Share()->SetGameDataInitState(sdlLoading);
            Share()->SetPyShareDataInitState(sdlLoading);
        }
        m_Log.Clear();
        {
            MapServerLoginControler login;
            login.RegisterMapServer();
            EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Registration(c.AskedByAnother ? 0 : 1)));
            // Written after the registration, which has itself set both states to loading; these
            // values stand for what arrived in the meantime.
            Share()->SetGameDataInitState(c.GameData);
            Share()->SetPyShareDataInitState(c.PyData);
            login.OnReset();
        }
        EXPECT_EQ(Share()->GetGameDataInitState(), c.GameAfter);
        EXPECT_EQ(Share()->GetPyShareDataInitState(), c.PyAfter);
        EXPECT_EQ(m_Log.Count("MapServerLoginControler: map 101 stops before the shared game data it asked for "
                              "arrived; they are marked unasked for, and the next map server of the data root to "
                              "register asks for them",
                              lsWarning),
                  c.Released ? 1 : 0);
        if (!c.Released)
            continue;
        // The next server to register asks for them.
        Manager()->SetNeedDataLoad(false);
        // With both states back at none, a new controler goes the way of a first server: it sends
        // the flag as 1 and sets the manager's flag, which was cleared just above.
        MapServerLoginControler next;
        next.RegisterMapServer();
        EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Registration(1)));
        EXPECT_TRUE(Manager()->GetNeedDataLoad());
    }
    ExpectNothingMore("nothing else goes to the GameServer");
}

TEST_F(MapServerLogin, TheStateGoesOutEveryNinetySeconds)
{
    m_Login.RegisterMapServer();
    // Takes the registration off the link, so that the next frame read can be the state packet.
    ASSERT_EQ(m_Peer.ReadFrame(), RawFrame(Registration(1)));
    Manager()->SetServerState(mssRunning);
    // The interval is measured from the timer's own last time, not from the clock, so the test
    // needs no waiting and the limit can be hit to the millisecond.
    const DWORD start = m_Login.GetTickManager().GetTick(1)->GetLast();
    m_Login.OnProcess(start + 90000);
    ExpectNothingMore("not before 90 s have passed");
    // The comparison is strict: a difference of 90000 sends nothing, 90001 sends. The sending
    // moves the base on, so the pass one millisecond later is quiet again.
    m_Login.OnProcess(start + 90001);
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(State(mssRunning)));
    m_Login.OnProcess(start + 90002);
    ExpectNothingMore("the next one 90 s later");
}

TEST_F(MapServerLogin, PreparedOnceWithTheDefaultMapsOnTheServerThatAskedForTheData)
{
    // Set by hand, because this test does not register; the flag decides whether the default maps
    // go out ahead of the prepared record.
    Manager()->SetNeedDataLoad(true);
    Manager()->SetServerState(mssRunning);
    Manager()->SetCurGameWorldIndex(1);
    m_Login.SetMapServerPrepared();
    m_Login.SetMapServerPrepared();
    // The sample list: map 101 (a normal map, 2 copies), map 201 (a dungeon
    // of type 1, 4 copies, 4 dungeon copies).
    const std::string maps = Bytes()
                                 .u8(84)
                                 .u16(2)
                                 .u32(101).u32(101).u32(0).u32(0).u8(0).u32(2).u32(0)
                                 .u32(201).u32(201).u32(0).u32(0).u8(1).u32(4).u32(4);
    // The order on the link is part of the check: default maps, prepared record, state. The first
    // record has 1 + 2 + 2 * 25 = 53 bytes, with 25 for each map entry.
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(maps));
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Prepared(0)));
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(State(mssRunning)));
    ExpectNothingMore("a second report sends nothing");
    EXPECT_TRUE(m_Login.GetPreparedSent());
}

TEST_F(MapServerLogin, WithoutACurrentCopyThePreparedRecordCarriesNoDungeonType)
{
    Manager()->SetServerState(mssIniting);
    // An index of -1 leaves the manager without a current copy. The error is logged, yet the
    // record and the state still go out, with 0 as the dungeon type.
    Manager()->SetCurGameWorldIndex(-1);
    m_Login.SetMapServerPrepared();
    EXPECT_EQ(m_Peer.ReadFrame(), RawFrame(Prepared(0))) << "no default maps where the data were not asked for";
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(State(mssIniting)));
    EXPECT_EQ(m_Log.Count("MapServerLoginControler::SetMapServerPrepared!pCurGameWorld == NULL", lsError), 1);
}

TEST(MapServerLoginDefaultMaps, EntriesAreCheckedAgainstTheMapTable)
{
    WorldFixture world; // the sample tables: map 101 normal, map 201 a dungeon
    IMapInfoTable* maps = GameData_GetGameDataPtr()->GetMapTable();
    // The data map is the map plus 1000, and the two counts differ, so that fields swapped in the
    // output would show in the bytes.
    auto entry = [](DWORD mapID, DWORD second) {
        tagMGRegDefaultMapEntry e;
        e.MapID = mapID;
        e.DataMapID = mapID + 1000;
        e.SecondMapID = second;
        e.CopyCount = 3;
        e.MaxFbCount = 7;
        return e;
    };
    struct Case
    {
        const char* what;
        tagMGRegDefaultMapEntry candidate;
        bool kept;
        int errors;
    };
    // A map that the table lacks is dropped without this error line. A second map must exist and
    // be no dungeon, or the entry is dropped with an error. A dungeon that stands for another map
    // is an error too, but does not drop the entry by itself; hence 201 for 101 is kept with one
    // error, and 201 for 201 is dropped with two.
    const Case cases[] = {
        {"a normal map", entry(101, 0), true, 0},
        {"a dungeon", entry(201, 0), true, 0},
        {"a map the table lacks", entry(555, 0), false, 0},
        {"a normal map standing for a normal map", entry(101, 101), true, 0},
        {"a dungeon standing for a normal map", entry(201, 101), true, 1},
        {"a second map the table lacks", entry(101, 555), false, 1},
        {"a second map that is a dungeon", entry(101, 201), false, 1},
        {"a dungeon standing for a dungeon", entry(201, 201), false, 2},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row, so that the errors counted belong to this entry alone.
        LogCapture log;
        tagMGRegDefaultMap out;
        MapServerLoginControler::BuildRegDefaultMap({c.candidate}, maps, out);
        EXPECT_EQ(out.Maps.size(), c.kept ? 1u : 0u) << c.what;
        const std::string line =
            "MapServerLoginControler::SetMapServerPrepared!MapID.txt config error : MapID = " + std::to_string(c.candidate.MapID);
        EXPECT_EQ(log.Count(line, lsConfigError), c.errors) << c.what;
        if (c.kept)
        {
            // The entry as it goes out: its map's dungeon type filled in.
            const std::string bytes = out.GetBuffer();
            EXPECT_EQ(bytes, Bytes()
                                 .u8(84)
                                 .u16(1)
                                 .u32(c.candidate.MapID)
                                 .u32(c.candidate.MapID + 1000)
                                 .u32(0)
                                 .u32(c.candidate.SecondMapID)
                                 .u8(c.candidate.MapID == 201 ? 1 : 0)
                                 .u32(3)
                                 .u32(7)
                                 .b)
                << c.what;
        }
    }
    // Even without entries the record keeps its type byte and its count, three bytes in all.
    tagMGRegDefaultMap empty;
    MapServerLoginControler::BuildRegDefaultMap({}, maps, empty);
    EXPECT_EQ(empty.GetBuffer(), Bytes().u8(84).u16(0).b) << "an empty list sends a count of 0";
}
