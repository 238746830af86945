// A player's entry from its login buffer, its save stream and its leaving: the
// buffers are written here byte by byte, never by the code under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "PlayerFeatureWorld.h"
#include "RecordImage.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/Base64.h"
#include "foundation/Crc32.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
constexpr int kID = 5150;
constexpr DWORD kSession = 77;
constexpr int kIndex = 9;

// The sample map (101, data map 101) with its two copies.
class LoginWorld : public PlayerFeatureWorld
{
public:
    // The worlds are made after the map is loaded. Two of them give the indices 0 and 1, and the
    // login record names copy 1, so its player lands in the second.
    LoginWorld()
    {
        LoadSampleMap();
        Manager()->CreateGameWorlds(2);
    }

    PlayerManager* Players() { return Manager()->GetPlayerManager(); }

    // Loads the settings table with one row holding chkSaveOnLogin.
    void SaveOnLogin(int value)
    {
        // One header row and one value row, tab between the columns. SelectConfig then picks the
        // row by its MapName, so the name written here and the one asked for below must stay the
        // same.
        const std::string path =
            m_Dir.Write("MapServerSetting.txt", "MapName\tchkSaveOnLogin\nSampleMap\t" + std::to_string(value) + "\n");
        // A failed ASSERT returns from this helper only. The calling test runs on, marked as
        // failed.
        ASSERT_TRUE(Manager()->GetConfigEx()->LoadFromFile(path));
        ASSERT_TRUE(Manager()->GetConfigEx()->SelectConfig("SampleMap"));
    }

private:
    TempDir m_Dir;
};

// The data record as the database server sends it.
RecordImage LoginRecord()
{
    // The offsets are absolute within the 846 bytes of the record. The last field written starts
    // at 834 and is 12 bytes long, so it ends exactly at 846. The tests use the same size to split
    // the record from the sections behind it.
    RecordImage x(846);
    x.u32(0, kID);
    x.text(4, "MiXed", 65);          // AccID: lower-cased by the login
    x.text(69, "Ha\tns%", 33);       // PlayerName: cleaned by the login
    x.u32(135, 30);                  // LV
    x.u32(180, 2);                   // Country
    x.u32(212, 100);                 // Gold
    x.u32(236, 101);                 // RealMapID
    x.u32(240, 101);                 // MapID
    x.u32(244, 1);                   // CopyMapID
    x.u16(248, 12);                  // PosX
    x.u16(250, 13);                  // PosY
    x.raw(834, "ABCDEFGHIJKL");      // carried as it came
    return x;
}

// Sections 2 to 14, one record in every counted section (two buffs: the
// passive one is not saved), the pets' block empty.
struct Sections
{
    Bytes items, missions, skills, buffs, savedBuffs, repeat, trucks, gm, gmip, pets, dict, ranks, formations;

    Sections()
    {
        // An item's owner ID lies at bytes 44 to 47 of this section: 4 bytes of count, then 40 of
        // GUID. The mirror test cuts the string at these places, so a change of layout here has to
        // be followed there.
        items.u32(1)
            .text("GUID-0001", 40)
            .u32(kID)
            .u32(2001)   // Potion
            .u16(3)      // Count
            .u8(0)       // IsLocked
            .u8(2)       // ItemPlaceType
            .u16(4)      // ItemPlaceIndex
            .u8(1)       // IsBind
            .u32(77)     // GearScore
            .u16(5)      // RemainHour
            .text("2023-03-15 06:00:00", 30)
            .u32(2)      // UserDataLen
            .raw("{}")   // UserData: no attributes, as an item writes it
            .u8(0);      // IsSuite
        // Two counted lists stand behind each other in this one string: first the mission 7, then
        // a record of the same mission under the name "kill". Each has its own count in front.
        missions.u32(1).u32(kID).u32(7).u32(2).u16(3).u16(4).u32(0);
        missions.u32(1).u32(kID).u32(7).text("kill", 30).i32(-5).u32(0);
        skills.u32(1).u32(kID).u16(5001).u32(0).u32(9).u32(0);
        // Both records are 36 bytes long, and the byte behind the owner ID tells them apart: 1 for
        // the normal buff, 5 for the passive one. The login gets a count of 2 with both, while the
        // save is expected with a count of 1 and the normal one alone.
        Bytes normal, passive;
        normal.u32(kID).u8(1).u16(5002).u32(8000).u32(1).u32(kID).u32(1).u32(0).u32(0).u8(1).u32(0);
        passive.u32(kID).u8(5).u16(5001).u32(0).u32(0).u32(kID).u32(1).u32(0).u32(0).u8(1).u32(0);
        buffs.u32(2).raw(normal).raw(passive);
        savedBuffs.u32(1).raw(normal);
        repeat.u32(1).u32(kID).u16(1).u16(2).u32(0);
        trucks.u32(1).u32(kID).u32(900).u32(3).u8(2).u32(60).u8(1).u32(500).u8(1).u32(0);
        gm.u32(1).u32(kID).u8(3).f64(45000.0).f64(45001.5).text("gm", 65).text("quiet", 100).raw("\x01\x02\x03\x04");
        gmip.u32(1).text("gm", 65).text("10.0.0.1", 20).raw("wxyz");
        pets.u32(0).u32(0);
        dict.u32(1).u32(kID).text("k1", 30).i32(8).u32(0).u32(0);
        ranks.u32(1).u32(kID).u32(12).f64(45000.5).u8(1).u32(99).raw("rsv!");
        formations.u32(1).u32(1).u32(kID).u8(1).u16(3).u32(11).u32(12).u32(13).u32(14).u32(15).u32(0);
    }

    std::string Login() const
    {
        // The order is part of the format: a section starts with a count but carries no mark of
        // its own, so it is known only by its place. The expected save body in the round trip
        // keeps the same order.
        return std::string(items) + std::string(missions) + std::string(skills) + std::string(buffs) +
               std::string(repeat) + std::string(trucks) + std::string(gm) + std::string(gmip) + std::string(pets) +
               std::string(dict) + std::string(ranks) + std::string(formations);
    }
};

// A login buffer from the GameServer: the CRC-32 of everything behind the
// 5-byte head, the damage flag, then the body.
std::string WithHead(const std::string& body, BYTE damaged = 0)
{
    // The CRC covers the body but not the flag, so a buffer can carry a damage flag of 1 and still
    // have a right CRC. The refused logins use this to test the two checks apart.
    Bytes head;
    head.u32(CRC32(0, body.data(), static_cast<int>(body.size()))).u8(damaged);
    return std::string(head) + body;
}

std::string Account()
{
    // AccID is already in lower case here, unlike the record's "MiXed". The size 381 is repeated
    // as a plain number where an arrival is loaded, so both must change together.
    RecordImage x(381);
    x.text(0, "mixed", 65);
    x.u8(135, 1);   // Adult
    return x.str();
}

// The texts of the object warnings (lines "0x<object>\t<id>\t<text>", written
// at the error level) behind their object field (an address or a session),
// which tells nothing here.
std::vector<std::string> WarningTexts(LogCapture& log)
{
    // rfind with position 0 looks at the start of the line only, so a "0x" further in does not
    // count. "0x3\t41\ttext" becomes "41\ttext". A line without a tab would be kept whole, since
    // npos + 1 is 0.
    std::vector<std::string> out;
    for (const std::string& line : log.Texts(lsError))
        if (line.rfind("0x", 0) == 0)
            out.push_back(line.substr(line.find('\t') + 1));
    return out;
}

// The error lines that are no object lines.
std::vector<std::string> OtherErrors(LogCapture& log)
{
    // The exact complement of WarningTexts: a line at the error level lands in one of the two
    // lists, so comparing both with their full expected contents also catches a line nobody
    // expected.
    std::vector<std::string> out;
    for (const std::string& line : log.Texts(lsError))
        if (line.rfind("0x", 0) != 0)
            out.push_back(line);
    return out;
}

// Login is given no world, so the test has to construct its LoginWorld before calling this. The
// account bytes belong to a local string and are valid only during the call.
Player* LogIn(const std::string& buff)
{
    const std::string account = Account();
    return PlayerLogin::Login(kSession, kIndex, reinterpret_cast<const BYTE*>(buff.data()),
                              static_cast<int>(buff.size()), reinterpret_cast<const BYTE*>(account.data()),
                              static_cast<int>(account.size()), -1);
}
} // namespace

// Loads a player from hand-written bytes, checks where it is registered and what was logged,
// changes three things and compares the save with bytes built separately. What was not changed
// must come back byte for byte, apart from the cleaned names, the from-place and the passive buff.
TEST(PlayerLogin, RoundTripFromTheLoginBufferToTheSaveStream)
{
    LoginWorld world;
    const Sections s;
    LogCapture log;
    Player* player = LogIn(WithHead(LoginRecord().str() + s.Login()));
    ASSERT_NE(player, nullptr);

    EXPECT_EQ(player->GetName(), "Hans");
    EXPECT_EQ(player->GetAccID(), "mixed");
    EXPECT_EQ(player->GetSessionID(), kSession);
    EXPECT_EQ(player->GetIndexInGameServer(), kIndex);
    EXPECT_EQ(player->GetCopyMapID(), 1) << "-1 keeps the record's copy";
    EXPECT_EQ(world.Players()->FindPlayerByID(kID), player);
    EXPECT_EQ(world.Players()->FindPlayerByName("Hans"), player);
    EXPECT_EQ(world.Players()->FindPlayerByAccID("mixed"), player);
    EXPECT_EQ(world.Manager()->GetGameWorldByIndex(1)->FindGameObj(kID, 1), player);
    EXPECT_TRUE(world.Manager()->GetHavePlayerLogin());
    // Login registers the player but leaves it invisible and not yet initialised. A mirror
    // differs: it reports GetInitOK as true right after it is made.
    EXPECT_FALSE(player->GetVisible());
    EXPECT_FALSE(player->GetInitOK());
    EXPECT_EQ(player->GetGMIPList().GetCount(), 1);
    EXPECT_EQ(player->GetPassiveBuf()->GetBuffCount(), 1) << "loaded, though never saved";

    // The login's lines: each once, the object warnings at the error level.
    const std::string who = "5150\t";
    const std::vector<std::string> warnings = WarningTexts(log);
    // The whole list is compared, so the order counts too: it follows the order of the sections in
    // the buffer, with the line on entering the map last. The GM operation's own line carries ID 0
    // instead of the player's.
    const std::vector<std::string> expectedWarnings = {
        who + "玩家Hans (5150)登录, 物品总数目 : 1",
        who + "5150 RoleRepeatTimeCount = 1",
        who + "5150 PlayerHorseTableCount = 1",
        who + "GMOperManager::AddGMOper PlayerID:5150 oper:3 result:0",
        "0\tGMOper::ReadData StartTime:45000.000000  EndTime:45001.500000",
        who + "5150 PlayerGMTableCount = 1",
        who + "5150 PlayerGmIPCount = 1",
        who + "玩家登入, 地图ID=101, 副本ID=1",
    };
    EXPECT_EQ(warnings, expectedWarnings);
    EXPECT_EQ(log.Count("Player index = 0, PlayerId = 5150 role skill Count = 1", lsInfo), 1);
    EXPECT_EQ(log.Count("Player index = 0, PlayerId = 5150 role RoleBuffCount = 2", lsInfo), 1);
    EXPECT_EQ(log.Count("AccID: mixed , Player::ReadInitData, m_AccountData.Adult = 1", lsInfo), 1);
    // No script is loaded here: the item's user-data text finds no parser.
    // The copy writes its own line of every player it takes in.
    const std::vector<std::string> errors = {
        "ScriptLoader::FindClassScript, curScript Name = ParseItemUserData",
        "FB Add Player playerIndex = 0, GameWorldIndex = 1, accid = mixed, playerid = 5150, playerName = Hans",
    };
    EXPECT_EQ(OtherErrors(log), errors);

    // Changed while on the map.
    player->GetAttributeSetters().SetGold(250);
    ASSERT_TRUE(player->GetNomalDict()->NomalDictAddProperty("k2", 4));
    ASSERT_TRUE(player->GetRepeatEventManager()->AddRepeatEvent(3, 1));

    RecordImage record = LoginRecord();
    record.text(4, "mixed", 65).text(69, "Hans", 33).u32(212, 250);
    // The save fills the from-place out of the current place: map 101, copy 1, position 12, 13.
    // Real map and data map are both 101 here, so this test cannot tell offset 252 from 677.
    // TheMovedBodyLeavesTheRecordAlone does so with 201 and 202.
    record.u32(252, 101).u32(256, 1).u16(260, 12).u16(262, 13).u32(677, 101);   // the from-place
    Bytes repeat, dict;
    // Both counts go from 1 to 2, and the added record stands behind the loaded one, so the order
    // of adding is kept in the save.
    repeat.u32(2).u32(kID).u16(1).u16(2).u32(0).u32(kID).u16(3).u16(1).u32(0);
    dict.u32(2).u32(kID).text("k1", 30).i32(8).u32(0).u32(0).u32(kID).text("k2", 30).i32(4).u32(0).u32(0);
    const std::string body = record.str() + std::string(s.items) + std::string(s.missions) + std::string(s.skills) +
                             std::string(s.savedBuffs) + std::string(repeat) + std::string(s.trucks) +
                             std::string(s.gm) + std::string(s.gmip) + std::string(s.pets) + std::string(dict) +
                             std::string(s.ranks) + std::string(s.formations);
    Bytes head;
    // The save's head is 8 bytes, not the login's 5: three single bytes, the CRC of the body and a
    // zero. For GetPackSaveData(7, 80) the second argument comes first and the first argument
    // third, with a 2 between them.
    head.u8(80).u8(2).u8(7).u32(CRC32(0, body.data(), static_cast<int>(body.size()))).u8(0);
    EXPECT_EQ(player->GetPackSaveData(7, 80), std::string(head) + body);
    // GetPackData gives the same body without any head.
    EXPECT_EQ(player->GetPackData(), body);
}

TEST(PlayerLogin, RefusedLoginsLeaveNothingRegistered)
{
    const Sections s;
    const std::string good = LoginRecord().str() + s.Login();
    // Cut inside the GM operations: the CRC is right, the data end early.
    const std::string cut = good.substr(0, 846 + s.items.size() + s.missions.size() + s.skills.size() +
                                                s.buffs.size() + s.repeat.size() + s.trucks.size() + 30);
    std::string badCRC = WithHead(good);
    // Flips one bit in the first byte of the head, which belongs to the CRC. The body behind it
    // stays good, so nothing but the checksum can refuse this buffer.
    badCRC[0] ^= 1;
    struct Case
    {
        const char* what;
        std::string buff;
        void (*arrange)(LoginWorld&);
        int severity;
        std::string line;
        BYTE reason;
    };
    // Damaged or short data give the reason 99, an unknown map 12 and a full one 7. The last two
    // cases send a good buffer and change the world instead. With a limit of 30 the very first
    // login already finds the map full.
    const Case cases[] = {
        {"bad CRC", badCRC, nullptr, lsError, "damaged login data", 99},
        {"damage flag", WithHead(good, 1), nullptr, lsError, "damaged login data (error flag 1", 99},
        {"short section", WithHead(cut), nullptr, lsError, "Error in tagGMOper : ", 99},
        // The mark of an empty pool slot: loaded, it would stay registered
        // and never be taken back.
        {"player ID 0", WithHead(LoginRecord().u32(0, 0).str() + s.Login()), nullptr, lsError,
         "Player::ReadInitData login data hold player ID 0, the login is refused", 99},
        {"record cut short", WithHead(good.substr(0, 845)), nullptr, lsError,
         "Player::ReadInitData login data of 845 bytes is shorter than the player record (846 bytes), the login is "
         "refused",
         99},
        {"unknown map", WithHead(good), [](LoginWorld& w) { w.Manager()->SetMapID(555); }, lsConfigError,
         "Player::ReadInitData PlayerID = 5150 Login , mapid = 555 not found int tagZorvMap!", 12},
        {"full map", WithHead(good), [](LoginWorld& w) { w.Players()->SetMaxPlayerCount(30); }, lsWarning,
         "CGameLogic::ProcessSpecialPacket 玩家登录 index = 9, id = 77, 玩家无法创建, 人数已满, 通知GameServer", 7},
    };
    for (const Case& c : cases)
    {
        LoginWorld world;
        if (c.arrange)
            c.arrange(world);
        LogCapture log;
        EXPECT_EQ(LogIn(c.buff), nullptr) << c.what;
        EXPECT_EQ(log.Count(c.line, c.severity), 1) << c.what;
        EXPECT_EQ(world.Players()->OnlineCount(), 0) << c.what;
        EXPECT_EQ(world.Players()->GetUsedCount(), 0) << c.what;
        EXPECT_EQ(world.Players()->FindPlayerByName("Hans"), nullptr) << c.what;
        EXPECT_TRUE(world.Manager()->GetGameWorldByIndex(1)->IsEmpty()) << c.what;
        EXPECT_TRUE(world.Packets.empty()) << c.what << ": the refused player sent nothing";
        // The braces make a string of two bytes, 1 and the reason, because the list constructor
        // wins over the one taking a count and a character. With round brackets it would be a
        // single byte. The cast to char is needed, as a BYTE variable may not be narrowed inside
        // braces.
        const std::vector<LoginWorld::SessionSent> kick = {{kSession, kIndex, std::string{1, char(c.reason)}, 3}};
        EXPECT_EQ(world.SessionPackets, kick) << c.what;
        for (int i = 0; i < world.Players()->GetPlayerCount(); ++i)
            EXPECT_TRUE(world.Players()->GetPlayerByIndex(i)->IsEmpty()) << c.what;
        // The object given back logs the next player in as a new one.
        if (c.arrange)
            continue;
        // The arranged cases have left the loop body by now, since their world would refuse the
        // good buffer as well. The kick is cleared so that the last check sees only what the
        // second login sends.
        world.SessionPackets.clear();
        Player* player = LogIn(WithHead(good));
        ASSERT_NE(player, nullptr) << c.what;
        // A leftover of the refused player would show here as a second item or a higher count,
        // since the object may have read its items before the refusal.
        EXPECT_EQ(player->GetItemManager()->GetSaveData(), std::string(s.items)) << c.what;
        EXPECT_TRUE(world.SessionPackets.empty()) << c.what;
    }
}

TEST(PlayerLogin, ChkSaveOnLoginRunsTheBackupOnEveryLogin)
{
    // Static, so that the lambda can count without capturing anything. It outlives the loop's
    // worlds and is therefore set back to 0 in each round.
    static int backups;
    PlayerLogin::SetBackupNow([] { ++backups; });
    const Sections s;
    for (int on : {0, 1})
    {
        LoginWorld world;
        world.SaveOnLogin(on);
        backups = 0;
        LogCapture log;
        ASSERT_NE(LogIn(WithHead(LoginRecord().str() + s.Login())), nullptr);
        // The switch value is also the expected count: 0 means no backup and no log line, 1 means
        // one of each.
        EXPECT_EQ(backups, on);
        EXPECT_EQ(log.Count("Saving PlayerID = 5150 on login", lsInfo), on);
    }
    // The hook is not part of the world and would stay set for the tests that run later.
    PlayerLogin::SetBackupNow(nullptr);
}

TEST(PlayerLogin, AnArrivalIsLoadedButRegisteredByItsCaller)
{
    LoginWorld world;
    const Sections s;
    const std::string body = LoginRecord().str() + s.Login();
    const std::string account = Account();
    // An arrival's body comes without the 5-byte head, so there is no CRC or damage flag in front
    // of the record.
    Player* player = PlayerLogin::LoadArrival(kSession, kIndex, reinterpret_cast<const BYTE*>(body.data()),
                                              static_cast<int>(body.size()),
                                              reinterpret_cast<const BYTE*>(account.data()), 381);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetName(), "Hans");
    // Loading alone puts nobody on the list of players. The caller has to follow with
    // RegisterArrival, which enters the player in the manager and in its copy.
    EXPECT_EQ(world.Players()->OnlineCount(), 0);
    EXPECT_FALSE(player->GetIsFirstLoginInMap());
    PlayerLogin::RegisterArrival(*player);
    EXPECT_EQ(world.Players()->FindPlayerByID(kID), player);
    EXPECT_EQ(world.Manager()->GetGameWorldByIndex(1)->FindGameObj(kID, 1), player);

    // A body cut short: refused and given back, its session kicked.
    const std::string cut = body.substr(0, body.size() - 3);
    // Session and index are one higher than those of the first arrival, so the kick expected below
    // can only belong to this one.
    EXPECT_EQ(PlayerLogin::LoadArrival(kSession + 1, kIndex + 1, reinterpret_cast<const BYTE*>(cut.data()),
                                       static_cast<int>(cut.size()), nullptr, 0),
              nullptr);
    // The one object in use is the first arrival's. The refused one has gone back to the pool.
    EXPECT_EQ(world.Players()->GetUsedCount(), 1);
    const std::vector<LoginWorld::SessionSent> kick = {{kSession + 1, kIndex + 1, std::string{1, 99}, 3}};
    EXPECT_EQ(world.SessionPackets, kick);
}

TEST(PlayerLogin, AnArrivalWithoutPlayerIDIsRefused)
{
    LoginWorld world;
    const Sections s;
    // Only the record's ID is zeroed. The sections behind it still name 5150 as the owner, so the
    // refusal rests on the record alone.
    const std::string body = LoginRecord().u32(0, 0).str() + s.Login();
    LogCapture log;
    EXPECT_EQ(PlayerLogin::LoadArrival(kSession, kIndex, reinterpret_cast<const BYTE*>(body.data()),
                                       static_cast<int>(body.size()), nullptr, 0),
              nullptr);
    EXPECT_EQ(log.Count("Player::ReadInitData login data hold player ID 0, the login is refused", lsError), 1);
    EXPECT_EQ(world.Players()->GetUsedCount(), 0);
    // An item manager without items saves just its count, four zero bytes. Every pool object is
    // looked at, as the refused player could have used any of them.
    for (int i = 0; i < world.Players()->GetPlayerCount(); ++i)
        EXPECT_EQ(world.Players()->GetPlayerByIndex(i)->GetItemManager()->GetSaveData(), std::string(4, '\0'))
            << "nothing of the refused player stays in object " << i;
    const std::vector<LoginWorld::SessionSent> kick = {{kSession, kIndex, std::string{1, 99}, 3}};
    EXPECT_EQ(world.SessionPackets, kick);
}

TEST(PlayerLogin, AMirrorReadsEverySection)
{
    LoginWorld world;
    const Sections s;
    const std::string body = LoginRecord().str() + s.Login();
    // The mirror is made in world 0 although the record names copy 1: the world it is called on
    // decides. The input is the bare body in Base64, without a head.
    Player* mirror = world.Manager()->GetGameWorldByIndex(0)->CreateMirrorPlayer(Base64EncodeStr(body), 30, 40);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetName(), "Hans@0");
    EXPECT_EQ(mirror->GetID(), 100000000);
    EXPECT_TRUE(mirror->GetInitOK());
    // Its parts hold the source's records, saved as the mirror's.
    Bytes items;
    // Rebuilds the item section for the mirror: the count, the GUID from bytes 4 to 43, the
    // mirror's ID in place of the owner at 44 to 47, then the rest from byte 48 on unchanged.
    items.u32(1).raw(std::string(s.items).substr(4, 40)).u32(100000000).raw(std::string(s.items).substr(48));
    EXPECT_EQ(mirror->GetItemManager()->GetSaveData(), std::string(items));
    EXPECT_EQ(mirror->GetSkillManager()->GetSkillCount(), 1);
    // Only the size is compared, because the saved bytes hold the mirror's ID instead of the
    // source's. The width stays the same.
    EXPECT_EQ(mirror->GetGMOperManager()->GetSaveData().size(), s.gm.size());
    EXPECT_EQ(mirror->GetBattleFormationMgr()->Count(), 1);
    EXPECT_EQ(mirror->GetRoleTruck()->GetTruckID(), 900);

    // A body whose sections do not read makes no mirror and leaves nothing.
    LogCapture log;
    const std::string cut = body.substr(0, body.size() - 3);
    EXPECT_EQ(world.Manager()->GetGameWorldByIndex(0)->CreateMirrorPlayer(Base64EncodeStr(cut), 30, 40), nullptr);
    EXPECT_EQ(log.Count("Player::InitFromSaveData PlayerID = 5150, the save data do not read whole", lsError), 1);
    // The one player left is the first mirror. The failed attempt has neither registered nor kept
    // an object.
    EXPECT_EQ(world.Players()->OnlineCount(), 1);
    EXPECT_EQ(world.Players()->GetUsedCount(), 1);
    EXPECT_EQ(world.Players()->FindPlayerByName("Hans@1"), nullptr);
}

TEST(PlayerLogin, AMirrorWithoutAFreeIDIsRefused)
{
    LoginWorld world;
    PlayerManager* players = world.Players();
    // Every mirror ID is taken.
    for (int i = 0; i < 1000; ++i)
    {
        // Fills the IDs 100000000 to 100000999. The manager finds players by ID, name and account,
        // so each gets its own of all three, and they are set before RegistPlayer enters it.
        Player* p = players->AddPlayer(0);
        p->SetID(100000000 + i);
        SetFixedText(p->GetPlayerData().PlayerName, 33, "m" + std::to_string(i), 32);
        SetFixedText(p->GetPlayerData().AccID, 65, "a" + std::to_string(i), 64);
        players->RegistPlayer(p);
    }
    const Sections s;
    const std::string body = LoginRecord().str() + s.Login();
    LogCapture log;
    EXPECT_EQ(world.Manager()->GetGameWorldByIndex(0)->CreateMirrorPlayer(Base64EncodeStr(body), 30, 40), nullptr);
    EXPECT_EQ(log.Count("Player::InitFromSaveData PlayerID = 5150, no free mirror ID is left, no mirror is made",
                        lsError),
              1);
    EXPECT_EQ(players->OnlineCount(), 1000) << "nobody pushed out";
    EXPECT_EQ(players->FindPlayerByID(100000000)->GetName(), "m0");
    // The object taken for the refused mirror is not kept either: still the 1000 from the loop.
    EXPECT_EQ(players->GetUsedCount(), 1000);
}

TEST(PlayerLeaving, LogoutSendsTheFinalSaveAndRemovesThePlayer)
{
    LoginWorld world;
    const Sections s;
    Player* player = LogIn(WithHead(LoginRecord().str() + s.Login()));
    ASSERT_NE(player, nullptr);
    // Taken before the logout, which empties the player and leaves nothing to save afterwards.
    const std::string save = player->GetPackSaveData(1, 80);
    world.Packets.clear();
    LogCapture log;
    player->DoDisconnect();
    // Round brackets this time: a single zero byte in front of the complete save stream, head
    // included.
    const std::vector<PlayerFeatureWorld::Sent> expected = {{kID, std::string(1, '\0') + save, 1, 3}};
    EXPECT_EQ(world.Packets, expected);
    EXPECT_EQ(log.Count("Player::DoDisconnect, SessionId = 77, PlayerId = 5150, PlayerIndex = 0", lsInfo), 1);
    EXPECT_EQ(world.Players()->OnlineCount(), 0);
    // The pointer stays usable because the object goes back to the pool and is not deleted, which
    // also lets the test call DoDisconnect a second time.
    EXPECT_TRUE(player->IsEmpty());
    EXPECT_EQ(player->GetIsLoginOff(), 1);

    // A second logout finds the player gone: nothing is sent.
    world.Packets.clear();
    player->DoDisconnect();
    EXPECT_TRUE(world.Packets.empty());
}

TEST(PlayerLeaving, KickAsksTheGameServerAndKeepsThePlayer)
{
    LoginWorld world;
    Player* player = world.MakePlayer(3, 41);
    SetFixedText(player->GetPlayerData().PlayerName, 33, "Kay", 32);
    LogCapture log;
    player->Kick(27);
    // The same two bytes as in a refused login, 1 and the reason, but addressed by player ID
    // through Packets, not by session. The player itself is left in place.
    const std::vector<PlayerFeatureWorld::Sent> expected = {{41, std::string{1, 27}, 0, 3}};
    EXPECT_EQ(world.Packets, expected);
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{"0x3\t41\tMapServer  Player::Kick  ID = 41, name = Kay,  reason = 27"});
    EXPECT_FALSE(player->IsEmpty());
}

TEST(PlayerSaving, TheMovedBodyLeavesTheRecordAlone)
{
    LoginWorld world;
    const Sections s;
    Player* player = LogIn(WithHead(LoginRecord().str() + s.Login()));
    ASSERT_NE(player, nullptr);
    // The plain body is taken before and after the moved one. If the move wrote into the player's
    // own record, the two would differ.
    const std::string own = player->GetPackData();
    const std::string moved = player->GetPackData("Other", 201, 202, 3, 7, 8);
    EXPECT_EQ(player->GetPackData(), own);
    RecordImage record(own.substr(0, 846));
    // Each new value lands in several places: the real map 201 at 236, 252 and 467, the data map
    // 202 at 240 and 677, the copy 3 at 244 and 256, and the position 7, 8 at three pairs of
    // offsets. The sections behind byte 846 stay as they were.
    record.text(69, "Other", 33).u32(236, 201).u32(252, 201).u16(467, 201);
    record.u32(240, 202).u32(677, 202).u32(244, 3).u32(256, 3);
    record.u16(248, 7).u16(260, 7).u16(469, 7).u16(250, 8).u16(262, 8).u16(471, 8);
    EXPECT_EQ(moved, record.str() + own.substr(846));
}

TEST(PlayerLogin, TheFirstStepsAfterAnEntry)
{
    LoginWorld world;
    const Sections s;
    Player* player = LogIn(WithHead(LoginRecord().str() + s.Login()));
    ASSERT_NE(player, nullptr);
    world.Packets.clear();
    player->EndLoadMap();
    player->BalanceServer_PlayerLoginInitOK();
    player->BalanceServer_PlayerChangeMapInitOK();
    Bytes country, level, login, changeMap;
    // Country 2 and level 30 are the values of the login record at offsets 180 and 135. Over the
    // three calls the country goes out twice, the level only once.
    country.u8(25).u32(2);
    level.u8(28).u32(30);
    login.u8(6).u32(0);
    changeMap.u8(5).u32(0);
    const std::vector<PlayerFeatureWorld::Sent> expected = {
        {kID, std::string{4, 3, 0}, 0, 1}, {kID, country, 0, 2},   {kID, level, 0, 2},
        {kID, login, 0, 2},               {kID, country, 0, 2},   {kID, changeMap, 0, 2},
    };
    EXPECT_EQ(world.Packets, expected);

    // Only a mirror is deleted as one.
    player->DeleteMirror();
    EXPECT_EQ(world.Players()->FindPlayerByID(kID), player);
}

TEST(PlayerLogin, StartInitAndTheLogoutEventQueueTheirClassScripts)
{
    LoginWorld world;
    TempDir dir;
    const std::string ini = "[Login]\nScriptName=Login.py\nRegType=1\nClassName=PlayerLogin\nFuncName=OnLogin\n"
                            "[Logout]\nScriptName=Login.py\nRegType=1\nClassName=PlayerDisconnect\nFuncName=OnLogout\n";
    // Loaded before the login, so a script queued by the login itself would also turn up in the
    // list below. Only the two calls made by the test may appear there.
    ASSERT_TRUE(GetClientScriptLoader()->Load(dir.Path(), dir.Write("Script.ini", ini), dir.Path() + "/"));
    const Sections s;
    Player* player = LogIn(WithHead(LoginRecord().str() + s.Login()));
    ASSERT_NE(player, nullptr);
    world.Manager()->SetTick(4321);
    LogCapture log;
    player->StartInit();
    player->PlayerDisconnect();
    EXPECT_EQ(WarningTexts(log), std::vector<std::string>{"5150\t5150 StartInit()"});

    // Each with the player's pool index and the tick, in the player-message queue.
    std::vector<std::string> asks;
    // Empties the queue in the order of asking, until PacketPop finds nothing more. The tick 4321
    // set above comes back as the value of both entries.
    tagScriptAsk ask;
    while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
        asks.push_back(ask.Function + " " + std::to_string(ask.Object) + " " + std::to_string(ask.Value));
    EXPECT_EQ(asks, (std::vector<std::string>{"OnLogin 0 4321", "OnLogout 0 4321"}));
    // The logout event changes nothing by itself: the script ends it.
    EXPECT_EQ(world.Players()->FindPlayerByID(kID), player);
}
