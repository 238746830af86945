// The change of map between map servers as the server queue delivers it, on
// a map list of our own (map 101 a normal map, 202 a team dungeon, 208 a
// dungeon whose copy the sender picks; each with four copies): the ask queued
// for the scripts, and the remap of an arriving player, written out byte by
// byte, with everything it carries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/ChangeMapPackets.h"
#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "GameLogic/GameWorld/Actors/CBuffStateManager.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "GameLogic/GameWorld/World/BMChangeMapAsk.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDefine.h"
#include "foundation/ILogger.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"
#include "foundation/RunTimeRand.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/GameLogic/GameWorld/TestMapInfo.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
constexpr int kID = 77;
constexpr DWORD kSession = 0x5150;
constexpr int kCopies = 4;

int Seven()
{
    return 7;
}

// One buff entry as summons and pets carry it, 16 bytes long: kind 1, skill 2, remaining time 4,
// value 4, owner ID 4 and owner type 1. Entries follow their owner's buff count with nothing
// between them.
Bytes Buff(int kind, int skillID, DWORD remain, DWORD value, DWORD ownerID, int ownerType)
{
    return Bytes().u8(BYTE(kind)).u16(WORD(skillID)).u32(remain).u32(value).u32(ownerID).u8(BYTE(ownerType));
}

// What a remap carries besides the player's data; each list as its bytes.
struct Carried
{
    // The count is written on its own and not taken from the bytes, so a test has to set it to the
    // number of entries it appends; the same holds for summons and pets.
    int TruckCount = 0;
    Bytes Trucks;
    int SummonCount = 0;
    Bytes Summons;
    std::vector<std::pair<DWORD, WORD>> CreateNPCs;
    int PetCount = 0;
    Bytes Pets;
    std::string UserData;
};

// Plays both ends of a change of map in one process: a source player is saved into m_Body and
// m_Account and leaves, then Remap wraps the saved bytes into the packet that Deliver hands to the
// handler. Host picks the map that receives it. The body stays the same until MakeBody runs again
// or a test edits it, so one body serves several remaps.
class RemapTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tNormal\t101\t4\t0\t0\n"
                                                          "202\tTeamFB\t202\t4\t4\t0\n"
                                                          "208\tAllFB\t208\t4\t4\t0\n");
        m_Manager->LoadMapList(list, 0);
        using TestMapInfo::Row;
        // The rows name the same three map IDs as the list above and give each its dungeon type;
        // keep the two in step when a map is added.
        const std::string bundle = TestMapInfo::Bundle({Row(101, fbtNull), Row(202, fbtTeam), Row(208, fbtAll)});
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(reinterpret_cast<const BYTE*>(bundle.data()),
                                                          DWORD(bundle.size())));
        Host(101);
        MakeBody(0);
        RunTimeRand::SetSource(&Seven);
    }
    void TearDown() override
    {
        // The random source and the game data are shared by the whole process, so Seven and the
        // test's map rows are taken out again, or they would carry over into later tests.
        RunTimeRand::SetSource(nullptr);
        SightWorld::TearDown();
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(nullptr, 0));
    }

    // The map hosted, with its four copies on the small map of the test.
    void Host(int mapID)
    {
        m_Manager->SetMapID(mapID);
        m_Manager->CreateGameWorlds(kCopies);
        for (int i = 0; i < kCopies; ++i)
            m_Manager->GetGameWorldByIndex(i)->GetMap()->InitGrid(&m_Cells);
        // Tests call Host again to change the map, so m_World is fetched anew from the copies just
        // made.
        m_World = m_Manager->GetGameWorldByIndex(0);
    }

    // The save body of player 77 "Hans" standing at (10, 12) on map 101 with
    // one pet, as the map server it leaves writes it.
    void MakeBody(DWORD teamID)
    {
        Player* source = AddPlayer(kID, 10, 12);
        SetFixedText(source->GetPlayerData().PlayerName, 33, "Hans", 32);
        SetFixedText(source->GetPlayerData().AccID, 65, "hans", 64);
        source->GetPlayerData().RealMapID = 101;
        source->GetPlayerData().MapID = 101;
        // The team travels inside the save body, not in the head of the remap, which is why the
        // team dungeon test builds its body again with team 55.
        source->GetPlayerData().TeamID = teamID;
        RolePet* pet = source->GetPetMgr()->PetList_Add(1003);
        ASSERT_NE(pet, nullptr);
        pet->SetHP(100, 0, false);
        // The carried pet entry is written with this ID so that it matches the pet saved in the
        // body.
        m_PetID = DWORD(pet->GetID());
        // An initialised player saves the pets it holds.
        source->SetInitOK(1);
        m_Body = source->GetPackData();
        m_Account = source->GetAccountData().GetBuffer();
        // The source has to leave once its bytes are copied, as the arriving player has the same
        // ID 77 and Arrived could find the source instead. The recorder is then cleared so that
        // packets from this preparation do not count in a test.
        Leave(source);
        m_Recorder.Reset();
    }

    // Builds one remap around the current body. The fixed head is 35 bytes, so the body's length
    // stands at offset 35 and the body starts at 39; each list stands behind its own count. The
    // origin values in the head (305, 306, 3, 31, 32) all differ, so that a swapped field shows up
    // in the arrival test.
    Bytes Remap(int destMapID, int destCopy, const Carried& c, int crcDelta = 0) const
    {
        Bytes b;
        b.u8(8).u32(kID).u32(kSession).u32(9).u16(WORD(destMapID)).u16(20).u16(22).u16(WORD(destCopy)).u16(305)
            .u32(306).u16(3).u16(31).u16(32).u16(2).u32(DWORD(m_Body.size())).raw(m_Body)
            .u16(WORD(m_Account.size())).raw(m_Account)
            .u8(BYTE(c.TruckCount)).raw(c.Trucks)
            .u8(BYTE(c.SummonCount)).raw(c.Summons)
            .u8(pvHorse).u8(1)
            .u8(BYTE(c.CreateNPCs.size()));
        for (const auto& [npcID, count] : c.CreateNPCs)
            b.u32(npcID).u16(count);
        // The CRC covers the body alone, not the account or the lists. crcDelta is added to the
        // finished sum: 0 keeps it right, 1 makes it wrong while the rest of the packet still
        // reads whole.
        const DWORD crc = CRC32(0, reinterpret_cast<const BYTE*>(m_Body.data()), int(m_Body.size()));
        return b.u32(crc + DWORD(crcDelta)).u8(1).u8(0).u8(BYTE(c.PetCount)).raw(c.Pets)
            .u32(DWORD(c.UserData.size())).raw(c.UserData);
    }

    // Session and index are set on the packet with the same values that Remap writes into the
    // bytes. The handler is called directly, so a test can check its result as soon as this
    // returns.
    void Deliver(const std::string& bytes)
    {
        MMORPG::MMORPGPacket packet;
        packet.SetSessionID(kSession);
        packet.SetIndexInGameServer(9);
        packet.ReadData(bytes.data(), int(bytes.size()));
        ChangeMapPackets::OnPlayerRemap(m_Manager, packet);
    }

    Player* Arrived() { return m_Manager->GetPlayerManager()->FindPlayerByID(kID); }
    // The copy whose player list holds the arrived player; -1 for none.
    int CopyOfArrived()
    {
        for (int i = 0; i < kCopies; ++i)
            if (m_Manager->GetGameWorldByIndex(i)->FindGameObj(kID, 1))
                return i;
        return -1;
    }

    // The error lines but those every arrival writes: the copy's own line for
    // every player it takes in, and the player's object warnings (written at
    // the error level) about its login and its object being cleared.
    std::vector<std::string> Errors()
    {
        static const char* const kArrival[] = {
            "玩家Hans (77)登录, 物品总数目 : ", "77 RoleRepeatTimeCount = ", "77 PlayerHorseTableCount = ",
            "77 PlayerGMTableCount = ",        "77 PlayerGmIPCount = ",     "玩家登入, 地图ID=",
            "77 清空人物",
        };
        std::vector<std::string> out;
        for (const std::string& line : m_Log.Texts(lsError))
        {
            if (line.rfind("FB Add Player ", 0) == 0)
                continue;
            // An object line: "0x<handle>\t77\t<text>".
            const size_t text = line.rfind("0x", 0) == 0 ? line.find("\t77\t") : std::string::npos;
            bool arrival = false;
            // The four characters of "\t77\t" are skipped: in "0x1F\t77\t77 清空人物" the mark is
            // found at 4 and the text is compared from 8. For a line without the mark, text is
            // npos; the test for it comes first, so no comparison is made and the line is
            // reported.
            for (const char* own : kArrival)
                arrival = arrival || (text != std::string::npos && line.compare(text + 4, std::strlen(own), own) == 0);
            if (!arrival)
                out.push_back(line);
        }
        return out;
    }

    std::string m_Body;
    std::string m_Account;
    DWORD m_PetID = 0;
    LogCapture m_Log;
};

// ---------------------------------------------------------------------------
// The ask

TEST_F(RemapTest, AnAskIsQueuedForTheScriptsOnlyWhenItReadsWhole)
{
    const Bytes ask = Bytes()
                          .u8(7)
                          .u32(kID)
                          .u32(202)
                          .u32(30)
                          .u32(40)
                          .u8(2)
                          .u8(1)
                          .u8(3)
                          .u32(0x01020304)
                          .u8(5)
                          .u32(0x0A0B0C0D)
                          .u16(2)
                          .raw("hi");
    // The whole ask is 33 bytes. It is sent one byte short, one byte too long and then exact: the
    // first two give the two error lines counted below, the last the one ask queued. Having the
    // exact one last also shows that a refused ask does not hinder the next.
    for (const std::string& bytes : {std::string(ask).substr(0, 32), std::string(ask) + "x", std::string(ask)})
    {
        MMORPG::MMORPGPacket packet;
        packet.ReadData(bytes.data(), int(bytes.size()));
        ChangeMapPackets::OnChangeMapAsk(m_Manager, packet);
    }
    ASSERT_EQ(m_Manager->GetBMChangeMapAskCount(), 1);
    const BMChangeMapAsk* queued = m_Manager->GetBMChangeMapAskAt(0);
    EXPECT_EQ(queued->GetPlayerID(), DWORD(kID));
    EXPECT_EQ(queued->GetMapID(), 202u);
    EXPECT_EQ(queued->GetTeamID(), 0x01020304u);
    EXPECT_EQ(queued->GetFamilyID(), 0x0A0B0C0Du);
    EXPECT_EQ(queued->GetMsg(), "hi");
    EXPECT_EQ(m_Log.Lines("Error in tagBMChangeMapAsk : ").size(), 2u);
    EXPECT_EQ(m_Log.Lines("Change Map Ask PlayerID = 77, Country = 3").size(), 1u);
}

// ---------------------------------------------------------------------------
// Refused remaps

TEST_F(RemapTest, ARemapThatCannotBeTrustedMakesNoPlayer)
{
    struct Case
    {
        const char* what;
        int host;
        std::string bytes;
        std::string line;
    };
    const Carried none;
    // With no script data the remap ends in the four bytes of its length, so dropping one byte
    // cuts into that last field.
    const std::string whole = Remap(101, 1, none);
    // Each case breaks one thing and leaves the rest right, so the expected line tells which check
    // refused it. Copies run from 0 to 3, which makes 4 the first past the end. Both copy cases go
    // to map 208, where the sender picks the copy, since map 101 would take a random one instead.
    const Case cases[] = {
        {"a CRC that does not match the body", 101, Remap(101, 1, none, 1),
         "CGameLogic::ProcessSpecialPacket DestMapID (101), playerID = 77, CRC ERROR!"},
        {"another map", 101, Remap(208, 1, none),
         "CGameLogic::ProcessSpecialPacket reMap.DestMapID (208) != GetMapID(101)) playerID = 77"},
        {"cut short", 101, whole.substr(0, whole.size() - 1), "Error in tagMGPlayerRemap : "},
        {"a copy the map does not have", 208, Remap(208, kCopies, none),
         "CGameLogic::ProcessSpecialPacket reMap.DestCopyMapID (4) >= copy count (4), playerID = 77, refused"},
        {"a copy far beyond", 208, Remap(208, 60000, none),
         "CGameLogic::ProcessSpecialPacket reMap.DestCopyMapID (60000) >= copy count (4), playerID = 77, refused"},
    };
    for (const Case& c : cases)
    {
        Host(c.host);
        m_Log.Clear();
        // The pool's use is compared before and after, as a slot taken and not given back would
        // not show in the search by ID.
        const int used = m_Manager->GetPlayerManager()->GetUsedCount();
        Deliver(c.bytes);
        EXPECT_EQ(Arrived(), nullptr) << c.what;
        EXPECT_EQ(m_Manager->GetPlayerManager()->GetUsedCount(), used) << c.what;
        const std::vector<std::string> errors = m_Log.Texts(lsError);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << c.what << ": " << errors[0];
        EXPECT_TRUE(m_Recorder.Packets.empty()) << c.what;
    }
}

TEST_F(RemapTest, ARemapOfAPlayerRecordWithoutIDMakesNoPlayer)
{
    // The body's record carries player ID 0, its CRC right: the mark of an
    // empty pool slot would take a slot and a name that nothing gives back.
    m_Body.replace(0, 4, std::string(4, '\0'));
    PlayerManager* players = m_Manager->GetPlayerManager();
    const int used = players->GetUsedCount();
    // Remap works out the CRC from the changed body, so the packet passes that check and is
    // refused when the player reads its login data.
    Deliver(Remap(101, 1, Carried()));
    EXPECT_EQ(players->GetUsedCount(), used);
    EXPECT_EQ(players->OnlineCount(), 0);
    EXPECT_EQ(players->FindPlayerByName("Hans"), nullptr);
    for (int i = 0; i < kCopies; ++i)
        EXPECT_EQ(m_Manager->GetGameWorldByIndex(i)->GetMapCopyPlayerManager()->FindPlayerByName("Hans"), nullptr) << i;
    EXPECT_EQ(m_Log.Count("Player::ReadInitData login data hold player ID 0, the login is refused", lsError), 1);
    EXPECT_EQ(m_Log.Count("CGameLogic::ProcessSpecialPacket AddPlayer SessionID = 0x5150 failed!", lsError), 1);
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// ---------------------------------------------------------------------------
// The copy

TEST_F(RemapTest, TheArrivingPlayerLandsInTheCopyItsMapChooses)
{
    struct Case
    {
        const char* what;
        int host;
        int destCopy;
        int copy;
    };
    // The random source answers 7: 7 % 4 is copy 3.
    const Case cases[] = {
        {"normal map, copy 1", 101, 1, 1},
        {"normal map, its last copy", 101, 3, 3},
        {"normal map, a copy beyond: random", 101, kCopies, 3},
        {"the sender picks: copy 2", 208, 2, 2},
        {"the sender picks: copy 0", 208, 0, 0},
        {"the sender picks any: random", 208, 65535, 3},
    };
    // The maps treat an unknown copy differently: 101 falls back to a random one for 4, while 208
    // does so for 65535 and refuses 4, as the refused remaps show.
    for (const Case& c : cases)
    {
        Host(c.host);
        m_Log.Clear();
        Deliver(Remap(c.host, c.destCopy, Carried()));
        Player* player = Arrived();
        ASSERT_NE(player, nullptr) << c.what;
        EXPECT_EQ(player->GetCopyMapID(), c.copy) << c.what;
        EXPECT_EQ(CopyOfArrived(), c.copy) << c.what;
        EXPECT_EQ(Errors(), std::vector<std::string>{}) << c.what;
        // Player 77 has to go before the next case, or Arrived could return the one from this
        // case.
        m_Manager->GetPlayerManager()->DeletePlayerByIndex(player->GetIndex());
    }
}

TEST_F(RemapTest, ATeamDungeonTakesTheTeamsCopyOrOpensAnEmptyOne)
{
    Host(202);
    MakeBody(55);
    // Copy 2 is open for team 55.
    m_Manager->GetGameWorldByIndex(2)->SetOpenState(1);
    m_Manager->GetGameWorldByIndex(2)->SetPropertyID(55);
    // The remap asks for copy 0 and the team's copy is 2, so landing in 2 shows that the team in
    // the body decides and not the copy sent.
    Deliver(Remap(202, 0, Carried()));
    ASSERT_NE(Arrived(), nullptr);
    EXPECT_EQ(CopyOfArrived(), 2);
    EXPECT_EQ(m_Log.Lines("77 找到组队副本PropertyID = 55, emptyCopyMapIndex = 2").size(), 1u);
    m_Manager->GetPlayerManager()->DeletePlayerByIndex(Arrived()->GetIndex());

    // Without a team the search is skipped and a fresh copy opens without a
    // property.
    Host(202);
    MakeBody(0);
    m_Log.Clear();
    Deliver(Remap(202, 0, Carried()));
    ASSERT_NE(Arrived(), nullptr);
    const int copy = CopyOfArrived();
    ASSERT_NE(copy, -1);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(copy)->GetOpenState(), 1);
    EXPECT_EQ(m_Manager->GetGameWorldByIndex(copy)->GetPropertyID(), 0);
    EXPECT_EQ(m_Log.Lines("propertyID = 0, changeMapType = 2").size(), 1u);
}

TEST_F(RemapTest, ADungeonWithoutAFreeCopyLogsThePlayerOutWithItsDataSaved)
{
    Host(202);
    // Every copy is taken.
    while (m_Manager->GetEmptyMap())
        ;
    // The loop above ends because a copy handed out no longer counts as empty, so this player
    // arrives with none left to open.
    Deliver(Remap(202, 0, Carried()));
    EXPECT_EQ(Arrived(), nullptr);
    EXPECT_EQ(m_Log.Lines("Disconnect palyer id = 77, PlayerName = Hans, No fb left, fb type = 2").size(), 1u);
    // The kick with its reason, then the logout with the final save.
    std::vector<std::string> leaving;
    for (const auto& p : m_Recorder.Packets)
        if (p.Destination == 3)
            leaving.push_back(p.Bytes);
    ASSERT_EQ(leaving.size(), 2u);
    EXPECT_EQ(leaving[0], std::string({1, char(disMapCopyFull)}));
    // The logout starts with byte 0, where the kick starts with 1. It has to be longer than the
    // body, as it holds the saved data and more around it.
    EXPECT_EQ(leaving[1].substr(0, 1), std::string(1, '\0'));
    EXPECT_GT(leaving[1].size(), m_Body.size());
}

// ---------------------------------------------------------------------------
// Everything it carries

TEST_F(RemapTest, ARemapWithTruckSummonsPetsAndBuffsLandsWhole)
{
    Carried c;
    c.TruckCount = 1;
    c.Trucks.u32(900).u32(5000).u32(1).u32(1004).u32(kID).u32(300).u32(0).u8(2);
    c.SummonCount = 2;
    // The byte that closes each summon's fixed part counts its buffs: 2 with two entries after it,
    // then 0 with none for the second summon. A wrong count would shift the start of whatever
    // follows.
    c.Summons.u32(901).u32(1002).u16(1).u32(5).u32(250).u32(0).u32(30000).u8(2)
        .raw(Buff(bfBuff, 5002, 6000, 11, 31, gotPlayer))
        .raw(Buff(bfDeBuff, 5003, 7000, 4, 9, gotNPC));
    c.Summons.u32(902).u32(1002).u16(1).u32(5).u32(260).u32(0).u32(20000).u8(0);
    c.CreateNPCs = {{1003, 4}, {1004, 1}};
    c.PetCount = 1;
    c.Pets.u32(m_PetID).u32(500).u32(0).u32(20).u32(21).u32(22).u32(23).u32(24).u32(2).u32(3).u8(1).u8(1)
        .raw(Buff(bfBuff, 5002, 8000, 12, kID, gotPlayer));
    // The length 3 is given because the text has a zero byte in the middle; built from the plain
    // literal it would end after "u".
    c.UserData = std::string("u\0d", 3);
    // The times carried are remaining times, so at tick 90000 the 30000 of the first summon and
    // the 7000 of its debuff are still read back as sent.
    m_Manager->SetTick(90000);
    Deliver(Remap(101, 2, c));

    Player* player = Arrived();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(CopyOfArrived(), 2);
    EXPECT_EQ(player->GetName(), "Hans");
    EXPECT_EQ(player->GetSessionID(), kSession);
    EXPECT_EQ(player->GetIndexInGameServer(), 9);
    EXPECT_EQ(player->GetBackupSkip(), 0);
    const tagDBPlayer& data = player->GetPlayerData();
    EXPECT_EQ(DWORD(data.MapID), 101u);
    EXPECT_EQ(DWORD(data.FromMapID), 305u);
    EXPECT_EQ(DWORD(data.FromDataMapID), 306u);
    EXPECT_EQ(DWORD(data.FromCopyMapID), 3u);
    EXPECT_EQ(int(data.FromPosX), 31);
    EXPECT_EQ(int(data.FromPosY), 32);
    EXPECT_EQ(player->GetFromLineID(), 2);
    EXPECT_EQ(player->GetLifeState().MapTransferUserData, c.UserData);
    EXPECT_EQ(player->GetMapArrival().GetChangeMapNeedInit(), 1);
    EXPECT_EQ(player->GetMapArrival().GetLastMapPlayerVehicle(), pvHorse);
    EXPECT_EQ(player->GetChangeMap().GetChangeMapTakeNPCCount(), 2);
    EXPECT_EQ(player->GetChangeMap().GetChangeMapTakeNPCIDByIndex(1), 1004u);
    EXPECT_EQ(player->GetChangeMap().GetChangeMapTakeNPCCountByIndex(0), 4);
    EXPECT_EQ(m_Log.Lines("玩家切换地图登录 index = ").size(), 1u);
    EXPECT_EQ(m_Log.Lines("77 回报给Balanceserver  自己的MapServerIndex信息, reMap.DestCopyMapID = 2").size(), 1u);

    // Once its client has loaded the map the kept record makes everything
    // again, in the copy it landed in.
    player->GetMapArrival().InitChangeMapPlayerSummonInfo();
    NPCManager* npcs = m_Manager->GetGameWorldByIndex(2)->GetNPCManager();
    Truck* truck = player->GetStateAccess().GetTruck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(npcs->GetTruckCount(), 1);
    EXPECT_EQ(truck->GetMoney(), 5000);
    EXPECT_EQ(truck->GetHP(), 300);
    ASSERT_EQ(player->GetSummonCount(), 2);
    auto* first = dynamic_cast<SummonNPC*>(player->GetSummonNPCAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameWorld(), m_Manager->GetGameWorldByIndex(2));
    EXPECT_EQ(first->GetHP(), 250);
    EXPECT_EQ(first->GetLastTime(), 30000);
    // The kind byte sorts the carried buffs: bfBuff with value 11 goes to one manager and bfDeBuff
    // with time 7000 to the other, so each holds one.
    ASSERT_EQ(first->GetBuffState()->GetBuffCount(), 1);
    EXPECT_EQ(first->GetBuffState()->GetBuff(0)->GetValue(), 11);
    ASSERT_EQ(first->GetDeBuffState()->GetBuffCount(), 1);
    EXPECT_EQ(first->GetDeBuffState()->GetBuff(0)->GetRemainTime(), 7000);
    EXPECT_EQ(dynamic_cast<SummonNPC*>(player->GetSummonNPCAt(1))->GetHP(), 260);
    RolePet* pet = player->GetPetMgr()->PetList_Find(int(m_PetID));
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(pet->GetIsSummon());
    EXPECT_EQ(pet->GetMaxHP(), 500);
    ASSERT_EQ(pet->GetBuffState()->GetBuffCount(), 1);
    EXPECT_EQ(pet->GetBuffState()->GetBuff(0)->GetValue(), 12);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(RemapTest, ScriptDataLongerThanTheTransferBufferAreRefusedThePlayerStillArrives)
{
    // 20480 bytes is the largest size taken and 20481 the first refused.
    for (size_t size : {size_t(20480), size_t(20481)})
    {
        Host(101);
        m_Log.Clear();
        Carried c;
        c.UserData = std::string(size, 'u');
        Deliver(Remap(101, 1, c));
        Player* player = Arrived();
        ASSERT_NE(player, nullptr) << size;
        // Data that are too long are dropped as a whole, not cut to 20480, so the stored size is
        // then 0.
        EXPECT_EQ(player->GetLifeState().MapTransferUserData.size(), size == 20480 ? size : 0u) << size;
        const std::vector<std::string> refused =
            size == 20480 ? std::vector<std::string>{}
                          : std::vector<std::string>{
                                "Player::SetMapTransferUserData PlayerID = 77, 20481 bytes are more than 20480, refused"};
        EXPECT_EQ(Errors(), refused) << size;
        m_Manager->GetPlayerManager()->DeletePlayerByIndex(player->GetIndex());
    }
}
} // namespace
