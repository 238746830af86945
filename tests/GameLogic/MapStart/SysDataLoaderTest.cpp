// The system data, the script data and the map start that waits for both;
// the reload of the item tables from a zlib stream; the server version.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "GameLogic/SysDataLoader.h"
#include "MapStartWorld.h"
#include "ShareDefine/ServerCommon.h"
#include "platform/brindlemoor/core/ShareLock.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// A packet of types 96, 97 and 19: the type byte, five bytes that are not
// read, then the payload.
std::string Packet(BYTE type, const std::string& payload)
{
    // The five skipped bytes are 0xEE rather than 0, so that a handler that took them for payload
    // would give a visibly different result.
    return Bytes().u8(type).u8(0xEE).u8(0xEE).u8(0xEE).u8(0xEE).u8(0xEE).raw(payload);
}

// A table bundle entry: u8 name length, the name, u32 text length, the text.
std::string BundleEntry(const std::string& name, const std::string& text)
{
    // The name length is a single byte, so a table name can have at most 255 bytes.
    return Bytes().u8(static_cast<uint8_t>(name.size())).raw(name).u32(static_cast<uint32_t>(text.size())).raw(text);
}

// One reloaded table in its transfer form: u32 text length, the text.
std::string Transfer(const std::string& text)
{
    return Bytes().u32(static_cast<uint32_t>(text.size())).raw(text);
}

std::string Zip(const std::string& plain)
{
    // zlib takes the room available in this variable and writes the length used back into it. The
    // buffer starts at the worst case and is cut to the real length afterwards; without the cut,
    // trailing zeros would count as part of the packet.
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size(),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

const BYTE* Data(const std::string& s)
{
    // The pointer is good only while the string lives and stays unchanged. The callers therefore
    // keep the packet in a local variable until the handler has returned.
    return reinterpret_cast<const BYTE*>(s.data());
}
int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

// Puts the loader in the position it has after a registration: linked to the peer, the sample map
// there, both shared states at loading. The helpers wrap a payload in its packet head and hand it
// straight to the handler, so no packet of these tests passes over the link.
class SysData : public MapStartWorld
{
protected:
    void SetUp() override
    {
        MapStartWorld::SetUp();
        // The notice hook belongs to the class, not to one loader, and this lambda holds a pointer
        // to the fixture. It collects the notices for the tests to compare.
        SysDataLoader::SetManagerWindowNotice([this](DWORD window, DWORD message) { m_Notices.emplace_back(window, message); });
        // The registration asked for both data.
        Share()->SetGameDataInitState(sdlLoading);
        // Has to follow the base set-up, which puts both states back to none; script data are
        // refused unless their state is loading.
        Share()->SetPyShareDataInitState(sdlLoading);
        m_Log.Clear(); // what the link said while it came up
    }
    void TearDown() override
    {
        // Taken out while the fixture still exists. The hook would otherwise outlive the object
        // that its lambda points to, and a notice in a later test would write into freed memory.
        SysDataLoader::SetManagerWindowNotice(nullptr);
        MapStartWorld::TearDown();
    }

    void SysGameData(const std::string& bundle)
    {
        const std::string p = Packet(96, bundle);
        m_Loader.OnSysGameData(Data(p), Len(p));
    }
    void PyData(const std::string& payload)
    {
        const std::string p = Packet(97, payload);
        m_Loader.OnPySysGameData(Data(p), Len(p));
    }
    void Reload(const std::string& plain)
    {
        // The checksum and the tables are compressed together; the six bytes of the head stay
        // outside the stream.
        const std::string p = Packet(19, Zip(plain));
        m_Loader.OnReloadGameData(Data(p), Len(p));
    }

    SysDataLoader m_Loader;
    LogCapture m_Log;
    std::vector<std::pair<DWORD, DWORD>> m_Notices;
};

const char kStartOK[] = "MAP SERVER START OK!";
} // namespace

TEST_F(SysData, ScriptDataFirstThenTheSystemDataStartTheMapAtOnce)
{
    // The payload has 13 bytes, the number that the log line below names; the head is not counted.
    PyData("script tables");
    EXPECT_EQ(Share()->GetPyShareDataInitState(), sdlLoaded);
    EXPECT_TRUE(m_Loader.GetPyDataByPack());
    EXPECT_TRUE(m_Notices.empty()) << "the system data are still awaited";
    EXPECT_FALSE(m_Loader.GetStarted());

    SysGameData(""); // an empty bundle: every table from its file
    // No pass is needed here: with the script data already loaded, the handler of the system data
    // starts the map itself.
    EXPECT_TRUE(m_Loader.GetStarted());
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlLoaded);
    EXPECT_EQ(m_Notices, (std::vector<std::pair<DWORD, DWORD>>{{0, 1029}}));
    // Reading the request also clears it, so the caller that takes it sets up the copies once.
    EXPECT_TRUE(m_Loader.TakeInitAllMapCopies());
    EXPECT_FALSE(m_Loader.TakeInitAllMapCopies()) << "asked once";
    EXPECT_EQ(m_Log.Texts(lsInfo), (std::vector<std::string>{"had received py sys data: 13",
                                                             "have recieved sys game data :len = 0", kStartOK}));

    // Both states remain loaded, so a further pass finds the same conditions as the start did; the
    // started mark must hold it back.
    m_Loader.StartWhenDataLoaded();
    EXPECT_EQ(m_Log.Count(kStartOK), 1) << "the map starts once";
}

TEST_F(SysData, SystemDataFirstWaitForTheScriptDataAndTheNextPass)
{
    SysGameData("");
    EXPECT_FALSE(m_Loader.GetStarted());
    EXPECT_TRUE(m_Notices.empty());
    PyData("x");
    // The notice goes out when the second of the two data arrives, whichever that is, and does not
    // wait for the start.
    EXPECT_EQ(m_Notices, (std::vector<std::pair<DWORD, DWORD>>{{0, 1029}}));
    EXPECT_FALSE(m_Loader.GetStarted()) << "the start is the next pass's";
    m_Loader.StartWhenDataLoaded();
    EXPECT_TRUE(m_Loader.GetStarted());
    EXPECT_EQ(m_Log.Count(kStartOK), 1);

    // Script data once more, after the start: refused, the state kept.
    m_Log.Clear();
    // The state is loaded by now and no longer loading, so the packet is refused before its
    // receipt is logged. That keeps tables in use from being replaced under a running map.
    PyData("again");
    EXPECT_EQ(m_Log.Texts(lsFatal),
              std::vector<std::string>{
                  "CGameLogic::ProcessSpecialPacket GetSysTableShareData()->GetPyShareDataInitState() != sdlLoading"});
    EXPECT_EQ(m_Log.Count("had received py sys data"), 0);
    EXPECT_EQ(Share()->GetPyShareDataInitState(), sdlLoaded);
}

TEST_F(SysData, PacketsTooShortForTheirHeadAreRefusedWithTheirType)
{
    // One buffer serves all rows, and its type byte says 96. The lines for 97 and 19 must still
    // name their own type, so the number comes from the handler and not from the packet.
    const std::string five = Bytes().u8(96).u8(0).u8(0).u8(0).u8(0);
    struct Case
    {
        int type;
        void (SysDataLoader::*handler)(const BYTE*, int);
        int length;
    };
    // The head has six bytes, so five is the longest length that must be refused. The lengths 0
    // and -4 show that the comparison is signed: taken as unsigned, -4 would pass for a huge
    // packet.
    const Case cases[] = {{96, &SysDataLoader::OnSysGameData, 5},   {97, &SysDataLoader::OnPySysGameData, 5},
                          {19, &SysDataLoader::OnReloadGameData, 5}, {96, &SysDataLoader::OnSysGameData, 0},
                          {19, &SysDataLoader::OnReloadGameData, -4}};
    for (const Case& c : cases)
    {
        m_Log.Clear();
        (m_Loader.*c.handler)(Data(five), c.length);
        const std::string line = "CGameLogic::ProcessSpecialPacket Type = " + std::to_string(c.type) + " refused: " +
                                 std::to_string(c.length) + " bytes do not hold its 6-byte head";
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{line});
    }
    EXPECT_EQ(Share()->GetPyShareDataInitState(), sdlLoading) << "nothing was taken";
    EXPECT_FALSE(m_Loader.GetStarted());
}

TEST_F(SysData, SystemDataThatDoNotLoadNeverStartTheMap)
{
    // With the script data in place, the system data are the one thing that can hold the start
    // back.
    PyData("x");
    SysGameData(BundleEntry("Nope.txt", "a\n"));
    m_Loader.StartWhenDataLoaded();
    EXPECT_FALSE(m_Loader.GetStarted());
    // The state must not become loaded, since other map servers of the machine read it as leave to
    // use the shared bundle.
    EXPECT_EQ(Share()->GetGameDataInitState(), sdlLoading);
    EXPECT_EQ(m_Log.Count(kStartOK), 0);
    EXPECT_EQ(m_Log.Count("CGameLogic::ProcessSpecialPacket the sys game data did not load, the map does not start on them",
                          lsError),
              1);
    EXPECT_TRUE(m_Notices.empty());

    // Whole data later start it.
    SysGameData("");
    EXPECT_TRUE(m_Loader.GetStarted());
}

TEST_F(SysData, SharedDataThatDoNotReadAreLoggedAndTheMapWaits)
{
    // Another map server of the machine loaded the system data and shared a
    // bundle that does not read; this one has none of its own.
    ShareLock lock(SysTableShareData::DefaultName());
    // A second object on the block of the same name acts as the other map server; what it writes
    // is seen by the loader under test.
    SysTableShareData other(SysTableShareData::DefaultName(), lock);
    ASSERT_TRUE(other.Attach());
    // The bundle is written before the state says loaded, the order a reader of the block depends
    // on.
    ASSERT_TRUE(other.WriteData(BundleEntry("Nope.txt", "a\n")));
    other.SetGameDataInitState(sdlLoaded);
    // The game data are common to the process. With tables of its own the server could start on
    // those and would not have to read the shared bundle.
    GameData_GetGameDataPtr()->Clear();
    PyData("x");
    m_Loader.StartWhenDataLoaded();
    // The second pass finds the same unreadable bundle, and the line must still be counted once.
    m_Loader.StartWhenDataLoaded();
    EXPECT_FALSE(m_Loader.GetStarted());
    EXPECT_EQ(m_Log.Count(kStartOK), 0);
    EXPECT_EQ(m_Log.Count("MAP SERVER START FAILED! The game data did not load; the map waits for new sys game data.",
                          lsError),
              1)
        << "said once, not at every pass";
    EXPECT_FALSE(m_Loader.TakeInitAllMapCopies());
}

TEST_F(SysData, AReloadWithANewChecksumRebuildsTheSharedItemTables)
{
    // The plain data are the checksum and then three tables in a fixed order: items, store items,
    // shop items. The tables carry no names, so the order alone tells the reader which is which.
    const std::string plain = Bytes()
                                  .u32(0xC0FFEE01)
                                  .raw(Transfer("ItemTypeID\tName\n2001\tPotion\n2009\tLantern\n"))
                                  .raw(Transfer("ItemID\n2009\n"))
                                  .raw(Transfer("NPCID\tItemID\n1001\t2009\n"));
    Reload(plain);
    IGameData* data = GameData_GetGameDataPtr();
    ASSERT_NE(data->GetItemTable()->Find(2009), nullptr);
    // Item 2002 is in the sample tables but not in this packet: a reload replaces a table and does
    // not merge into it.
    EXPECT_EQ(data->GetItemTable()->Find(2002), nullptr);
    EXPECT_NE(data->GetDBStoreItemTable()->Find(2009), nullptr);
    EXPECT_EQ(data->GetShopItemTable()->GetShopItemCount(1001), 1);
    // The shared checksum was 0 before, so 0xC0FFEE01 counts as new and leads to the rebuild. The
    // value is stored for the other map servers to compare with their own packet.
    EXPECT_EQ(Share()->GetShareHeader()->DataCheckSum, 0xC0FFEE01u);
    EXPECT_EQ(Share()->GetShareHeader()->ReInitFlag, 1u);
    EXPECT_EQ(m_Log.Texts(lsInfo), (std::vector<std::string>{
                                       "MapID = 101, gmReloadGameData!", "MapID = 101 ReInit Share Memory",
                                       "Reciving ZorvItem Data... OK!", "Reciving ZorvDBStoreItemManager Data... OK!",
                                       "Reciving ZorvShopItem Data... OK!", "MapID = 101 ReInit Share Memory OK!",
                                       "MapID = 101, gmReloadGameData OK!"}));
}

TEST_F(SysData, AReloadWithTheSharedChecksumOnlyRefreshes)
{
    SysGameData(""); // loaded here, and shared with the machine's map servers
    m_Log.Clear();
    // Written after the load, to stand for a server that has already rebuilt the shared tables
    // from the same packet.
    Share()->GetShareHeader()->DataCheckSum = 77;
    // The checksum of 77 equals the shared one, so the tables behind it are not parsed. The text
    // that follows would be refused as a table, and the missing error proves that it is left
    // alone.
    Reload(Bytes().u32(77).raw("whatever follows is not read"));
    EXPECT_EQ(Share()->GetShareHeader()->ReInitFlag, 0u);
    EXPECT_NE(GameData_GetGameDataPtr()->GetItemTable()->Find(2002), nullptr) << "the tables stay";
    EXPECT_EQ(m_Log.Texts(lsInfo),
              (std::vector<std::string>{"MapID = 101, gmReloadGameData!", "MapID = 101 Refresh Share Memory",
                                        "MapID = 101 Refresh Share Memory OK!", "MapID = 101, gmReloadGameData OK!"}));
}

TEST_F(SysData, BadReloadsAreRefusedWithTheirLineAndChangeNothing)
{
    const std::string items = Transfer("ItemTypeID\tName\n2009\tLantern\n");
    const std::string goodTail = items + Transfer("ItemID\n2009\n") + Transfer("NPCID\tItemID\n1001\t2009\n");
    struct Case
    {
        const char* what;
        std::string packet;
        std::string line;
    };
    // One byte over the cap, 67108865 zeros. They compress to a small packet, so the limit has to
    // be applied to the output while it is unpacked and not to the packet length.
    const std::string big(SysDataLoader::kMaxReloadSize + 1, '\0');
    // The rows follow the order of the checks: whole stream, size cap, checksum of four bytes,
    // then the tables one by one. The byte counts leave out the head, so "garbage!" is reported as
    // 8. Cutting two bytes off the tail leaves the shop table shorter than its length field says.
    const Case cases[] = {
        {"no zlib stream", Packet(19, "garbage!"), "MapID = 101, gmReloadGameData refused: its 8 bytes are no whole zlib stream"},
        {"a stream cut short", Packet(19, Zip(Bytes().u32(5).raw(goodTail)).substr(0, 20)),
         "MapID = 101, gmReloadGameData refused: its 20 bytes are no whole zlib stream"},
        {"more than the cap", Packet(19, Zip(big)),
         "MapID = 101, gmReloadGameData refused: its data decompress to more than 67108864 bytes"},
        {"no checksum", Packet(19, Zip("abc")), "MapID = 101, gmReloadGameData refused: 3 bytes hold no checksum"},
        {"the shop table cut short", Packet(19, Zip(Bytes().u32(5).raw(goodTail.substr(0, goodTail.size() - 2)))),
         "MapID = 101, gmReloadGameData refused: ZorvShopItem does not read, the reload stops"},
        {"no item table at all", Packet(19, Zip(Bytes().u32(5))),
         "MapID = 101, gmReloadGameData refused: ZorvItem does not read, the reload stops"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        m_Loader.OnReloadGameData(Data(c.packet), Len(c.packet));
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(m_Log.Count("gmReloadGameData OK!"), 0) << c.what;
        // If a refused packet left its checksum of 5 here, the whole packet sent again would look
        // already applied and would merely refresh.
        EXPECT_EQ(Share()->GetShareHeader()->DataCheckSum, 0u) << c.what;
        EXPECT_EQ(Share()->GetShareHeader()->ReInitFlag, 0u) << c.what;
    }
}

// A reload whose later table does not read puts none of its tables in force:
// the item table that it read first stays the one before it, so that the
// items of the world keep their types and nothing skips the item refresh.
TEST_F(SysData, AReloadThatStopsPartWayPutsNoneOfItsTablesInForce)
{
    SysGameData(""); // the sample tables: items 2001 to 2003, store items 2001 and 2002
    IGameData* data = GameData_GetGameDataPtr();
    ASSERT_NE(data->GetItemTable()->Find(2001), nullptr);
    const std::string items = Transfer("ItemTypeID\tName\n2009\tLantern\n");
    const std::string store = Transfer("ItemID\n2009\n");
    struct Case
    {
        const char* what;
        std::string plain;
        const char* table;
    };
    // The refusal comes later in each row: at the second table, then at the third. In both the
    // item table has been read in full, so it must be held aside until the last one reads.
    const Case cases[] = {
        {"the store table cut short", Bytes().u32(5).raw(items).raw(store.substr(0, store.size() - 1)),
         "ZorvDBStoreItemManager"},
        {"no shop table", Bytes().u32(6).raw(items).raw(store), "ZorvShopItem"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        Reload(c.plain);
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"MapID = 101, gmReloadGameData refused: " +
                                                                 std::string(c.table) +
                                                                 " does not read, the reload stops"})
            << c.what;
        // Item 2001 is in the old tables and 2009 in the refused ones, so each pair of checks
        // tells which version is in force.
        EXPECT_NE(data->GetItemTable()->Find(2001), nullptr) << c.what << ": the item table in force stays";
        EXPECT_EQ(data->GetItemTable()->Find(2009), nullptr) << c.what;
        EXPECT_NE(data->GetDBStoreItemTable()->Find(2001), nullptr) << c.what;
        EXPECT_EQ(data->GetDBStoreItemTable()->Find(2009), nullptr) << c.what;
        // The sample shop sells two items at 1001, the refused packets none or one.
        EXPECT_EQ(data->GetShopItemTable()->GetShopItemCount(1001), 2) << c.what;
    }

    // A whole reload afterwards is taken as a whole, nothing of the refused
    // ones kept aside in it.
    m_Log.Clear();
    // A checksum that neither refused packet used, so the tables are parsed here in any case.
    Reload(Bytes().u32(7).raw(items).raw(store).raw(Transfer("NPCID\tItemID\n1001\t2009\n")));
    EXPECT_EQ(m_Log.Count("gmReloadGameData OK!"), 1);
    EXPECT_EQ(data->GetItemTable()->Find(2001), nullptr);
    EXPECT_NE(data->GetItemTable()->Find(2009), nullptr);
    EXPECT_NE(data->GetDBStoreItemTable()->Find(2009), nullptr);
    EXPECT_EQ(data->GetShopItemTable()->GetShopItemCount(1001), 1);
}

TEST_F(SysData, TheServerVersionIsTakenFromAWholeRecordOnly)
{
    struct Case
    {
        std::string packet;
        int32_t version;
    };
    // A whole record is the type byte and four bytes, five in all. Six bytes or three are both
    // refused and give version 0: the length must match exactly, not merely suffice. The first
    // value is negative to show that the sign is kept.
    const Case cases[] = {{Bytes().u8(15).i32(-153518004), -153518004},
                          {Bytes().u8(15).i32(42).u8(0), 0},
                          {Bytes().u8(15).u16(7), 0}};
    for (const Case& c : cases)
    {
        m_Log.Clear();
        // Neither 0 nor one of the versions sent, so a result of 0 shows that the handler wrote it
        // and did not leave the old value.
        Manager()->SetServerVersion(99);
        m_Loader.OnServerVersion(Data(c.packet), Len(c.packet));
        EXPECT_EQ(Manager()->GetServerVersion(), c.version);
        EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"Server Version = " + std::to_string(c.version)});
    }
}

namespace
{
// Reads what the probe library at `path` (already loaded) has seen.
struct ProbeCalls
{
    // -1 means that the library was not found loaded, which differs from a count of 0 calls.
    int Init = -1;
    int Release = -1;
    std::string Packs;
};
ProbeCalls ReadProbe(const std::string& path)
{
    ProbeCalls calls;
    // RTLD_NOLOAD gives a handle only if the library is already in the process. The test thus
    // reads the counters of the copy that the loader uses and never loads one itself.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return calls;
    using ReadFunc = void (*)(int*, int*, const char**, int*);
    auto read = reinterpret_cast<ReadFunc>(dlsym(module, "Probe_Read"));
    const char* packs = nullptr;
    int packsLen = 0;
    read(&calls.Init, &calls.Release, &packs, &packsLen);
    // Copied with its length, because the packs can hold zero bytes, and before the handle is
    // closed, because the memory belongs to the library.
    calls.Packs.assign(packs, static_cast<size_t>(packsLen));
    dlclose(module);
    return calls;
}

// A map manager whose application directory holds the scripts' game-data
// library (a probe that records its calls) and the pack configuration.
class WithScriptLibrary : public ::testing::Test
{
protected:
    WithScriptLibrary()
    {
        // The path of the temporary directory ends with its separator, so names are simply
        // appended.
        std::filesystem::create_directories(m_Dir.Path() + "Script");
        m_Library = m_Dir.Path() + "Script/_IpyGameData.so";
        std::filesystem::copy_file(IPY_GAME_DATA_PROBE, m_Library);
        std::filesystem::copy_file(std::string(MS_BIN_DIR) + "/MapServerConfig.ini", m_Dir.Path() + "MapServerConfig.ini");
        m_OldAppPath = GetAppPath();
        SetAppPath(m_Dir.Path());
        // Built after the files are in place and the application path points to them, so that the
        // manager finds this library and this configuration.
        m_World = std::make_unique<WorldFixture>();
        ForgetSharedLoads();
        Share()->SetGameDataInitState(sdlLoading);
        Share()->SetPyShareDataInitState(sdlLoading);
    }
    ~WithScriptLibrary() override
    {
        // The world goes first, while the library and the application path it was built with are
        // still there. The temporary directory is declared first and therefore removed last.
        m_World.reset();
        GameData_ReleaseGameDataPtr();
        SetAppPath(m_OldAppPath);
    }
    static ISysTableShareData* Share() { return GetSysTableShareData(); }

    TempDir m_Dir;
    std::string m_Library;
    std::string m_OldAppPath;
    std::unique_ptr<WorldFixture> m_World;
    SysDataLoader m_Loader;
};
} // namespace

TEST_F(WithScriptLibrary, ScriptDataByPacketGoToTheLibraryWhichIsNotInitialisedThen)
{
    // The length is given because the data begin with a zero byte; taken as a plain C string they
    // would be empty.
    const std::string py = Packet(97, std::string("\x00\x01py", 4));
    m_Loader.OnPySysGameData(Data(py), Len(py));
    const std::string sys = Packet(96, "");
    m_Loader.OnSysGameData(Data(sys), Len(sys));
    ASSERT_TRUE(m_Loader.GetStarted());
    const ProbeCalls calls = ReadProbe(m_Library);
    // Four bytes of data and the mark that the probe puts after each pack, five in all: the data
    // arrived whole, in one call.
    EXPECT_EQ(calls.Packs, std::string("\x00\x01py|", 5));
    EXPECT_EQ(calls.Init, 0) << "the data came by packet";
    m_World.reset();
    // The counter can still be read after the manager is gone, so the release call does not unload
    // the library; had it been unloaded, the result would be -1.
    EXPECT_EQ(ReadProbe(m_Library).Release, 1) << "released once with the manager";
}

TEST_F(WithScriptLibrary, WithoutScriptDataByPacketTheLibraryLoadsItsOwn)
{
    // Another map server of the machine took the script data: the state is
    // loaded, and nothing came here.
    Share()->SetPyShareDataInitState(sdlLoaded);
    const std::string sys = Packet(96, "");
    m_Loader.OnSysGameData(Data(sys), Len(sys));
    ASSERT_TRUE(m_Loader.GetStarted());
    const ProbeCalls calls = ReadProbe(m_Library);
    // The choice rests on whether script data came to this loader by packet, not on the shared
    // state, which is loaded in both tests. Here none came, so the library is initialised once and
    // given no pack.
    EXPECT_EQ(calls.Init, 1);
    EXPECT_EQ(calls.Packs, "");
}
