// A player's change of map over a map list of our own (data map 101 served by
// map 101's two copies, lines 0 and 1, and map 102's one copy, line 2; map 201
// a dungeon; map 301 a map the game data has no record of) and map records of
// our own (entry periods on maps 401 to 405): the ask, the departure with
// everything the player takes along, the arrival that makes it all again, the
// refusal told to the client, and the records, byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "GameLogic/GameWorld/Player/PlayerChangeMap.h"
#include "GameLogic/GameWorld/Player/PlayerMapArrival.h"
#include "GameLogic/GameWorld/Player/tagBMCanChangeMap.h"
#include "GameLogic/GameWorld/Player/tagMGPlayerRemap.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/TestMapInfo.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"
#include "tests/foundation/FakeClock.h"
#include "tests/platform/brindlemoor/TableTexts.h"

namespace
{
// The player most of these tests move around. The fixture gives it the same number as session and
// as index in the GameServer, which is why the remap expected of a departure carries kID three
// times in a row after its type byte.
constexpr int kID = 77;

// The 16 bytes of one buff inside a remap: kind, skill, remaining time, value, owner ID and owner
// type (1 + 2 + 4 + 4 + 4 + 1). Summon records and pet records share this layout, so a change to
// it shows in both.
Bytes SummonBuff(int kind, int skillID, DWORD remain, DWORD value, DWORD ownerID, int ownerType)
{
    // The casts cut to the width on the wire, so an argument past one byte for kind or owner type,
    // or past two for the skill, would lose its high part without a word.
    return Bytes().u8(BYTE(kind)).u16(WORD(skillID)).u32(remain).u32(value).u32(ownerID).u8(BYTE(ownerType));
}

// The map records: entry periods on maps 401 to 405.
std::string MapInfoBundle()
{
    using TestMapInfo::Row;
    // The first number of a period is its kind; the times follow in threes. Map 402 holds (6, 19,
    // 0) and (7, 21, 15) and so has two times, while the second three of map 403 are zeros and
    // count as no time. Map 301 gets no row on purpose: it is in the map list but has no record,
    // which the failed departure relies on.
    return TestMapInfo::Bundle({
        Row(101, 0),
        Row(201, 1),
        Row(401, 0, {1, 0, 20, 30}),           // daily, one time
        Row(402, 0, {2, 6, 19, 0, 7, 21, 15}), // weekly, two times
        Row(403, 0, {3, 15, 8, 45, 0, 0, 0}),  // monthly, one time
        Row(404, 0, {0}),                      // no period
        Row(405, 0, {9, 1, 2, 3}),             // a period nobody knows
    });
}

// Fixture with one player, kID, on copy 1 of map 101 at (10, 12). The tests drive its two halves,
// Leaving() for the ask and the departure and Arrival() for what happens on the new map, and then
// compare the recorded packets and the captured log lines exactly, so one extra packet or line
// fails a test.
class ChangeMapTest : public SightWorld
{
protected:
    // Order matters here: the base builds the world and the manager, then the map list and map
    // records are loaded, and then the player is added. The recorder and the log are emptied last,
    // so a test sees what it causes itself and nothing of the setup.
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t101\t2\t0\t0\n"
                                                          "102\tLineTwo\t101\t1\t0\t2\n"
                                                          "201\tSampleFB\t201\t4\t4\t0\n"
                                                          "301\tNoRecord\t301\t1\t0\t0\n");
        m_Manager->LoadMapList(list, 0);
        const std::string bundle = MapInfoBundle();
        // This replaces the sample map records for the whole process, not just for this fixture,
        // so TearDown has to undo it. The assertion stops the test early, since without these rows
        // the later failures would be hard to read.
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(reinterpret_cast<const BYTE*>(bundle.data()),
                                                          DWORD(bundle.size())));
        m_Manager->SetMapID(101);
        m_Player = AddPlayer(kID, 10, 12);
        m_Player->GetPlayerData().RealMapID = 101;
        m_Player->SetCopyMapID(1);
        // Family, country, team and team level are what the ask must repeat to the GameServer.
        // Request() has the same values written into it, so they have to be changed in both places
        // together.
        m_Player->GetPlayerData().FamilyID = 0x0A0B0C0D;
        m_Player->GetPlayerData().Country = 3;
        m_Player->GetStateAccess().SetTeamID(0x01020304, false);
        m_Player->GetStateAccess().SetTeamLV(2, false);
        m_Recorder.Reset();
        m_Log.Clear();
    }
    // The game data is reached through a global accessor and outlives the fixture. Loading nothing
    // here takes back the table that SetUp put in.
    void TearDown() override
    {
        SightWorld::TearDown();
        // The next test finds the sample tables.
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(nullptr, 0));
    }

    // One recorded packet without its receiver. The defaulted comparison lets a test compare whole
    // lists, so order, count, option and destination are checked along with the bytes. Destination
    // 1 carries what the client is told, 2 the ask, the remap and the unsaved logout.
    struct Sent
    {
        std::string Bytes;
        int Option;
        int Destination;
        bool operator==(const Sent&) const = default;
    };
    // Picks one player's packets in the order they were sent. It goes by the ID noted in the
    // recording, not by the player object, so it still finds them after the player has left and
    // its object is empty.
    std::vector<Sent> SentBy(int playerID) const
    {
        std::vector<Sent> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
                out.push_back({p.Bytes, p.Option, p.Destination});
        return out;
    }
    PlayerChangeMap& Leaving() { return m_Player->GetChangeMap(); }
    PlayerMapArrival& Arrival() { return m_Player->GetMapArrival(); }

    // An answer that accepts the player for the map, place and copy.
    void Answer(DWORD mapID, DWORD x, DWORD y, BYTE copy, BYTE takeTruck)
    {
        // The fields are filled in directly, so a departure can be tested without an ask before
        // it. The answer is stored in the player, and the next DoResetWorldPosAndClear takes its
        // target map, place, copy and truck choice from it.
        tagBMCanChangeMap answer;
        answer.ErrorCode = 3;
        answer.MapID = mapID;
        answer.PosX = x;
        answer.PosY = y;
        answer.CopyMapID = copy;
        answer.TakeTruck = takeTruck;
        Leaving().SetCanChangeMapAnswer(answer);
    }

    // Belongs to the world's pool, not to the fixture, so it must not be deleted. After a
    // departure the pointer can still be read: the object has gone back to the pool empty, and
    // tests check exactly that.
    Player* m_Player = nullptr;
    FakeClock m_Clock;
    // A member, so it already captures while SetUp runs; that is why SetUp clears it at the end.
    LogCapture m_Log;
};

// ---------------------------------------------------------------------------
// The records

TEST(ChangeMapRecords, TheRemapRecordReadsEveryListAfterItsCountAndWritesTheSameBytes)
{
    // Three bytes, matching the u32(3) written before the body below. The account is a fixed block
    // of 381 bytes behind its own length.
    const std::string body = "\x01\x02\x03";
    const std::string account(381, 'a');
    // A record with at least one entry in each list: truck, summon with a buff, two NPCs, pet with
    // a buff. A list read with a wrong count or entry size shifts what follows, and the checks of
    // the CRC, the pet and the user data near the end would then fail.
    const Bytes in = Bytes()
                         .u8(8) // the type it arrives with
                         .u32(77)
                         .u32(0x11223344)
                         .u32(5)
                         .u16(102)
                         .u16(30)
                         .u16(40)
                         .u16(1)
                         .u16(101)
                         .u32(101)
                         .u16(1)
                         .u16(10)
                         .u16(12)
                         .u16(1)
                         .u32(3)
                         .raw(body)
                         .u16(381)
                         .raw(account)
                         .u8(1)
                         .u32(900).u32(5000).u32(1).u32(1004).u32(77).u32(300).u32(0).u8(2) // truck
                         .u8(1)
                         .u32(901).u32(1002).u16(1).u32(5).u32(250).u32(1).u32(30000).u8(1) // summon
                         .raw(SummonBuff(1, 5002, 6000, 11, 31, 1))
                         .u8(2)
                         .u8(1)
                         .u8(2)
                         .u32(1003).u16(4)
                         .u32(1004).u16(1)
                         .u32(0xCAFEBABE)
                         .u8(1)
                         .u8(0)
                         .u8(1)
                         .u32(1231).u32(500).u32(0).u32(20).u32(21).u32(22).u32(23).u32(24).u32(2).u32(3).u8(1).u8(1)
                         .raw(SummonBuff(2, 5003, 7000, 1, 2, 2))
                         .u32(2)
                         .raw("ud");
    tagMGPlayerRemap remap;
    // ReadData returns the bytes it used. Equality with the size of the input shows that nothing
    // was left over behind the user data.
    ASSERT_EQ(remap.ReadData(in.data(), in.size()), in.size());
    EXPECT_EQ(remap.PlayerID, 77u);
    EXPECT_EQ(remap.IndexInGameServer, 5u);
    EXPECT_EQ(remap.DestMapID, 102);
    EXPECT_EQ(remap.FromDataMapID, 101u);
    EXPECT_EQ(remap.PackData, body);
    EXPECT_EQ(remap.Account, account);
    ASSERT_EQ(remap.Trucks.size(), 1u);
    EXPECT_EQ(remap.Trucks[0].Mode, 2);
    ASSERT_EQ(remap.Summons.size(), 1u);
    EXPECT_EQ(remap.Summons[0].Buffs.size(), 1u);
    EXPECT_EQ(remap.LastVehicle, 2);
    EXPECT_EQ(remap.LastRidehorseState, 1);
    ASSERT_EQ(remap.CreateNPCs.size(), 2u);
    // The second entry is checked rather than the first, because it comes out right only if the
    // reader steps over exactly one ID and count, 4 + 2 bytes.
    EXPECT_EQ(remap.CreateNPCs[1].NPCID, 1004u);
    EXPECT_EQ(remap.CRC, 0xCAFEBABEu);
    EXPECT_EQ(remap.ChangeLine, 1);
    ASSERT_EQ(remap.Pets.size(), 1u);
    EXPECT_EQ(remap.Pets[0].Buffs[0].SkillID, 5003);
    EXPECT_EQ(remap.UserData, "ud");

    // Written again, with the type of a leaving player.
    std::string out;
    // The record arrives with type 8, but Write puts 4 in front whatever was read. The comparison
    // therefore swaps the first byte and expects the remaining bytes to be the same.
    remap.Write(out);
    EXPECT_EQ(out, std::string(1, '\x04') + in.b.substr(1));
    // GetLength must agree with what Write produces, buffs inside summons and pets included.
    EXPECT_EQ(remap.GetLength(), in.size());
}

// The record breaks off inside the account: 381 bytes are promised and three follow. The read must
// fail as a whole, returning 0, leaving the target untouched and logging one error that does not
// show the player's save data.
TEST(ChangeMapRecords, ACutRemapIsRefusedAndLoggedWithoutTheSaveBody)
{
    LogCapture log;
    // A save body holding a secret, then the record ends inside the account.
    const Bytes in = Bytes().u8(8).raw(std::string(34, '\0')).u32(6).raw("SECRET").u16(381).raw("abc");
    // The target gets an ID of its own first. The player ID in the cut record is 0, so finding 5
    // afterwards proves that the fields before the break were not copied in.
    tagMGPlayerRemap remap;
    remap.PlayerID = 5;
    EXPECT_EQ(remap.ReadData(in.data(), in.size()), 0);
    EXPECT_EQ(remap.PlayerID, 5u); // kept what it held
    const std::vector<std::string> errors = log.Texts(lsError);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match at the start only, so this asks whether the line begins with
    // the prefix. The rest of the line is left open.
    EXPECT_EQ(errors[0].rfind("Error in tagMGPlayerRemap : ", 0), 0u);
    // The hex form of the word consists of digits alone, so the search finds it whether a dump
    // writes its letters large or small.
    EXPECT_EQ(errors[0].find("534543524554"), std::string::npos) << errors[0]; // "SECRET" in hex
}

// The fixed part is type, error code, three DWORDs, the truck flag, one byte these checks pass
// over (0xEE), the copy and the message length: 1 + 1 + 12 + 1 + 1 + 1 + 1 = 18. With the two
// bytes of "hi" the read returns 20.
TEST(ChangeMapRecords, TheAnswerOfTheGameServerIsEighteenBytesAndItsMessage)
{
    const Bytes in = Bytes().u8(6).u8(3).u32(0x00010066).u32(30).u32(40).u8(1).u8(0xEE).u8(2).u8(2).raw("hi");
    tagBMCanChangeMap answer;
    ASSERT_EQ(answer.ReadData(in.data(), in.size()), 20);
    EXPECT_EQ(answer.ErrorCode, 3);
    // The answer keeps the full 32 bits of the map ID, 0x10066. The cut to 16 bits happens later,
    // when the remap is written, and is checked with the dungeon case further down.
    EXPECT_EQ(answer.MapID, 0x00010066u);
    EXPECT_EQ(answer.PosX, 30u);
    EXPECT_EQ(answer.PosY, 40u);
    EXPECT_EQ(answer.TakeTruck, 1);
    EXPECT_EQ(answer.CopyMapID, 2);
    EXPECT_EQ(answer.Msg, "hi");
}

// ---------------------------------------------------------------------------
// The ask

// The request the player must send: 31 bytes and the message.
Bytes Request(DWORD mapID, int32_t lineMapID, DWORD x, DWORD y, BYTE type, BYTE copy, const std::string& msg)
{
    // The fixed part adds up to 31 bytes: the type, four DWORDs (17), kind and copy (19), team and
    // its level (24), family and country (29), and the message length (31). The line's map is
    // signed because -1 is a value it really takes.
    return Bytes()
        .u8(12)
        .u32(mapID)
        .i32(lineMapID)
        .u32(x)
        .u32(y)
        .u8(type)
        .u8(copy)
        .u32(0x01020304)
        .u8(2)
        .u32(0x0A0B0C0D)
        .u8(3)
        .u16(WORD(msg.size()))
        .raw(msg);
}

// Each case fixes both the line asked for and the copy the player stands in, since either can
// decide the result. The request names the data map asked for and, beside it, the map that serves
// the chosen line.
TEST_F(ChangeMapTest, TheAskNamesTheLineMapAndCopyOfTheLineChosen)
{
    struct Case
    {
        const char* name;
        int32_t line;
        bool keepCopy;
        int32_t playerCopy;
        Bytes expected;
    };
    const Case cases[] = {
        // -1: the player's own line, copy 1 of map 101.
        {"own line", -1, false, 1, Request(101, 101, 30, 40, 5, 1, "go")},
        {"line of another map", 2, false, 1, Request(101, 102, 30, 40, 5, 0, "go")},
        {"keeps its copy", 0, true, 1, Request(101, -1, 30, 40, 5, 1, "go")},
        {"empty message", 0, false, 1, Request(101, 101, 30, 40, 5, 0, "")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Recorder.Reset();
        m_Player->SetCopyMapID(c.playerCopy);
        m_Manager->SetTick(4321);
        // The message is worked out from the expected size: 31 bytes leave no room for one, while
        // the other cases are 33 bytes long because of "go".
        Leaving().ResetWorldPosReq(101, 30, 40, 5, c.line, c.expected.size() == 31 ? "" : "go", c.keepCopy);
        EXPECT_EQ(SentBy(kID), (std::vector<Sent>{{c.expected.b, 0, 2}}));
        // The ask notes the tick at which it was sent, taken from the manager and not from a clock
        // read.
        EXPECT_EQ(Leaving().GetResetWorldPosAskTick(), 4321);
    }
    // Only the asks' own lines, object warnings written at the error level.
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{
                                        "0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, -1)",
                                        "0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, 2)",
                                        "0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, 0)",
                                        "0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, 0)",
                                    }));
}

// The choice is random, so the test fixes the set it may come from and not the result. Repeating
// each case 20 times makes it likely that a choice outside the set is caught.
TEST_F(ChangeMapTest, ARandomCopyOrLineIsOneTheMapHas)
{
    struct Case
    {
        const char* name;
        int32_t line;
        bool keepCopy;
        int32_t playerCopy;
        std::vector<int32_t> lineMapIDs; // the LineMapIDs that may come
        int copyLimit;                   // the copy below it
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"-2: a copy of the map asked", -2, false, 1, {101}, 2,
         {"0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, -2)"}},
        {"a copy the map lacks", 0, true, 5, {-1}, 2, {"0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, 0)"}},
        {"a line the data map lacks", 9, false, 1, {101, 102}, 2,
         {"0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, 9)", "Player::ResetWorldPosReq fbID = 9 not found!"}},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 20; ++round)
        {
            SCOPED_TRACE(c.name);
            m_Recorder.Reset();
            m_Log.Clear();
            m_Player->SetCopyMapID(c.playerCopy);
            Leaving().ResetWorldPosReq(101, 30, 40, 5, c.line, "", c.keepCopy);
            const std::vector<Sent> sent = SentBy(kID);
            ASSERT_EQ(sent.size(), 1u);
            const std::string& b = sent[0].Bytes;
            ASSERT_EQ(b.size(), 31u);
            // Bytes 5 to 8 follow the type and the map ID, lowest byte first. The casts to BYTE
            // keep a char with its top bit set from being sign-extended, which would spoil the
            // bytes above it; four times 0xFF must come out as -1.
            const int32_t lineMapID = int32_t(BYTE(b[5]) | BYTE(b[6]) << 8 | BYTE(b[7]) << 16 | BYTE(b[8]) << 24);
            EXPECT_NE(std::find(c.lineMapIDs.begin(), c.lineMapIDs.end(), lineMapID), c.lineMapIDs.end());
            // The copy lies at offset 18, behind the type, four DWORDs and the one-byte kind: 1 +
            // 16 + 1.
            EXPECT_LT(BYTE(b[18]), c.copyLimit);
            EXPECT_EQ(m_Log.Texts(lsError), c.errors);
        }
}

// Both cases fail before a packet is made, but they leave the player differently: an unknown map
// lets it move again, a negative line below -2 does not touch that state.
TEST_F(ChangeMapTest, AnAskThatCannotBeRoutedSendsNothingAndSaysWhy)
{
    struct Case
    {
        const char* name;
        int32_t mapID;
        int32_t line;
        std::vector<std::pair<int, std::string>> lines;
        BYTE canMove;
    };
    const Case cases[] = {
        {"unknown map",
         999,
         0,
         {{lsError, "0x0\t77\t77 : Player::ResetWorldPos(999, 30, 40, 0)"},
          {lsError, "0x0\t77\tmapID 999 not found in MapID.txt"}},
         1},
        {"a negative line",
         101,
         -3,
         {{lsError, "0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, -3)"},
          {lsError, "0x0\t77\t77 : Player::ResetWorldPos(101, 30, 40, -3) toFbID:-1"}},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Recorder.Reset();
        m_Log.Clear();
        // Starts at 0 so that a release by the ask can be seen; with 1 here both outcomes would
        // look alike.
        m_Player->GetActionControl().SetCanMove(0);
        Leaving().ResetWorldPosReq(c.mapID, 30, 40, 5, c.line, "go");
        EXPECT_TRUE(SentBy(kID).empty());
        // Compares level and text of the complete log, not just the errors, so an extra line at
        // another level fails as well.
        EXPECT_EQ(m_Log.Lines(), c.lines);
        EXPECT_EQ(m_Player->GetActionControl().GetCanMove(), c.canMove);
    }
}

TEST_F(ChangeMapTest, TheClientIsToldItsNewPlaceOnlyOnAMapOfTheList)
{
    // Map 102 is told to the client as its data map, 101. The coordinates travel as 16 bits, so
    // 0x10030 arrives as 0x30. The second call, for map 999, must add no packet and one config
    // error.
    Leaving().Sync_SetWorldPos(102, 0x10030, 40);
    Leaving().Sync_SetWorldPos(999, 1, 2);
    EXPECT_EQ(SentBy(kID), (std::vector<Sent>{{Bytes().u8(4).u8(1).u32(101).u16(0x30).u16(40).b, 0, 1}}));
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"Player::Sync_SetWorldPos() mapid = 999 not found!"});
}

TEST_F(ChangeMapTest, TheNPCListAnswersZeroOutsideItsEntries)
{
    Leaving().AddChangeMapTakeCreateNPC(1003, 4);
    // The largest 16-bit count, to show that it comes back as 65535 and not as a negative number.
    Leaving().AddChangeMapTakeCreateNPC(1004, 0xFFFF);
    EXPECT_EQ(Leaving().GetChangeMapTakeNPCCount(), 2);
    EXPECT_EQ(Leaving().GetChangeMapTakeNPCIDByIndex(1), 1004u);
    EXPECT_EQ(Leaving().GetChangeMapTakeNPCCountByIndex(1), 0xFFFF);
    // The two indexes right outside a list of two entries, one on either side.
    for (int index : {-1, 2})
    {
        EXPECT_EQ(Leaving().GetChangeMapTakeNPCIDByIndex(index), 0u);
        EXPECT_EQ(Leaving().GetChangeMapTakeNPCCountByIndex(index), 0);
    }
    Leaving().ClearChangeMapTakeCreateNPC();
    EXPECT_EQ(Leaving().GetChangeMapTakeNPCCount(), 0);
}

// An accepted change is not carried out on the spot. It becomes a queued script ask holding the
// player's index, not its ID, and the tick; the test reads the queue in place of the script thread
// and expects no packet.
TEST_F(ChangeMapTest, AnAcceptIsHandedToTheScriptsWithThePlayersIndexAndTheTick)
{
    TempDir programDir;
    // Registers OnCanGo under the class name that the accept looks for. The function name that
    // comes out of the queue shows that the lookup went through this entry.
    const std::string ini =
        "[CanGo]\nScriptName=Go.py\nRegType=1\nClassName=PlayerCanResetWorldPos\nFuncName=OnCanGo\n";
    ASSERT_TRUE(GetClientScriptLoader()->Load(programDir.Path(), m_Dir.Write("Script.ini", ini), programDir.Path() + "/"));
    m_Manager->SetTick(5555);
    tagScriptAsk ask;
    // The queue belongs to the global loader, so it may still hold asks from before. Emptying it
    // first makes the list below the work of the one call under test.
    while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
        ; // asks that earlier steps queued
    m_Log.Clear();

    Leaving().PlayerCanResetWorldPos();

    std::vector<std::pair<int, int>> asks;
    while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
    {
        EXPECT_EQ(ask.Function, "OnCanGo");
        asks.emplace_back(ask.Object, ask.Value);
    }
    EXPECT_EQ(asks, (std::vector<std::pair<int, int>>{{m_Player->GetIndex(), 5555}}));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"0x0\t77\t77 PlayerCanResetWorldPos()"});
    EXPECT_TRUE(SentBy(kID).empty());
}

// ---------------------------------------------------------------------------
// The departure

TEST_F(ChangeMapTest, ThePlayerLeavesWithItsTruckSummonsSummonedPetAndEverythingTheScriptsGaveIt)
{
    // Tick 40000 goes with the born time 10000 and the lifetime 60000 set below: 30000 have
    // passed, so the remap must carry 60000 - 30000 = 30000 as the time left.
    m_Manager->SetTick(40000);
    NPCManager* npcs = m_World->GetNPCManager();
    Truck* truck = npcs->AddPlayerTruck(kID);
    ASSERT_NE(truck, nullptr);
    truck->SetNPCTypeID(1004);
    truck->SetOwnerID(kID);
    truck->SetMoney(5000);
    truck->SetMoneyType(1);
    truck->SetMode(2);
    truck->Reborn(11, 12, false);
    truck->SetHP(300, 0, false);
    m_Player->GetStateAccess().SetTruck(truck);
    std::vector<SummonNPC*> summons;
    for (int i = 0; i < 3; ++i)
    {
        SummonNPC* summon = npcs->AddPlayerSummonNPC();
        ASSERT_TRUE(summon->SetNPCTypeID(1002));
        summon->SetOwner(m_Player);
        m_Player->AddSummon(summon);
        summon->Reborn(10, 11, false);
        // 250, 251 and 252: different values show that the three summons are written in the order
        // in which they were added.
        summon->SetHP(250 + i, 0, false);
        summon->SetBornTime(10000);
        summon->SetLastTime(60000);
        summons.push_back(summon);
    }
    // The first summon alone gets a buff. Its record then ends in a count of 1 and the buff, the
    // other two in a count of 0, so the test covers both forms in one packet.
    CBuff* boon = summons[0]->GetBuffState()->AddBuff(5002, 0, false, false);
    ASSERT_NE(boon, nullptr);
    boon->SetRemainTime(6000);
    boon->SetValue(11);
    boon->SetOwnerID(kID);
    boon->SetOwnerType(gotPlayer);
    // This pet is never called out. The remap must hold one pet record, for the summoned pet; the
    // resting one travels in no record of its own.
    RolePet* resting = m_Player->GetPetMgr()->PetList_Add(1002);
    RolePet* out = m_Player->GetPetMgr()->PetList_Add(1003);
    ASSERT_TRUE(resting && out);
    out->Summon(10, 13);
    out->SetGrade(2, false);
    out->SetQualityLV(3, false);
    Leaving().AddChangeMapTakeCreateNPC(1003, 4);
    // 0x101 does not fit the one byte the remap has for it. The low byte, 1, is what arrives, and
    // the flag on the player is cleared once it has left.
    m_Player->GetAttributeSetters().SetPlayerChangeLine(0x101);
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The record must carry three bytes, so the user data has to be handled by length all the way.
    m_Player->GetLifeState().MapTransferUserData = std::string("u\0d", 3);
    m_Player->GetStateAccess().SetPlayerVehicle(pvHorse);
    m_Player->GetActionState().PlayerRidehorseState = 1;
    Answer(102, 30, 40, 2, 1);

    // What the player is at the moment it leaves, to be carried unchanged.
    const std::string body = m_Player->GetPackData();
    const std::string account = m_Player->GetAccountData().GetBuffer();
    const DWORD petMaxHP = DWORD(out->GetMaxHP());
    // Ten DWORDs, the training flag and a buff count of 0. The values are read from the pet now,
    // before the departure, because leaving calls the pet back.
    const Bytes petRecord = Bytes()
                                .u32(DWORD(out->GetID()))
                                .u32(petMaxHP)
                                .u32(DWORD(out->GetMaxHPEx()))
                                .u32(DWORD(out->GetMinAtk()))
                                .u32(DWORD(out->GetDef()))
                                .u32(DWORD(out->GetMAtkMin()))
                                .u32(DWORD(out->GetMDef()))
                                .u32(DWORD(out->GetLeftPoints()))
                                .u32(2)
                                .u32(3)
                                .u8(0)
                                .u8(0);
    Bytes summonRecords;
    for (int i = 0; i < 3; ++i)
    {
        summonRecords.u32(DWORD(summons[size_t(i)]->GetID())).u32(1002).u16(1).u32(5).u32(DWORD(250 + i)).u32(0)
            .u32(30000).u8(i == 0 ? 1 : 0);
        if (i == 0)
            summonRecords.raw(SummonBuff(bfBuff, 5002, 6000, 11, kID, gotPlayer));
    }
    // The full record, built from the state saved above. The CRC near the end covers the save body
    // alone and not the fields around it, and the last line written is the user data with its own
    // 32-bit length.
    const Bytes remap = Bytes()
                            .u8(4)
                            .u32(kID)
                            .u32(kID) // the session
                            .u32(kID) // the index in the GameServer
                            .u16(102)
                            .u16(30)
                            .u16(40)
                            .u16(2)
                            .u16(101)
                            .u32(101)
                            .u16(1)
                            .u16(10)
                            .u16(12)
                            .u16(1) // line of map 101 copy 1
                            .u32(DWORD(body.size()))
                            .raw(body)
                            .u16(381)
                            .raw(account)
                            .u8(1)
                            .u32(DWORD(truck->GetID())).u32(5000).u32(1).u32(1004).u32(kID).u32(300).u32(0).u8(2)
                            .u8(3)
                            .raw(summonRecords)
                            .u8(pvHorse)
                            .u8(1)
                            .u8(1)
                            .u32(1003).u16(4)
                            .u32(CRC32(0, reinterpret_cast<const BYTE*>(body.data()), int(body.size())))
                            .u8(1) // the low byte of the change-line flag
                            .u8(0)
                            .u8(1)
                            .raw(petRecord)
                            .u32(3)
                            .raw(std::string("u\0d", 3));

    ASSERT_TRUE(Leaving().DoResetWorldPosAndClear());
    const std::vector<Sent> sent = SentBy(kID);
    // Two packets, and their order is part of the check: the client first hears its new place,
    // then the remap goes out with option 1 as the player's last packet.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Sent{Bytes().u8(4).u8(1).u32(101).u16(30).u16(40).b, 0, 1}));
    EXPECT_EQ(sent[1], (Sent{remap.b, 1, 2}));

    // Gone from the map: the object is back in the pool, logged off.
    EXPECT_TRUE(m_Player->IsEmpty());
    EXPECT_EQ(m_Player->GetIsLoginOff(), 1);
    EXPECT_EQ(m_Player->GetScriptValues().PlayerChangeLine, 0);
    EXPECT_EQ(npcs->GetTruckCount(), 0); // the truck went with it
    // The pet was called back by the departure, not merely left out of sight. Its object can still
    // be asked because the pointer was kept from before.
    EXPECT_FALSE(out->GetIsSummon());
}

// A player's summons leave the map with it, whether it changes map or logs
// out: its viewers are told they are gone, none stays standing or naming the
// player's object, and their objects serve the next summons.
TEST_F(ChangeMapTest, ThePlayersSummonsLeaveTheMapWithIt)
{
    NPCManager* npcs = m_World->GetNPCManager();
    Player* viewer = AddPlayer(40, 12, 12);
    // Counted after both players exist and before the first summon, so the difference at the end
    // comes from the summons.
    const int32_t live = m_Manager->LiveGameObjCount;
    struct Case
    {
        const char* What;
        bool Logout;
    };
    // The change of map comes first and uses the fixture's player. Once that one is gone its ID is
    // free, so the second round can add a new player under the same ID and log it out.
    for (const Case& c : {Case{"change of map", false}, Case{"logout", true}})
    {
        SCOPED_TRACE(c.What);
        Player* leaving = c.Logout ? AddPlayer(kID, 10, 12) : m_Player;
        std::vector<SummonNPC*> summons;
        for (int i = 0; i < 2; ++i)
        {
            SummonNPC* summon = leaving->GetCombat().SummonNewNPC();
            ASSERT_NE(summon, nullptr);
            ASSERT_TRUE(summon->SetNPCTypeID(1002));
            summon->Reborn(11 + i, 11, false);
            summons.push_back(summon);
        }
        // The IDs have to be noted now: leaving sets the ID of each summon object to 0, and the
        // packets to the viewer name the old one.
        std::vector<int> ids;
        for (SummonNPC* summon : summons)
            ids.push_back(summon->GetID());
        // Puts the summons into the viewer's sight. Without it there would be nothing to take
        // away, and no notice of their leaving to look for.
        viewer->RefreshView();
        for (SummonNPC* summon : summons)
            ASSERT_TRUE(viewer->CanSeeOther(summon));
        m_Recorder.Reset();

        if (c.Logout)
            leaving->DoDisconnect();
        else
        {
            Answer(102, 30, 40, 2, 0);
            ASSERT_TRUE(Leaving().DoResetWorldPosAndClear());
        }
        const std::vector<Sent> toViewer = SentBy(40);
        for (int id : ids)
        {
            const std::string disappear = Bytes().u8(0x04).u8(0x07).u16(1).u32(DWORD(id)).b;
            // Exactly one notice for each summon: none would leave a ghost on the viewer's screen,
            // and two would mean that it was removed twice.
            EXPECT_EQ(std::count_if(toViewer.begin(), toViewer.end(),
                                    [&](const Sent& sent) { return sent.Bytes == disappear; }),
                      1)
                << "the viewer is told summon " << id << " is gone";
        }
        EXPECT_EQ(npcs->GetSummonNPCCount(), 0);
        for (size_t i = 0; i < summons.size(); ++i)
        {
            EXPECT_EQ(npcs->FindNPCByID(ids[i]), nullptr);
            EXPECT_EQ(summons[i]->GetID(), 0) << "free for the next summon";
            EXPECT_EQ(summons[i]->GetOwner(), nullptr);
            EXPECT_EQ(summons[i]->GetCurZone(), nullptr) << "off the map";
            EXPECT_FALSE(viewer->CanSeeOther(summons[i]));
        }
        // A fresh look around must find nothing, neither a summon left in a cell nor the player
        // that has gone.
        viewer->RefreshView();
        EXPECT_EQ(viewer->GetInSightObjCount(), 0);
        EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
    }
    // Two rounds make four summons, yet the number of live objects rises by two. That holds only
    // if the first round gave its objects back in a state in which they could be used again.
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 2) << "the logout's summons took the change of map's objects";
}

// Each case leaves with one difference in where the player is or what it was given, and the remap
// is read back with ReadData instead of being compared byte by byte, so that the table can list
// just the fields that change.
TEST_F(ChangeMapTest, WhatTheRemapCarriesDependsOnWhereThePlayerIsAndWhatItWasGiven)
{
    struct Case
    {
        const char* name;
        int32_t hostedMap;   // the map of this server
        bool mapLoaded;      // the client loaded the map
        BYTE takeTruck;
        BYTE vehicle, ridehorse; // expected
        WORD fromMap;
        DWORD fromDataMap;
        WORD fromCopy, fromX, fromY;
        BYTE trucks;
        DWORD answerMap;
        WORD destMap;
        size_t packets; // the client's new place, then the remap
    };
    // A loaded map gives the current vehicle, pvTruck, and the current riding state 0; before
    // loading, the pvHorse and 4 of the arrival are passed on instead. In the dungeon the place of
    // origin is the stored 501, 502, copy 3 at (60, 70). Target 0x10066 is cut to 0x66, which is
    // 102.
    const Case cases[] = {
        {"ordinary map, loaded, truck left", 101, true, 0, pvTruck, 0, 101, 101, 1, 10, 12, 0, 102, 102, 2},
        // Before the client loaded the map, the vehicle it arrived with.
        {"not yet loaded", 101, false, 1, pvHorse, 4, 101, 101, 1, 10, 12, 0, 102, 102, 2},
        // In a dungeon, the place it entered the dungeon from. A map ID past
        // 16 bits is cut, and the client, told of no such map, gets nothing.
        {"dungeon", 201, true, 1, pvTruck, 0, 501, 502, 3, 60, 70, 0, 0x10066, 0x66, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Recorder.Reset();
        m_Manager->SetMapID(c.hostedMap);
        Player* player = AddPlayer(kID + 1, 10, 12);
        player->GetPlayerData().RealMapID = DWORD(c.hostedMap);
        player->SetCopyMapID(1);
        player->SetMapLoadOK(c.mapLoaded);
        player->GetStateAccess().SetPlayerVehicle(pvTruck);
        tagMGPlayerRemap arrived;
        arrived.LastVehicle = pvHorse;
        arrived.LastRidehorseState = 4;
        player->GetMapArrival().SetPlayerRemap(arrived);
        // Set in all three cases, although just the dungeon case may use them. On the ordinary map
        // the expected origin stays 101 at (10, 12), which shows that the stored values do not
        // leak in.
        player->GetMapArrival().SetFromMapID(501);
        player->GetMapArrival().SetFromDataMapID(502);
        player->GetMapArrival().SetFromCopyMapID(3);
        player->GetMapArrival().SetFromPosX(60);
        player->GetMapArrival().SetFromPosY(70);
        tagBMCanChangeMap answer;
        answer.MapID = c.answerMap;
        answer.TakeTruck = c.takeTruck; // there is no truck to take
        player->GetChangeMap().SetCanChangeMapAnswer(answer);
        ASSERT_TRUE(player->GetChangeMap().DoResetWorldPosAndClear());

        const std::vector<Sent> sent = SentBy(kID + 1);
        ASSERT_EQ(sent.size(), c.packets);
        // The remap is the last packet in each case, whether or not the client's new place went
        // out before it.
        const std::string& bytes = sent.back().Bytes;
        tagMGPlayerRemap remap;
        ASSERT_GT(remap.ReadData(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size())), 0);
        EXPECT_EQ(remap.DestMapID, c.destMap);
        EXPECT_EQ(remap.FromMapID, c.fromMap);
        EXPECT_EQ(remap.FromDataMapID, c.fromDataMap);
        EXPECT_EQ(remap.FromCopyMapID, c.fromCopy);
        EXPECT_EQ(remap.FromPosX, c.fromX);
        EXPECT_EQ(remap.FromPosY, c.fromY);
        EXPECT_EQ(remap.LastVehicle, c.vehicle);
        EXPECT_EQ(remap.LastRidehorseState, c.ridehorse);
        EXPECT_EQ(remap.Trucks.size(), c.trucks);
        EXPECT_EQ(remap.ChangeLine, 0); // no flag set: none carried
    }
}

// The departure needs the record of the map the player is standing on, and map 301 has none. It
// must give up before anything is sent or taken apart, and free the client, which is waiting for
// an answer.
TEST_F(ChangeMapTest, WithoutARecordOfItsMapThePlayerStaysAndItsClientIsAnswered)
{
    // The map of this server has no record in the game data.
    m_Manager->SetMapID(301);
    m_Player->GetActionControl().SetCanMove(0);
    Leaving().AddChangeMapTakeCreateNPC(1003, 4);
    Answer(102, 30, 40, 0, 1);
    m_Log.Clear();

    EXPECT_FALSE(Leaving().DoResetWorldPosAndClear());
    // No new place, no remap: the notice that the target cannot be entered.
    EXPECT_EQ(SentBy(kID), (std::vector<Sent>{{Bytes().u8(2).u8(0x12).u8(18).raw("ObjectMapNonentity").u8(0).b, 0, 1}}));
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{
                                          "0x0\t77\tcurPlayer 77 curPlayer->GetMapID() Error = 301",
                                          "0x0\t77\tPlayer::Notify_TargetMapServerCanotEnter mapid = not found!",
                                      }));
    // Where it stands, with everything it held.
    EXPECT_FALSE(m_Player->IsEmpty());
    EXPECT_EQ(m_Player->GetIsLoginOff(), 0);
    EXPECT_EQ(m_Player->GetActionControl().GetCanMove(), 1);
    // The list of NPCs to take along survives the failure, so a later attempt still has it.
    EXPECT_EQ(Leaving().GetChangeMapTakeNPCCount(), 1);
    EXPECT_EQ(m_Manager->GetPlayerManager()->GetPlayerByIndex(m_Player->GetIndex()), m_Player);
}

// ---------------------------------------------------------------------------
// The arrival

TEST_F(ChangeMapTest, AnArrivalMakesTheTruckSummonsAndPetsAgainWithTheirValuesAndBuffs)
{
    // Becomes the born time of the summons and the start tick of their buffs, both checked below.
    m_Manager->SetTick(90000);
    RolePet* pet = m_Player->GetPetMgr()->PetList_Add(1003);
    ASSERT_NE(pet, nullptr);
    pet->SetHP(100, 0, false); // alive: its hit points travel in the save body
    const DWORD petID = DWORD(pet->GetID());

    tagMGPlayerRemap remap;
    tagMGTruckChangeMap truck;
    truck.ID = 1;
    truck.Money = 5000;
    truck.MoneyType = 1;
    truck.NPCID = 1004;
    truck.OwnerID = 999; // not used: the player is the owner
    truck.HP = 300;
    truck.Mode = 2;
    // The same truck twice: the player can have one escort, so the second entry must not produce
    // another truck.
    remap.Trucks = {truck, truck}; // one escort only
    tagMGSummonChangeMap summon;
    summon.NPCID = 1002;
    // Both values are wider than what the summon takes: 0x0103 is cut to 3 and, on the next line,
    // 0x10007 to 7.
    summon.AIType = 0x0103;
    summon.LV = 0x10007;
    summon.HP = 250;
    summon.HPEx = 1;
    summon.LeftTime = 30000;
    tagMGSummonBuff boon{bfBuff, 5002, 6000, 11, 31, gotPlayer};
    tagMGSummonBuff lost{99, 5002, 1, 2, 3, gotNPC}; // a kind no summon has
    // The value travels unsigned; 0xFFFFFFFE must come back as the signed -2.
    tagMGSummonBuff harm{bfDeBuff, 5003, 7000, 0xFFFFFFFE, 9, gotNPC};
    // The unknown kind stands in the middle on purpose. If it ended the loop instead of being
    // skipped, the debuff behind it would be missing.
    summon.Buffs = {boon, lost, harm};
    remap.Summons = {summon, summon};
    remap.Summons[1].Buffs.clear();
    tagMGSummonPetChangeMap carried;
    carried.PetID = petID;
    carried.MaxHP = 500;
    carried.MinAtk = 20;
    carried.Def = 21;
    carried.MAtkMin = 22;
    carried.MDef = 23;
    carried.LeftPoints = 24;
    carried.Grade = 2;
    carried.QualityLV = 3;
    carried.IsTraining = 1;
    carried.Buffs = {boon};
    tagMGSummonPetChangeMap gone = carried;
    gone.PetID = 4444; // a pet the player no longer has
    // The missing pet comes first, so the pet after it is restored only if the loop carries on
    // past the error.
    remap.Pets = {gone, carried};
    Arrival().SetPlayerRemap(remap);
    m_Recorder.Reset();

    Arrival().InitChangeMapPlayerSummonInfo();

    // First the line, to the client.
    const std::vector<Sent> sent = SentBy(kID);
    ASSERT_FALSE(sent.empty());
    // The value 1 is the line: copy 1 of map 101, whose lines start at 0.
    EXPECT_EQ(sent[0], (Sent{Bytes().u8(4).u8(0x18).u32(kID).u8(gotPlayer).u16(CDBPlayerRefresh_FBID).u32(1).u32(0).b,
                             0, 1}));

    Truck* made = m_Player->GetStateAccess().GetTruck();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNPCID(), 1004);
    // The 999 in the record is ignored and the arriving player becomes the owner.
    EXPECT_EQ(made->GetOwnerID(), kID);
    EXPECT_EQ(made->GetMoney(), 5000);
    EXPECT_EQ(made->GetMoneyType(), 1);
    EXPECT_EQ(made->GetMode(), 2);
    EXPECT_EQ(made->GetHP(), 300);
    EXPECT_EQ(made->GetName(), m_Player->GetName());
    EXPECT_EQ(made->GetPosX(), 10);
    EXPECT_EQ(made->GetPosY(), 12);
    EXPECT_EQ(m_World->GetNPCManager()->GetTruckCount(), 1);

    ASSERT_EQ(m_Player->GetSummonCount(), 2);
    auto* first = dynamic_cast<SummonNPC*>(m_Player->GetSummonNPCAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNPCID(), 1002);
    EXPECT_EQ(first->GetLV(), 7);      // the low 16 bits
    EXPECT_EQ(first->GetAIType(), 3);  // the low 8 bits
    EXPECT_EQ(first->GetCountry(), 3);
    EXPECT_EQ(first->GetHP(), 250);
    EXPECT_EQ(first->GetHPEx(), 1);
    // The summon counts as born at the moment of arrival and its lifetime is the time it had left.
    // It therefore goes on for 30000 from tick 90000, and the time spent on the way costs it
    // nothing.
    EXPECT_EQ(first->GetBornTime(), 90000);
    EXPECT_EQ(first->GetLastTime(), 30000);
    EXPECT_EQ(first->GetPosX(), 10);
    // The buff of a kind without a list is skipped; the others come back.
    ASSERT_EQ(first->GetBuffState()->GetBuffCount(), 1);
    const CBuff* restored = first->GetBuffState()->GetBuff(0);
    EXPECT_EQ(restored->GetRemainTime(), 6000);
    EXPECT_EQ(restored->GetValue(), 11);
    EXPECT_EQ(restored->GetOwnerID(), 31);
    EXPECT_EQ(restored->GetOwnerType(), gotPlayer);
    EXPECT_EQ(restored->GetCalcStartTick(), 90000u);
    ASSERT_EQ(first->GetDeBuffState()->GetBuffCount(), 1);
    EXPECT_EQ(first->GetDeBuffState()->GetBuff(0)->GetValue(), -2);

    EXPECT_TRUE(pet->GetIsSummon());
    EXPECT_EQ(pet->GetMaxHP(), 500);
    // The record holds one attack value, and it sets both ends of the range; the magic attack
    // below works the same way.
    EXPECT_EQ(pet->GetMinAtk(), 20);
    EXPECT_EQ(pet->GetMaxAtk(), 20);
    EXPECT_EQ(pet->GetDef(), 21);
    EXPECT_EQ(pet->GetMAtkMin(), 22);
    EXPECT_EQ(pet->GetMAtkMax(), 22);
    EXPECT_EQ(pet->GetMDef(), 23);
    EXPECT_EQ(pet->GetLeftPoints(), 24);
    EXPECT_EQ(pet->GetGrade(), 2);
    EXPECT_EQ(pet->GetQualityLV(), 3);
    ASSERT_EQ(pet->GetBuffState()->GetBuffCount(), 1);
    EXPECT_EQ(pet->GetBuffState()->GetBuff(0)->GetValue(), 11);

    // One line for each entry that was dropped, in the order of the work: summons first, then
    // pets. The copied summon adds no second line because its buffs were cleared.
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{
                                        "Player::InitChangeMapPlayerSummonInfo buf type = 99 not found!",
                                        "Player::InitChangeMapPlayerSummonInfo pet id = 4444 not found!",
                                    }));
}

// The line is told to the client even when the remap is empty, and the missing truck, summons and
// pets are no errors.
TEST_F(ChangeMapTest, AnArrivalWithNothingCarriedOnlyShowsTheLine)
{
    Arrival().SetPlayerRemap(tagMGPlayerRemap());
    Arrival().InitChangeMapPlayerSummonInfo();
    EXPECT_EQ(SentBy(kID),
              (std::vector<Sent>{
                  {Bytes().u8(4).u8(0x18).u32(kID).u8(gotPlayer).u16(CDBPlayerRefresh_FBID).u32(1).u32(0).b, 0, 1}}));
    EXPECT_EQ(m_Player->GetStateAccess().GetTruck(), nullptr);
    EXPECT_EQ(m_Player->GetSummonCount(), 0);
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
}

TEST_F(ChangeMapTest, AnArrivalOfAPlayerInNoCopyMakesNothingAndSaysSo)
{
    tagMGPlayerRemap remap;
    // One blank summon, so that there is something the arrival could make if it did not stop at
    // the missing copy.
    remap.Summons.resize(1);
    Arrival().SetPlayerRemap(remap);
    m_Player->SetGameWorld(nullptr);
    Arrival().InitChangeMapPlayerSummonInfo();
    EXPECT_EQ(m_Player->GetSummonCount(), 0);
    EXPECT_EQ(m_World->GetNPCManager()->GetSummonNPCCount(), 0);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"0x0\t77\tPlayer::InitChangeMapPlayerSummonInfo player is in no map copy"});
    // Puts the world back, so that the teardown meets the player as SetUp left it.
    m_Player->SetGameWorld(m_World);
}

// A from-field that is still 0 is filled with the current value by the first getter that asks for
// it. That makes the first read a write: reading before a move fixes the old place, reading after
// it would fix the new one.
TEST_F(ChangeMapTest, WhereThePlayerCameFromFallsBackToWhereItStandsOnce)
{
    EXPECT_EQ(Arrival().GetFromPosX(), 10);
    EXPECT_EQ(Arrival().GetFromPosY(), 12);
    EXPECT_EQ(Arrival().GetFromMapID(), 101);
    EXPECT_EQ(Arrival().GetFromCopyMapID(), 1);
    EXPECT_EQ(Arrival().GetFromDataMapID(), 101);
    // Stored: a move does not change them any more.
    m_Player->ChangePos(20, 22);
    EXPECT_EQ(Arrival().GetFromPosX(), 10);
    // Looks at the stored field itself, without the getter, to show that the earlier call has
    // written 12 into the player's data.
    EXPECT_EQ(m_Player->GetPlayerData().FromPosY, 12);
}

// ---------------------------------------------------------------------------
// The refusal

// The notice with its key and integer parameters, as the client gets it.
std::string Notice(const std::string& key, const std::vector<int32_t>& params)
{
    // Two header bytes, the key behind a one-byte length, then the number of parameters, each a
    // 32-bit integer followed by a zero byte. The daily notice with {20, 30} thus ends in a count
    // of 2 and 2 * 5 = 10 bytes.
    Bytes b;
    b.u8(2).u8(0x12).u8(BYTE(key.size())).raw(key).u8(BYTE(params.size()));
    for (int32_t v : params)
        b.i32(v).u8(0);
    return b.b;
}

TEST_F(ChangeMapTest, ARefusedEntryIsExplainedToTheClientByItsReason)
{
    struct Case
    {
        const char* name;
        int32_t mapID;
        int32_t reason;
        std::string notice;
        std::vector<std::string> errors;
    };
    // Reason 5 is the one that looks at the map's entry period. The daily notice leaves out the
    // leading 0 of its three and sends 20 and 30; two weekly times give two keys joined by a bar
    // and six parameters. Reason 9 uses the key passed in, which the other reasons ignore.
    const Case cases[] = {
        {"no reason", 401, 0, Notice("ObjectMapNonentity", {}), {}},
        {"full", 401, 2, Notice("CJ_DT_LoadMost", {}), {}},
        {"no space", 401, 6, Notice("Join_Space_Lost", {}), {}},
        {"campaign", 401, 7, Notice("Campaign_tovarin_0", {}), {}},
        {"closed", 401, 8, Notice("FB_Close", {}), {}},
        {"the scripts' key", 401, 9, Notice("Own_Key", {}), {}},
        {"unknown reason", 401, 4, Notice("ObjectMapNonentity", {}), {}},
        {"period of an unknown map", 999, 5, Notice("CJ_DT_LoadMost", {}), {}},
        {"daily", 401, 5, Notice("EnterMap_Lost_Day", {20, 30}), {}},
        {"weekly twice", 402, 5, Notice("EnterMap_Lost_Week|EnterMap_Lost_Week01", {6, 19, 0, 7, 21, 15}), {}},
        {"monthly", 403, 5, Notice("EnterMap_Lost_Month", {15, 8, 45}), {}},
        {"a period nobody knows", 405, 5, Notice("ObjectMapNonentity", {}), {}},
        {"no period", 404, 5, "", {"Player::Notify_TargetMapServerCanotEnter mapid = 404 Period == 0!"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Recorder.Reset();
        m_Log.Clear();
        // Starts at 0 so that the release shows. With a period of kind 0 there is no notice, and
        // the player stays unable to move.
        m_Player->GetActionControl().SetCanMove(0);
        Arrival().Notify_TargetMapServerCanotEnter(c.mapID, c.reason, "Own_Key");
        if (c.notice.empty())
        {
            EXPECT_TRUE(SentBy(kID).empty());
            EXPECT_EQ(m_Player->GetActionControl().GetCanMove(), 0);
        }
        else
        {
            EXPECT_EQ(SentBy(kID), (std::vector<Sent>{{c.notice, 0, 1}}));
            // On an ordinary map the player may move again.
            EXPECT_EQ(m_Player->GetActionControl().GetCanMove(), 1);
        }
        // Leaving the event queues a script; only the notice's own lines count.
        std::vector<std::string> errors;
        for (const std::string& line : m_Log.Texts(lsError))
            if (line.find("Notify_TargetMapServerCanotEnter") != std::string::npos)
                errors.push_back(line);
        EXPECT_EQ(errors, c.errors);
    }
}

// ---------------------------------------------------------------------------
// The small packets of the road

TEST_F(ChangeMapTest, TheLoadStateTruckPlaceAndUnsavedLogoutGoWhereTheyBelong)
{
    // The load state goes to destination 6, unlike the other packets here, with the state as its
    // last byte.
    Arrival().GameServer_SetLoadMapState(2);
    Arrival().Sync_TruckPosInfo(); // no truck: nothing
    Truck* truck = m_World->GetNPCManager()->AddPlayerTruck(kID);
    ASSERT_NE(truck, nullptr);
    truck->SetNPCTypeID(1004);
    truck->Reborn(20, 21, false);
    m_Player->GetStateAccess().SetTruck(truck);
    Arrival().Sync_TruckPosInfo();
    // Cleared so that the first error line found below is the one the logout writes.
    m_Log.Clear();
    Arrival().SendToBalanceServerPlayerLogoutNoSaveOKAndClear();

    // The list holds three packets, one for each call that had something to say, so the first call
    // about the truck place, made without a truck, is shown to have sent nothing. The unsaved
    // logout is a single byte, sent with option 1 like a remap.
    EXPECT_EQ(SentBy(kID), (std::vector<Sent>{
                               {Bytes().u8(1).u8(3).u8(2).b, 0, 6},
                               {Bytes().u8(0x0B).u8(5).u32(101).u16(20).u16(21).b, 0, 1},
                               {std::string(1, '\x0B'), 1, 2},
                           }));
    EXPECT_EQ(m_Log.Texts(lsError).front(), "0x0\t77\t77 SendToBalanceServerPlayerLogoutNoSaveOKAndClear");
    EXPECT_TRUE(m_Player->IsEmpty());
    EXPECT_EQ(m_Player->GetIsLoginOff(), 1);
}
// ---------------------------------------------------------------------------
// The first step on the new map

// The place the record carried, the line that tells where the player came
// from (a from-field still 0 takes the current value), not placed until it
// next moves, the class script queued with its index and the tick, the mark
// cleared; nothing sent.
TEST_F(ChangeMapTest, AnArrivalStartsAtTheCarriedPlaceWithItsClassScript)
{
    struct Case
    {
        const char* what;
        DWORD fromMapID;
        WORD fromX, fromY;
        const char* line;
    };
    // In the second case the from-fields are 0 and take the values of the moment: map 101 and (20,
    // 22). That is already the carried place and not (10, 12), so the position has to be set
    // before the origin is filled in.
    const Case cases[] = {
        {"where it came from", 205, 6, 7, "0x0\t77\t玩家77切换地图登录, 初始化自己FromMapID = 205, FromPosX = 6, FromPosY = 7"},
        {"nothing said: here", 0, 0, 0,
         "0x0\t77\t玩家77切换地图登录, 初始化自己FromMapID = 101, FromPosX = 20, FromPosY = 22"},
    };
    TempDir programDir;
    const std::string ini = "[Arrive]\nScriptName=Go.py\nRegType=1\nClassName=ChangeMapInit\nFuncName=OnArrive\n";
    ASSERT_TRUE(GetClientScriptLoader()->Load(programDir.Path(), m_Dir.Write("Script.ini", ini), programDir.Path() + "/"));
    m_Manager->SetTick(6060);
    for (const Case& c : cases)
    {
        tagScriptAsk ask;
        // Empties the script queue at the start of both rounds, so the single ask expected later
        // belongs to this arrival.
        while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
            ;
        // Takes the player back to the starting place. Without it the second round would begin
        // where the first one ended, already on the new map's side.
        m_Player->ChangePos(10, 12);
        tagMGPlayerRemap remap;
        remap.DestPosX = 20;
        remap.DestPosY = 22;
        Arrival().SetPlayerRemap(remap);
        tagDBPlayer& data = m_Player->GetPlayerData();
        data.FromMapID = c.fromMapID;
        data.FromPosX = c.fromX;
        data.FromPosY = c.fromY;
        Arrival().SetChangeMapNeedInit(1);
        m_Log.Clear();
        m_Recorder.Reset();

        m_Player->ChangeMapInit();

        EXPECT_EQ(data.PosX, 20) << c.what;
        EXPECT_EQ(data.PosY, 22) << c.what;
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{c.line}) << c.what;
        // The position is set in the data without a place in a cell, and the view stays unready
        // until a real move. Code that relies on the player being in a cell must wait for that
        // move.
        EXPECT_FALSE(m_Player->GetViewReady()) << c.what;
        std::vector<std::string> asks;
        while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
            asks.push_back(ask.Function + " " + std::to_string(ask.Object) + " " + std::to_string(ask.Value));
        EXPECT_EQ(asks, std::vector<std::string>{"OnArrive " + std::to_string(m_Player->GetIndex()) + " 6060"})
            << c.what;
        EXPECT_EQ(Arrival().GetChangeMapNeedInit(), 0) << c.what;
        EXPECT_TRUE(SentBy(kID).empty()) << c.what;

        // Its next move places it: listed in the cell it moves to, its sight
        // ready again.
        m_Player->ChangePos(21, 22);
        EXPECT_TRUE(m_Player->GetViewReady()) << c.what;
        // The cell is the one for (21, 22), the place moved to, and not the one for the carried
        // place (20, 22).
        EXPECT_EQ(m_Player->GetCurCell(), m_World->GetMap()->GetPosObj(21, 22)) << c.what;
    }
}

// A pool slot without a player is left alone.
TEST_F(ChangeMapTest, AnEmptySlotHasNoArrivalToStart)
{
    tagMGPlayerRemap remap;
    remap.DestPosX = 20;
    Arrival().SetPlayerRemap(remap);
    Arrival().SetChangeMapNeedInit(1);
    // An ID of 0 is what makes the slot empty; the remap and the mark are set beforehand, so
    // everything else is ready for an arrival to start.
    m_Player->SetID(0);
    m_Log.Clear();
    m_Player->ChangeMapInit();
    EXPECT_EQ(m_Player->GetPlayerData().PosX, 10);
    // The mark stays set, which shows that the call turned back at once and did not half finish.
    EXPECT_EQ(Arrival().GetChangeMapNeedInit(), 1);
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
    // Gives the player its ID back, so that the teardown finds an ordinary player and not an empty
    // slot.
    m_Player->SetID(kID);
}
} // namespace
