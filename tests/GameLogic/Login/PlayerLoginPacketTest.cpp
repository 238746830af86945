// A player's login from the GameServer's login packet: the packets are written
// here byte by byte (head, lengths, the saved player with its CRC, the account
// record), never by the code under test, and so is every answer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/PlayerLoginPacket.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/MMORPGPacket.h"
#include "tests/GameLogic/GameWorld/PlayerFeatureWorld.h"
#include "tests/GameLogic/GameWorld/RecordImage.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/brindlemoor/TableTexts.h"

namespace
{
constexpr int kID = 5150;
constexpr DWORD kSession = 77;
constexpr DWORD kIndex = 9;

// The data record as the database server sends it: on map 101, copy 1, come
// from map 101's copy 0 at (30, 40).
RecordImage PlayerRecord(int id = kID, const std::string& name = "Hans")
{
    RecordImage x(846);
    x.u32(0, DWORD(id));
    x.text(4, "acc" + name, 65);   // AccID
    x.text(69, name, 33);          // PlayerName
    x.u32(135, 30);                // LV
    x.u32(236, 101);               // RealMapID
    x.u32(240, 101);               // MapID
    x.u32(244, 1);                 // CopyMapID
    x.u16(248, 12);                // PosX
    x.u16(250, 13);                // PosY
    x.u32(252, 101);               // FromMapID
    x.u32(256, 0);                 // FromCopyMapID
    x.u16(260, 30);                // FromPosX
    x.u16(262, 40);                // FromPosY
    x.raw(834, "ABCDEFGHIJKL");    // carried as it came
    return x;
}

// Every section behind the record, each with no entries: items, missions and
// their properties, skills, buffs, repeat events, trucks, GM operations, GM
// addresses, pets and their skills, dictionary, ranks, formations.
std::string EmptySections()
{
    Bytes b;
    for (int i = 0; i < 14; ++i)
        b.u32(0);
    return b;
}

std::string SavedPlayer(const RecordImage& record)
{
    return record.str() + EmptySections();
}

// The login buffer: the CRC-32 of the saved player, the damage flag, then it.
std::string LoginBuffer(const std::string& saved, BYTE damaged = 0)
{
    return std::string(Bytes().u32(CRC32(0, saved.data(), int(saved.size()))).u8(damaged)) + saved;
}

std::string Account(const std::string& accID = "accHans")
{
    RecordImage x(381);
    x.text(0, accID, 65);
    return x.str();
}

// The login packet's data: index, session, address, the login buffer with its
// length, the account record with its length, the unused value.
std::string LoginData(const std::string& buff, const std::string& account = Account(), DWORD index = kIndex,
                      DWORD session = kSession)
{
    return Bytes()
        .u32(index)
        .u32(session)
        .text("10.1.2.3", 16)
        .u32(DWORD(buff.size()))
        .raw(buff)
        .u16(WORD(account.size()))
        .raw(account)
        .u32(0);
}

// A map list of our own: the sample map 101 (a normal map, two copies), the
// dungeon 201 (type 1, fbtSingle), a versus-room map 501 (type 10) and a
// cross-server map 601 (type 11), each with four copies but 101.
std::string MapInfoTable()
{
    auto row = [](int id, int fbType) {
        std::vector<std::string> r = {std::to_string(id), "0", "0", std::to_string(fbType)};
        r.resize(TableTexts::MapInfoColumns().size(), "0");
        return r;
    };
    return TableTexts::Table(TableTexts::MapInfoColumns(), {row(101, 0), row(201, 1), row(501, 10), row(601, 11)});
}

class LoginPacketWorld : public PlayerFeatureWorld
{
public:
    explicit LoginPacketWorld(int mapID = 101)
    {
        LoadSampleMap();
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t101\t2\t0\t0\n"
                                                          "201\tSampleFB\t201\t4\t4\t0\n"
                                                          "501\tVsRoom\t501\t4\t4\t0\n"
                                                          "601\tCrossAll\t601\t4\t4\t0\n");
        Manager()->LoadMapList(list, 0);
        const std::string bundle = TableTexts::Entry("MapInfo.txt", MapInfoTable());
        EXPECT_TRUE(GameData_GetGameDataPtr()->AddSysData(reinterpret_cast<const BYTE*>(bundle.data()),
                                                          DWORD(bundle.size())));
        Manager()->SetMapID(mapID);
        Manager()->CreateGameWorlds(mapID == 101 ? 2 : 4);
        Manager()->SetInitOK(true);
    }
    ~LoginPacketWorld() override
    {
        // The next test finds the sample tables.
        GameData_GetGameDataPtr()->AddSysData(nullptr, 0);
    }

    PlayerManager* Players() { return Manager()->GetPlayerManager(); }

    // The login packet as the GameServer's link hands it over: kind 4.
    void Login(const std::string& data, DWORD session = kSession, WORD index = WORD(kIndex))
    {
        MMORPG::MMORPGPacket packet;
        packet.SetSessionID(session);
        packet.SetIndexInGameServer(index);
        packet.SetPackType(4);
        packet.ReadData(data.data(), int(data.size()));
        PlayerLoginPacket::OnLogin(Manager(), packet);
    }

private:
    TempDir m_Dir;
};

std::string LoginOK(int poolIndex, int dbMapID, int mapID)
{
    return Bytes().u32(DWORD(poolIndex)).u32(DWORD(dbMapID)).u32(DWORD(mapID));
}

std::string KickBytes(BYTE reason)
{
    return std::string{1, char(reason)};
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(PlayerLoginPacket, ALoginPacketLogsThePlayerIntoItsCopy)
{
    // The GameServer's index keeps only its low 16 bits in the player and in
    // every reply.
    for (DWORD index : {kIndex, 0x00050000u + kIndex})
    {
        LoginPacketWorld world;
        LogCapture log;
        world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord())), Account(), index));
        Player* player = world.Players()->FindPlayerByID(kID);
        ASSERT_NE(player, nullptr) << index;
        EXPECT_EQ(world.Manager()->GetGameWorldByIndex(1)->FindGameObj(kID, 1), player);
        EXPECT_EQ(player->GetSessionID(), kSession);
        EXPECT_EQ(player->GetIndexInGameServer(), int32_t(kIndex));
        EXPECT_EQ(player->GetScriptAccess().GetIP(), "10.1.2.3");
        EXPECT_TRUE(player->GetIsFirstLoginInMap());
        EXPECT_EQ(log.Count("玩家登录 index = 9, id = 5150, accID = acchans", lsWarning), 1);
        const std::vector<PlayerFeatureWorld::Sent> answer = {{kID, LoginOK(player->GetIndex(), 101, 101), 0, 4}};
        EXPECT_EQ(world.Packets, answer);
        EXPECT_TRUE(world.SessionPackets.empty());
        EXPECT_EQ(log.Texts(lsSystemError).size(), 0u);
    }
}

TEST(PlayerLoginPacket, RefusalsAreLoggedAndAnsweredAsTheyMust)
{
    const std::string saved = SavedPlayer(PlayerRecord());
    const std::string good = LoginData(LoginBuffer(saved));
    std::string badCRC = LoginBuffer(saved);
    badCRC[1] ^= 0x10;
    // A buffer length that runs past the packet; a packet cut inside its last value.
    std::string pastTheEnd = good;
    pastTheEnd[27] = char(0x01);
    const std::string cut = good.substr(0, good.size() - 2);
    struct Case
    {
        const char* what;
        std::string data;
        void (*arrange)(LoginPacketWorld&);
        int severity;
        std::string line;
        std::vector<LoginPacketWorld::SessionSent> answer;
    };
    const std::vector<LoginPacketWorld::SessionSent> none;
    const Case cases[] = {
        {"map not started", good, [](LoginPacketWorld& w) { w.Manager()->SetInitOK(false); }, lsWarning,
         "玩家登录, 但是服务器没有初始化好 index = 9, id = 77", {{kSession, 9, KickBytes(7), 3}}},
        {"map full", good, [](LoginPacketWorld& w) { w.Players()->SetMaxPlayerCount(30); }, lsWarning,
         "CGameLogic::ProcessSpecialPacket 玩家登录 index = 9, id = 77, 玩家无法创建, 人数已满, 通知GameServer",
         {{kSession, 9, KickBytes(7), 3}}},
        {"damage flag", LoginData(LoginBuffer(saved, 1)), nullptr, lsError,
         "CGameLogic::OnPlayerInitCRCError SessionID = 4d Dump to file:", {{kSession, 9, KickBytes(99), 3}}},
        {"bad CRC", LoginData(badCRC), nullptr, lsError, "CGameLogic::OnPlayerInitCRCError SessionID = 4d Dump to file:",
         {{kSession, 9, KickBytes(99), 3}}},
        {"buffer length past the packet", pastTheEnd, nullptr, lsError, "Error in tagMapServerPlayerLogin : ", none},
        {"packet cut short", cut, nullptr, lsError, "Error in tagMapServerPlayerLogin : ", none},
        // The player would take the one session and its packets come on the
        // other.
        {"sessions differ", LoginData(LoginBuffer(saved), Account(), kIndex, kSession + 1), nullptr, lsError,
         "PlayerLoginPacket::OnLogin index = 9: the login names session 78, its packet came on session 77, refused",
         {{kSession, 9, KickBytes(99), 3}}},
        {"player ID 0", LoginData(LoginBuffer(SavedPlayer(PlayerRecord(0)))), nullptr, lsError,
         "Player::ReadInitData login data hold player ID 0, the login is refused", {{kSession, 9, KickBytes(99), 3}}},
        {"no map record", good, [](LoginPacketWorld& w) { w.Manager()->SetMapID(301); }, lsWarning,
         "CGameLogic::ProcessSpecialPacket curPlayer 77 Login , curPlayer->GetMapID() Error = 301", none},
    };
    for (const Case& c : cases)
    {
        LoginPacketWorld world;
        if (c.arrange)
            c.arrange(world);
        LogCapture log;
        world.Login(c.data);
        EXPECT_EQ(log.Count(c.line, c.severity), 1) << c.what;
        EXPECT_EQ(world.SessionPackets, c.answer) << c.what;
        EXPECT_TRUE(world.Packets.empty()) << c.what;
        EXPECT_EQ(world.Players()->OnlineCount(), 0) << c.what;
        EXPECT_EQ(world.Players()->GetUsedCount(), 0) << c.what;
        EXPECT_TRUE(world.Manager()->GetGameWorldByIndex(1)->IsEmpty()) << c.what;
    }
}

TEST(PlayerLoginPacket, DamagedDataAreDumpedWholeWithTheirHead)
{
    LoginPacketWorld world;
    // Right CRC, damage flag set.
    const std::string buff = LoginBuffer(SavedPlayer(PlayerRecord()), 1);
    LogCapture log;
    world.Login(LoginData(buff));
    const std::vector<std::string> lines = log.Lines("Dump to file:");
    ASSERT_EQ(lines.size(), 1u);
    const std::string name = lines[0].substr(lines[0].find("file:") + 5);
    ASSERT_EQ(name.size(), 35u) << "a GUID names the file";
    const std::string path = GetAppPath() + "UserLogs/" + name;
    EXPECT_EQ(ReadFile(path), buff);
    std::remove(path.c_str());
}

TEST(PlayerLoginPacket, DataWithARightCRCThatDoNotReadWholeAreDumpedAsDamagedData)
{
    // The sender's CRC is over what it sent: the data were damaged before.
    std::string sectionsCut = SavedPlayer(PlayerRecord());
    sectionsCut.resize(sectionsCut.size() - 4);   // the last section's count is missing
    struct Case
    {
        const char* what;
        int mapID;
        std::string buff;
    };
    const Case cases[] = {
        {"a section cut short, on a normal map", 101, LoginBuffer(sectionsCut)},
        {"a record cut short, on a normal map", 101, LoginBuffer(PlayerRecord().str().substr(0, 800))},
        {"a record cut short, on a dungeon map", 201, LoginBuffer(PlayerRecord().str().substr(0, 845))},
    };
    for (const Case& c : cases)
    {
        LoginPacketWorld world(c.mapID);
        LogCapture log;
        world.Login(LoginData(c.buff));
        const std::vector<LoginPacketWorld::SessionSent> kick = {{kSession, 9, KickBytes(99), 3}};
        EXPECT_EQ(world.SessionPackets, kick) << c.what;
        EXPECT_TRUE(world.Packets.empty()) << c.what;
        EXPECT_EQ(world.Players()->GetUsedCount(), 0) << c.what;
        // One error line says so and names the dump; no CRC error is claimed.
        const std::vector<std::string> lines = log.Lines("damaged data; the login buffer is dumped to file:");
        std::string all;
        for (const auto& line : log.Lines())
            all += line.second + "\n";
        ASSERT_EQ(lines.size(), 1u) << c.what << "\n" << all;
        EXPECT_EQ(log.Count("damaged data; the login buffer is dumped to file:", lsError), 1) << c.what;
        EXPECT_EQ(log.Count("OnPlayerInitCRCError"), 0) << c.what;
        const std::string name = lines[0].substr(lines[0].find("file:") + 5);
        ASSERT_EQ(name.size(), 35u) << c.what << ": a GUID names the file";
        const std::string path = GetAppPath() + "UserLogs/" + name;
        EXPECT_EQ(ReadFile(path), c.buff) << c.what;
        std::remove(path.c_str());
    }
}

TEST(PlayerLoginPacket, BytesLeftOverAreLoggedAndTheLoginGoesOn)
{
    LoginPacketWorld world;
    LogCapture log;
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord()))) + "xy");
    const std::vector<std::string> errors = log.Lines("Error in tagMapServerPlayerLogin : ");
    ASSERT_EQ(errors.size(), 1u);
    // The head fields are shown; the saved player (its warehouse password
    // among them) is not.
    EXPECT_EQ(errors[0].rfind("Error in tagMapServerPlayerLogin : 09 00 00 00 4D 00 00 00 31 30 ", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("** ** **"), std::string::npos);
    EXPECT_EQ(errors[0].find("9E 14 00 00"), std::string::npos) << "the player ID inside the buffer";
    EXPECT_NE(world.Players()->FindPlayerByID(kID), nullptr);
}

TEST(PlayerLoginPacket, ASecondLoginOfAnOnlinePlayerPushesTheFirstOut)
{
    LoginPacketWorld world;
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord()))));
    Player* first = world.Players()->FindPlayerByID(kID);
    ASSERT_NE(first, nullptr);
    // Saved with the push-out reason 1 for the database server (80).
    const std::string firstSave = first->GetPackSaveData(1, 80);
    world.Packets.clear();
    LogCapture log;
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord())), Account(), kIndex + 1, kSession + 1),
                kSession + 1, WORD(kIndex + 1));
    Player* second = world.Players()->FindPlayerByID(kID);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetSessionID(), kSession + 1);
    EXPECT_EQ(world.Players()->OnlineCount(), 1);
    EXPECT_TRUE(first->IsEmpty()) << "the first player's object went back to the pool";
    EXPECT_EQ(log.Count("PlayerManager::RegistPlayer same name as player index = 0, saved and removed for player "
                        "index = 1",
                        lsError),
              1);
    // What the first one held went to the database before it was removed;
    // the second one is answered.
    const std::vector<PlayerFeatureWorld::Sent> sent = {{kID, firstSave, 0, 2},
                                                        {kID, LoginOK(second->GetIndex(), 101, 101), 0, 4}};
    EXPECT_EQ(world.Packets, sent);
}

TEST(PlayerLoginPacket, AnOutOfRangeCopyIndexOnANormalMapFindsACopyOfThisMap)
{
    for (DWORD copy : {2u, 99u, 0x80000000u})
    {
        LoginPacketWorld world;
        world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord().u32(244, copy)))));
        Player* player = world.Players()->FindPlayerByID(kID);
        ASSERT_NE(player, nullptr) << copy;
        const int32_t index = player->GetCopyMapID();
        ASSERT_TRUE(index == 0 || index == 1) << copy << " -> " << index;
        EXPECT_EQ(world.Manager()->GetGameWorldByIndex(index)->FindGameObj(kID, 1), player);
    }
}

TEST(PlayerLoginPacket, OnADungeonMapThePlayerReturnsToItsOwnCopyWhileItIsOpen)
{
    LoginPacketWorld world(201);
    GameWorld* copy = world.Manager()->GetGameWorldByIndex(1);
    copy->GetGameFB()->AddFBPlayer(kID);
    copy->SetOpenState(1);
    LogCapture log;
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord().u32(236, 201).u32(240, 201)))));
    Player* player = world.Players()->FindPlayerByID(kID);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(copy->FindGameObj(kID, 1), player);
    EXPECT_EQ(log.Count("这个玩家是在副本中上线的, 需要检查当前副本是否有这个玩家以及副本状态", lsWarning), 1);
    const std::vector<PlayerFeatureWorld::Sent> answer = {{kID, LoginOK(player->GetIndex(), 201, 201), 0, 4}};
    EXPECT_EQ(world.Packets, answer);
}

TEST(PlayerLoginPacket, APlayerWhoseDungeonCopyIsGoneIsSentBackWhereItCameFrom)
{
    // The copy is gone (closed), not the player's, or not there at all; the
    // record's last 12 bytes go back out as they came.
    struct Case
    {
        const char* what;
        DWORD copyIndex;
        bool hasPlayer;
        BYTE openState;
    };
    const Case cases[] = {
        {"closed", 1, true, 0},
        {"not the player's", 1, false, 1},
        {"beyond the copies", 4, false, 1},
        {"above 2^31", 0xFFFFFFF0u, false, 1},
    };
    for (const Case& c : cases)
    {
        LoginPacketWorld world(201);
        GameWorld* copy = world.Manager()->GetGameWorldByIndex(1);
        if (c.hasPlayer)
            copy->GetGameFB()->AddFBPlayer(kID);
        copy->SetOpenState(c.openState);
        RecordImage record = PlayerRecord().u32(236, 201).u32(240, 201).u32(244, c.copyIndex);
        const std::string rest = EmptySections() + "tail";
        const std::string account = Account();
        LogCapture log;
        world.Login(LoginData(LoginBuffer(record.str() + rest), account));

        // The place becomes the from-place: map 101, copy 0, (30, 40).
        record.u32(236, 101).u32(244, 0).u16(248, 30).u16(250, 40);
        const std::string saved = record.str() + rest;
        const std::string buff = std::string(Bytes().u32(CRC32(0, saved.data(), int(saved.size()))).u8(0)) + saved;
        const std::string forward = Bytes()
                                        .u8(19)
                                        .u32(101)
                                        .u32(DWORD(buff.size()))
                                        .raw(buff)
                                        .u32(DWORD(account.size()))
                                        .raw(account);
        const std::vector<LoginPacketWorld::SessionSent> sent = {{kSession, 9, forward, 2}};
        EXPECT_EQ(world.SessionPackets, sent) << c.what;
        EXPECT_EQ(log.Count("副本已经没有了, 把这个玩家打回以前的位置 playerID = 5150, fromMapID = 101", lsWarning), 1)
            << c.what;
        EXPECT_EQ(log.Count("tagMGPlayerChangeMapLogin:retPack.Buff len = " + std::to_string(buff.size()), lsInfo), 1)
            << c.what;
        EXPECT_EQ(world.Players()->GetUsedCount(), 0) << c.what << ": no player is made here";
        EXPECT_TRUE(world.Packets.empty()) << c.what;
    }
}

TEST(PlayerLoginPacket, APlayerThatCannotBeSentBackGetsNoAnswer)
{
    const struct
    {
        DWORD fromMapID;
        std::string line;
    } cases[] = {
        {0, "CGameLogic::ProcessSpecialPacket curPlayerBuff.MapID == 0"},
        {201, "CGameLogic::ProcessSpecialPacket curPlayerBuff.MapID = 201 == GetGameWorldManager()->GetMapID() = 201"},
    };
    for (const auto& c : cases)
    {
        LoginPacketWorld world(201);
        LogCapture log;
        world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord().u32(252, c.fromMapID)))));
        EXPECT_EQ(log.Count(c.line, lsError), 1) << c.fromMapID;
        EXPECT_TRUE(world.SessionPackets.empty()) << c.fromMapID;
        EXPECT_TRUE(world.Packets.empty()) << c.fromMapID;
        EXPECT_EQ(world.Players()->GetUsedCount(), 0) << c.fromMapID;
    }
}

TEST(PlayerLoginPacket, LoginDataTooShortForThePlayerRecordAreRefusedOnADungeonMap)
{
    LoginPacketWorld world(201);
    LogCapture log;
    world.Login(LoginData(LoginBuffer(PlayerRecord().str().substr(0, 845))));
    EXPECT_EQ(log.Count("login data of 845 bytes hold no player record, refused", lsError), 1);
    const std::vector<LoginPacketWorld::SessionSent> kick = {{kSession, 9, KickBytes(99), 3}};
    EXPECT_EQ(world.SessionPackets, kick);
    EXPECT_EQ(world.Players()->GetUsedCount(), 0);
}

TEST(PlayerLoginPacket, TwoLoginsOfOneVersusRoomShareTheCopyTheFirstOpens)
{
    LoginPacketWorld world(501);
    LogCapture log;
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord().u32(649, 42)))));
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord(5151, "Kai").u32(649, 42))), Account("accKai"), 10, 78),
                78, 10);
    Player* first = world.Players()->FindPlayerByID(kID);
    Player* second = world.Players()->FindPlayerByID(5151);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int32_t copyIndex = first->GetCopyMapID();
    GameWorld* copy = world.Manager()->GetGameWorldByIndex(copyIndex);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(second->GetCopyMapID(), copyIndex);
    EXPECT_EQ(copy->FindGameObj(kID, 1), first);
    EXPECT_EQ(copy->FindGameObj(5151, 1), second);
    EXPECT_EQ(copy->GetPropertyID(), 42);
    EXPECT_EQ(copy->GetOpenState(), 1);
    const std::string index = std::to_string(copyIndex);
    EXPECT_EQ(log.Count("crossserver setFb, propertyID = 42 emptyCopyMapIndex = " + index, lsWarning), 1);
    EXPECT_EQ(log.Count("5151 找到跨服竞技副本PropertyID = 42, emptyCopyMapIndex = " + index, lsInfo), 1);
}

TEST(PlayerLoginPacket, AVersusRoomWithoutAFreeCopyKicksWithCopyFull)
{
    LoginPacketWorld world(501);
    while (world.Manager()->GetEmptyMap())
    {
    }
    LogCapture log;
    world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord().u32(649, 42)))));
    EXPECT_EQ(log.Count("when login Disconnect palyerid = 5150, No fb left, fb type = fbtCrossVSRoom", lsInfo), 1);
    const std::vector<LoginPacketWorld::SessionSent> kick = {{kSession, 9, KickBytes(28), 3}};
    EXPECT_EQ(world.SessionPackets, kick);
    EXPECT_EQ(world.Players()->GetUsedCount(), 0);
}

TEST(PlayerLoginPacket, ACrossServerMapLetsPlayersInOnlyWhileItsCopyIsOpen)
{
    for (BYTE open : {0, 1})
    {
        LoginPacketWorld world(601);
        world.Manager()->GetGameWorldByIndex(1)->SetOpenState(open);
        LogCapture log;
        world.Login(LoginData(LoginBuffer(SavedPlayer(PlayerRecord()))));
        Player* player = world.Players()->FindPlayerByID(kID);
        if (open)
        {
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(world.Manager()->GetGameWorldByIndex(1)->FindGameObj(kID, 1), player);
            EXPECT_TRUE(world.SessionPackets.empty());
            continue;
        }
        EXPECT_EQ(player, nullptr);
        EXPECT_EQ(log.Count("玩家登录fbtCrossAll未开启 index = 9", lsWarning), 1);
        // The client's own player: ExAttr5 (106) set to 0; then the kick.
        const std::string refresh = Bytes().u8(0x04).u8(0x18).u32(kID).u8(1).u16(106).u32(0).u32(0);
        const std::vector<LoginPacketWorld::SessionSent> sent = {{kSession, 9, refresh, 1},
                                                                 {kSession, 9, KickBytes(4), 3}};
        EXPECT_EQ(world.SessionPackets, sent);
        EXPECT_EQ(world.Players()->GetUsedCount(), 0);
    }
}

TEST(PlayerLoginPacket, TheToolBuildsALoginPacketFromASavedPlayer)
{
    TempDir dir;
    const std::string saved = SavedPlayer(PlayerRecord());
    const std::string savedPath = dir.Write("player.bin", saved);
    const std::string out = dir.Path() + "login.bin";
    const ChildResult r = RunChild("/usr/bin/python3", {std::string(MS_SOURCE_DIR) + "/tools/login_packet.py", savedPath,
                                                        "-o", out, "--index", "9", "--session", "77", "--ip",
                                                        "10.1.2.3"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The account record holds the record's account ID alone.
    EXPECT_EQ(ReadFile(out), LoginData(LoginBuffer(saved), Account("accHans")));

    LoginPacketWorld world;
    world.Login(ReadFile(out));
    EXPECT_NE(world.Players()->FindPlayerByID(kID), nullptr);

    // Less than a player record is no saved player.
    const ChildResult bad = RunChild("/usr/bin/python3", {std::string(MS_SOURCE_DIR) + "/tools/login_packet.py",
                                                          dir.Write("short.bin", saved.substr(0, 845)), "-o", out});
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_NE(bad.Err.find("starts with its 846-byte record"), std::string::npos) << bad.Err;
}
