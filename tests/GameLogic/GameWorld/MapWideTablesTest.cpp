// The map-wide tables and values that the scripts keep on the map manager, the
// published missions and map-server info records, and the change-map requests
// waiting for an answer.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "RecordImage.h"
#include "WorldFixture.h"
#include "foundation/HexText.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"
#include "tests/common/LogCapture.h"

// The ids go in as signed 32-bit values but are ordered by their unsigned value. Adding an id
// twice leaves one entry, so a single delete removes it and the second delete returns false.
TEST(MapWideTables, ActiveEventsAreASetInUnsignedOrder)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    m->AddActiveEvent(7);
    m->AddActiveEvent(7);
    EXPECT_EQ(m->GetActiveEventCount(), 1);
    EXPECT_TRUE(m->IsEventActive(7));
    EXPECT_TRUE(m->DelActiveEvent(7));
    EXPECT_FALSE(m->DelActiveEvent(7));
    EXPECT_FALSE(m->IsEventActive(7));

    // The ids are added out of order on purpose: 5, -1, 3, 0x7FFFFFFF come back by index as 3, 5,
    // 0x7FFFFFFF, -1, because -1 read as unsigned is 0xFFFFFFFF.
    for (int32_t id : {5, -1, 3, 0x7FFFFFFF})
        m->AddActiveEvent(id);
    ASSERT_EQ(m->GetActiveEventCount(), 4);
    EXPECT_EQ(m->GetActiveEventByIndex(0), 3);
    EXPECT_EQ(m->GetActiveEventByIndex(1), 5);
    EXPECT_EQ(m->GetActiveEventByIndex(2), 0x7FFFFFFF);
    EXPECT_EQ(m->GetActiveEventByIndex(3), -1) << "-1 is the largest unsigned key";
    // An index past either end yields 0 and no error. A caller that walks the set has to bound the
    // index by GetActiveEventCount, since 0 alone does not say that the end was reached.
    EXPECT_EQ(m->GetActiveEventByIndex(4), 0);
    EXPECT_EQ(m->GetActiveEventByIndex(-1), 0);
}

TEST(MapWideTables, ForbiddenDropsArePairsWhoseSecondKeyIsOneByte)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    EXPECT_TRUE(m->AddForbiddenDrop(5, 1));
    EXPECT_TRUE(m->AddForbiddenDrop(5, 2));
    EXPECT_EQ(m->GetForbiddenDropCount(), 2);
    // Just the low byte of the second key counts: 257 is 0x101, so it matches the stored pair (5,
    // 1). The first key is compared in full.
    EXPECT_TRUE(m->IsForbiddenDrop(5, 257));
    EXPECT_FALSE(m->IsForbiddenDrop(5, 3));
    EXPECT_FALSE(m->IsForbiddenDrop(6, 1));
    // 513 is 0x201 and again reduces to 1. The add returns true although the pair exists, so the
    // result does not tell a new pair from an old one; the count does.
    EXPECT_TRUE(m->AddForbiddenDrop(5, 513)) << "already there: nothing changes";
    EXPECT_EQ(m->GetForbiddenDropCount(), 2);
    EXPECT_TRUE(m->AddForbiddenDrop(-1, 0));
    EXPECT_TRUE(m->IsForbiddenDrop(-1, 256));

    // 258 is 0x102 and removes the pair (5, 2), which is why deleting 2 afterwards returns false.
    // The pairs (5, 1) and (-1, 0) remain, giving the count of 2 below.
    EXPECT_TRUE(m->DelForbiddenDrop(5, 258));
    EXPECT_FALSE(m->DelForbiddenDrop(5, 2));
    EXPECT_TRUE(m->IsForbiddenDrop(5, 1));
    EXPECT_EQ(m->GetForbiddenDropCount(), 2);
    m->ClearForbiddenDrop();
    EXPECT_EQ(m->GetForbiddenDropCount(), 0);
    EXPECT_FALSE(m->IsForbiddenDrop(5, 1));
}

TEST(MapWideTables, KingAndCountryInformation)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    EXPECT_EQ(m->GetRevenue(2), 0);
    EXPECT_EQ(m->GetKingName(2), "");
    EXPECT_EQ(m->GetCountryInfo(2, "tax"), 0);
    // A new entry starts with revenue 10000, so a 0 here, after the name and information lookups,
    // proves that none of those reads created country 2.
    EXPECT_EQ(m->GetRevenue(2), 0) << "reading makes no entry";

    // Any setter creates the country's entry, and the fields it does not set take their starting
    // values: setting the name alone moves the revenue from 0 to 10000 and leaves king id and gate
    // state at 0.
    m->SetKingName(2, "Arn");
    EXPECT_EQ(m->GetKingName(2), "Arn");
    EXPECT_EQ(m->GetRevenue(2), 10000) << "a new entry starts with its revenue";
    EXPECT_EQ(m->GetKingID(2), 0);
    EXPECT_EQ(m->GetGateState(2), 0);
    EXPECT_EQ(m->GetCountryInfo(2, "tax"), 0);

    m->SetKingID(3, 42);
    m->SetGateState(3, 1);
    m->SetRevenue(3, -5);
    EXPECT_EQ(m->GetKingID(3), 42);
    EXPECT_EQ(m->GetGateState(3), 1);
    EXPECT_EQ(m->GetRevenue(3), -5);
    EXPECT_EQ(m->GetKingName(3), "");
    EXPECT_EQ(m->GetKingID(2), 0) << "each country has its own entry";

    m->SetCountryInfo(4, "tax", 1);
    m->SetCountryInfo(4, "tax", 9);
    m->SetCountryInfo(4, "war", 2);
    EXPECT_EQ(m->GetCountryInfo(4, "tax"), 9);
    EXPECT_EQ(m->GetCountryInfo(4, "war"), 2);
    EXPECT_EQ(m->GetCountryInfo(3, "tax"), 0) << "the information is the country's own";
    EXPECT_EQ(m->GetRevenue(4), 10000);
}

TEST(MapWideTables, PlayerCountsByCountryAreTheOnlyTableTheShutdownEmpties)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    m->SetPlayerByCountryCount(3, 10);
    m->SetPlayerByCountryCount(1, 5);
    m->SetPlayerByCountryCount(3, 12);
    // Country 3 was set twice, so it holds one entry with the later count, 12. The entries are
    // indexed by country and not by insertion: country 1 is at 0, country 3 at 1.
    ASSERT_EQ(m->GetPlayerByCountryCountCount(), 2);
    EXPECT_EQ(m->GetPlayerByCountryCountAt(0)->Country, 1);
    EXPECT_EQ(m->GetPlayerByCountryCountAt(1)->Count, 12);
    EXPECT_EQ(m->GetPlayerByCountryCountAt(2), nullptr);
    ASSERT_NE(m->FindPlayerByCountryCount(3), nullptr);
    EXPECT_EQ(m->FindPlayerByCountryCount(3)->Count, 12);
    EXPECT_EQ(m->FindPlayerByCountryCount(9), nullptr);

    // One entry goes into each of the other tables, and the experience rate is moved off its
    // starting 10000, so that anything Reset cleared or restored beyond the player counts would
    // show in the checks after it.
    m->AddActiveEvent(1);
    m->AddForbiddenDrop(1, 1);
    m->SetKingID(1, 1);
    m->SetGameWorldDict("k", 1);
    m->GetDBMissionPubManager()->AddDBMissionPub(1);
    m->AddBMChangeMapAsk(tagBMChangeMapAsk());
    m->SetExpRate(5);
    m->Reset();
    EXPECT_EQ(m->GetPlayerByCountryCountCount(), 0);
    EXPECT_EQ(m->FindPlayerByCountryCount(3), nullptr);
    EXPECT_EQ(m->GetActiveEventCount(), 1);
    EXPECT_EQ(m->GetForbiddenDropCount(), 1);
    EXPECT_EQ(m->GetKingID(1), 1);
    EXPECT_EQ(m->GetGameWorldDictByKey("k"), 1);
    EXPECT_EQ(m->GetDBMissionPubManager()->GetCount(), 1);
    EXPECT_EQ(m->GetBMChangeMapAskCount(), 1);
    EXPECT_EQ(m->GetExpRate(), 5);
}

TEST(MapWideTables, WorldDictionary)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    // A missing key reads as 0, the same as a key that was stored with 0.
    EXPECT_EQ(m->GetGameWorldDictByKey("missing"), 0);
    m->SetGameWorldDict("boss", 3);
    m->SetGameWorldDict("boss", -4);
    EXPECT_EQ(m->GetGameWorldDictByKey("boss"), -4);
    EXPECT_EQ(m->GetGameWorldDictByKey("Boss"), 0) << "keys are compared byte for byte";
}

TEST(MapWideTables, SingleValuesStartAsTheMapIsMade)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    EXPECT_EQ(m->GetExpRate(), 10000);
    EXPECT_EQ(m->GetSyncMapServerStateTick(), 0);
    EXPECT_EQ(m->GetGameServerEventTime(), "");
    EXPECT_EQ(m->GetCurrentCMD(), "");
    EXPECT_EQ(m->GetServerVersion(), 0);
    EXPECT_FALSE(m->GetNeedSavePlayer());
    EXPECT_FALSE(m->GetNeedSavePlayerBackupFile());
    EXPECT_EQ(m->GetActiveEventCount(), 0);
    EXPECT_EQ(m->GetForbiddenDropCount(), 0);
    EXPECT_EQ(m->GetPlayerByCountryCountCount(), 0);
    EXPECT_EQ(m->GetBMChangeMapAskCount(), 0);
    EXPECT_EQ(m->GetDBMissionPubManager()->GetCount(), 0);
}

// The console thread stores every command that is not its own while the logic
// thread reads the last one: a read gets a whole command, never a mix.
TEST(MapWideTables, TheConsoleCommandIsHandedOverWhole)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    // The two commands differ in both length and content, 3 bytes against 200, so a read that
    // mixed them would equal neither one.
    const std::string shortCmd = "who";
    const std::string longCmd(200, 'c');
    // The thread uses the manager and both strings by reference, so it must be joined before they
    // leave scope.
    std::thread console([&] {
        for (int i = 0; i < 20000; ++i)
            m->SetCurrentCMD(i % 2 ? shortCmd : longCmd);
    });
    int torn = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const std::string cmd = m->GetCurrentCMD();
        // The empty string is allowed because the reader may run before the first command is
        // stored.
        if (cmd != "" && cmd != shortCmd && cmd != longCmd)
            ++torn;
    }
    console.join();
    EXPECT_EQ(torn, 0);
    // The last pass has i = 19999, which is odd, so the short command is the final one. This can
    // be relied on only after the join.
    EXPECT_EQ(m->GetCurrentCMD(), shortCmd);
}

TEST(MapWideTables, HighResolutionTickIsSecondsOfTheCounter)
{
    WorldFixture world;
    SysClock::SetCounterSource([]() -> int64_t { return 2500000000LL; });
    // 2500000000 counts give 2.5, so the counter runs at 1000000000 counts a second.
    EXPECT_DOUBLE_EQ(world.Manager()->GetHighResolutionTick(), 2.5);
    // The source is set through a static call and not on this test's world, so it has to be taken
    // out again or later tests would read the fixed counter.
    SysClock::SetCounterSource(nullptr);
}

TEST(MapWideTables, TrafficMeasurementsOfTheScripts)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    m->BeginPyNetTrafficMonitor(nttClient);
    m->GetNetTraffic()->AddTraffic(40, nttClient);
    m->GetNetTraffic()->AddTraffic(7, nttInner);
    // The 7 bytes of inner traffic stay out of the client measurement.
    EXPECT_EQ(m->EndPyNetTrafficMonitor(nttClient), 40);
    EXPECT_EQ(m->EndPyNetTrafficMonitor(nttClient), 0) << "ended";
}

TEST(PublishedMissions, AListInOrderOfAddingWithoutDuplicateTest)
{
    WorldFixture world;
    DBMissionPubManager* pubs = world.Manager()->GetDBMissionPubManager();
    DBMissionPub* first = pubs->AddDBMissionPub(77);
    DBMissionPub* second = pubs->AddDBMissionPub(77);
    ASSERT_EQ(pubs->GetCount(), 2);
    // The same mission id gives two separate records, so an id does not identify one record;
    // position does.
    EXPECT_NE(first, second);
    EXPECT_EQ(pubs->GetAt(0), first);
    EXPECT_EQ(pubs->GetAt(1), second);
    EXPECT_EQ(pubs->GetAt(2), nullptr);
    EXPECT_EQ(pubs->GetAt(-1), nullptr);
    EXPECT_EQ(first->GetMissionID(), 77u);
    EXPECT_EQ(first->GetMissinoPubType(), 0);
    EXPECT_EQ(first->GetPubID(), 0u);
    second->SetMissinoPubType(3);
    second->SetPubID(0xFFFFFFFF);
    EXPECT_EQ(second->GetMissinoPubType(), 3);
    EXPECT_EQ(second->GetPubID(), 0xFFFFFFFFu);
    pubs->Clear();
    EXPECT_EQ(pubs->GetCount(), 0);
    EXPECT_EQ(pubs->GetAt(0), nullptr);
}

TEST(MapServerInfo, RecordsAreFoundByTheLogIDAndTheWholeMessage)
{
    WorldFixture world;
    DBMapServerInfoManager* infos = world.Manager()->GetDBMapServerInfoManager();
    // The lookup creates the record when the pair of log id and message is new, and returns the
    // same pointer for the same pair afterwards.
    DBMapServerInfo* abc = infos->GetDBMapServerInfo(5, "abc");
    EXPECT_EQ(infos->GetDBMapServerInfo(5, "abc"), abc);
    EXPECT_NE(infos->GetDBMapServerInfo(5, "abd"), abc);
    EXPECT_NE(infos->GetDBMapServerInfo(6, "abc"), abc);
    EXPECT_EQ(abc->GetLogID(), 5u);
    EXPECT_EQ(abc->GetMsg(), "abc");
    EXPECT_EQ(abc->GetLogIndex(), 0u);
    EXPECT_EQ(abc->GetValue(), 0u);
    EXPECT_EQ(abc->GetTime(), 0);

    // The key keeps all 25 bytes while the record keeps the first 20.
    const std::string longMsg = "abcdefghijklmnopqrstuvwxy";
    DBMapServerInfo* cut = infos->GetDBMapServerInfo(5, longMsg);
    EXPECT_EQ(cut->GetMsg(), "abcdefghijklmnopqrst");
    EXPECT_EQ(infos->GetDBMapServerInfo(5, longMsg), cut);
    // This message shares its first 20 bytes with longMsg and differs only in the last five. It
    // still gets a record of its own, so two records may show the same GetMsg text.
    EXPECT_NE(infos->GetDBMapServerInfo(5, "abcdefghijklmnopqrstZZZZZ"), cut);

    abc->SetTime(7);
    EXPECT_EQ(abc->GetTime(), 7);
    abc->SetTime(-7);
    EXPECT_EQ(abc->GetTime(), -7);
    // Writing "xy" over "abc" without the zeroing would leave "xyc".
    abc->SetMsg("xy");
    EXPECT_EQ(abc->GetMsg(), "xy") << "the field is zeroed before the copy";
}

namespace
{
// A change-map request as the GameServer sends it.
RecordImage ChangeMapAskBytes(const std::string& msg)
{
    // The fixed fields take 31 bytes, packed without gaps; the 16-bit message length sits at
    // offset 29 and the message follows at 31.
    RecordImage x(31 + msg.size());
    x.u8(0, 7).u32(1, 4242).u32(5, 101).u32(9, 30).u32(13, 40).u8(17, 2).u8(18, 1).u8(19, 3);
    x.u32(20, 0x01020304).u8(24, 9).u32(25, 0xAABBCCDD).u16(29, static_cast<uint16_t>(msg.size())).raw(31, msg);
    return x;
}
} // namespace

TEST(ChangeMapAsk, TheRequestIsReadAndQueuedAsACopy)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    const RecordImage bytes = ChangeMapAskBytes("hello");
    tagBMChangeMapAsk ask;
    // The result is the number of bytes read: 31 fixed plus 5 for "hello".
    ASSERT_EQ(ask.ReadData(bytes.data(), bytes.size()), 36);
    m->AddBMChangeMapAsk(ask);
    // The source is altered after queueing, so a queue that held a reference to it would report
    // player 1 instead of 4242.
    ask.PlayerID = 1;
    ASSERT_EQ(m->GetBMChangeMapAskCount(), 1);
    BMChangeMapAsk* queued = m->GetBMChangeMapAskAt(0);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->GetType(), 7);
    EXPECT_EQ(queued->GetPlayerID(), 4242u) << "the queue holds its own copy";
    EXPECT_EQ(queued->GetMapID(), 101u);
    EXPECT_EQ(queued->GetPosX(), 30u);
    EXPECT_EQ(queued->GetPosY(), 40u);
    EXPECT_EQ(queued->GetChangeMapType(), 2);
    EXPECT_EQ(queued->GetCopyMapID(), 1);
    EXPECT_EQ(queued->GetCountry(), 3);
    EXPECT_EQ(queued->GetTeamID(), 0x01020304u);
    EXPECT_EQ(queued->GetTeamLV(), 9);
    EXPECT_EQ(queued->GetFamilyID(), 0xAABBCCDDu);
    EXPECT_EQ(queued->GetMsgLen(), 5);
    EXPECT_EQ(queued->GetMsg(), "hello");
    EXPECT_EQ(m->GetBMChangeMapAskAt(1), nullptr);

    queued->SetMsg("0123456789");
    EXPECT_EQ(queued->GetMsgLen(), 10);
    queued->SetMsgLen(3);
    EXPECT_EQ(queued->GetMsgLen(), 3);
    EXPECT_EQ(queued->GetMsg(), "0123456789") << "the length alone changes";
    queued->SetMsg(std::string(70000, 'm'));
    // The length is capped at 65535 and the message is cut to match. Plain 16-bit truncation of
    // 70000 would give 4464 instead.
    EXPECT_EQ(queued->GetMsgLen(), 0xFFFF);
    EXPECT_EQ(queued->GetMsg().size(), 0xFFFFu) << "the message stays what its length says";

    m->AddBMChangeMapAsk(ask);
    EXPECT_EQ(m->GetBMChangeMapAskAt(1)->GetPlayerID(), 1u) << "in order of arrival";
    m->ClearBMChangeMapAsk();
    EXPECT_EQ(m->GetBMChangeMapAskCount(), 0);
}

TEST(ChangeMapAsk, AShortOrGarbledRequestIsRefusedAndChangesNothing)
{
    const RecordImage good = ChangeMapAskBytes("hi");
    std::string longer = good.str();
    longer.push_back('!');
    std::string lying = good.str();
    // Offset 29 is the low byte of the length, so changing it from 2 to 3 claims one byte more
    // than is there.
    lying[29] = 3;   // MsgLen says 3, two bytes follow
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The 30-byte case ends between the two bytes of the message length. The 31-byte case has the
    // whole length field, which says 2, but no message bytes after it.
    const Case cases[] = {
        {"empty", ""},
        {"inside the fixed fields", good.str().substr(0, 30)},
        {"the message length is cut", good.str().substr(0, 30 + 1)},
        {"the message ends early", lying},
        {"bytes after the message", longer},
    };
    for (const Case& c : cases)
    {
        tagBMChangeMapAsk ask;
        // The fields are filled beforehand so that a reader which stored some of them before
        // finding the error would be caught.
        ask.PlayerID = 99;
        ask.Msg = "kept";
        ask.MsgLen = 4;
        LogCapture log;
        EXPECT_EQ(ask.ReadData(reinterpret_cast<const BYTE*>(c.bytes.data()), static_cast<int>(c.bytes.size())), 0)
            << c.name;
        EXPECT_EQ(ask.PlayerID, 99u) << c.name;
        EXPECT_EQ(ask.Msg, "kept") << c.name;
        EXPECT_EQ(ask.MsgLen, 4) << c.name;
        // Each refusal logs exactly one error line with the received bytes in hex and a closing
        // space. For the empty case the hex part is empty, leaving two spaces after the colon.
        EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Error in tagBMChangeMapAsk : " +
                                                                BinToHexStr(c.bytes.data(), static_cast<int>(c.bytes.size())) + " "})
            << c.name;
    }
    tagBMChangeMapAsk ask;
    LogCapture log;
    // A null buffer is refused even with a size that would cover the fixed fields, and the log
    // line then carries no hex.
    EXPECT_EQ(ask.ReadData(nullptr, 31), 0);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Error in tagBMChangeMapAsk :  "});
}
