// The saves that the link to the GameServer never sent: which packets carry
// one, how they reach every real-time backup from then on (the newest of each
// player, a player still online as he is now), and the next start's crash
// data.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <vector>
#include <thread>

#include "DataSaveWorld.h"
#include "GameLogic/GameWorld/Player/PlayerMailBox.h"
#include "GameLogic/GameWorld/Player/PlayerRecharge.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"

namespace
{
const std::string kEmpty(9, '\0');
constexpr int kRecordLength = 846;

// A save body: a player's record with its ID and hosted map, then the rest.
std::string Body(uint32_t playerID, uint32_t realMapID)
{
    return PlayerRecord(playerID, realMapID) + "and the sections after the record";
}

uint32_t Crc(const std::string& bytes)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// A save packet: type, 2, reason, the CRC-32 of the body, 0, the body.
std::string SaveOf(uint8_t type, uint8_t reason, const std::string& body, uint32_t crc)
{
    return Bytes().u8(type).u8(2).u8(reason).u32(crc).u8(0).raw(body).b;
}

// A change of map's remap (type 4): where to and from, the body, the account
// record, no truck, summon, NPC or pet, the CRC given, no user data.
std::string Remap(uint32_t playerID, const std::string& body, uint32_t crc)
{
    return Bytes()
        .u8(4)
        .u32(playerID)
        .u32(0x5A17)
        .u32(3)
        .u16(102)
        .u16(5)
        .u16(6)
        .u16(0)
        .u16(101)
        .u32(101)
        .u16(0)
        .u16(10)
        .u16(13)
        .u16(1)
        .u32(static_cast<uint32_t>(body.size()))
        .raw(body)
        .u16(381)
        .raw(std::string(381, 'a'))
        .u8(0)
        .u8(0)
        .u8(0)
        .u8(0)
        .u8(0)
        .u32(crc)
        .u8(0)
        .u8(0)
        .u8(0)
        .u32(0)
        .b;
}

class UnsentSaves : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        MakeView();
        m_Save->RestoreStreamData();
        ASSERT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(kEmpty)));
        Manager()->SetHavePlayerLogin(true);
        m_Log.Clear();
    }
    void TearDown() override
    {
        // Nothing is left for another test's pass to find.
        MMORPG::MMORPGPacket packet;
        while (m_Process->GetNetProxy()->PopUnsentPacket(packet))
            ADD_FAILURE() << "a packet never sent is left kept, of kind " << int(packet.GetPackType());
        DataSaveWorld::TearDown();
    }

    // The GameServer closes the link; once this returns the map's disconnect
    // handler has run, and the players' packets go to the game-process
    // library, which can no longer send them.
    void LoseTheLink()
    {
        m_Peer.Drop();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Manager()->GetServerState() != mssDisconnect && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(Manager()->GetServerState(), mssDisconnect);
        Player::SetPacketSink(nullptr);
    }

    // One pass, and the backup it began, written.
    std::string Pass()
    {
        m_Save->OnProcess(m_Save->GetTickManager().GetTick(DataSaveControler::tkBackup)->GetLast() + 100);
        m_Save->WaitForWrites();
        return Inflate(BackupPath());
    }
};
} // namespace

// Which packets sent for a player carry a save, and what is read of it; each
// record must read whole and its CRC-32 cover its body.
TEST(SentSave, ThePacketsThatCarryASave)
{
    const std::string body = Body(20202, 101);
    const uint32_t crc = Crc(body);
    struct Case
    {
        const char* what;
        BYTE destination;
        std::string data;
        bool save;
    };
    const Case cases[] = {
        {"a logout", psdLeave, '\0' + SaveOf(80, 1, body, crc), true},
        {"a script's save", psdOtherServer, SaveOf(80, 7, body, crc), true},
        {"the daily save", psdOtherServer, SaveOf(80, 0, body, crc), true},
        {"a change of map", psdOtherServer, Remap(20202, body, crc), true},
        {"a kick", psdLeave, std::string("\x01\x03", 2), false},
        {"a logout whose CRC is not its body's", psdLeave, '\0' + SaveOf(80, 1, body, crc ^ 1), false},
        {"a logout cut short", psdLeave, ('\0' + SaveOf(80, 1, body, crc)).substr(0, 8 + kRecordLength), false},
        {"a save with no whole player record", psdOtherServer,
         SaveOf(80, 0, body.substr(0, kRecordLength - 1), Crc(body.substr(0, kRecordLength - 1))), false},
        {"a save to a player's client", psdClient, SaveOf(80, 0, body, crc), false},
        {"a backup entry", psdOtherServer, SaveOf(81, 0, body, crc), false},
        {"a save head of another kind", psdOtherServer, Bytes().u8(80).u8(3).u8(0).u32(crc).u8(0).raw(body).b, false},
        {"a change of map whose CRC is not its body's", psdOtherServer, Remap(20202, body, crc + 1), false},
        {"a change of map with a byte over", psdOtherServer, Remap(20202, body, crc) + "x", false},
        {"a change of map cut short", psdOtherServer, Remap(20202, body, crc).substr(0, 100), false},
        {"nothing", psdOtherServer, "", false},
    };
    for (const Case& c : cases)
    {
        PlayerSave::SentSave save;
        EXPECT_EQ(PlayerSave::ReadSentSave(c.destination, c.data.data(), static_cast<int>(c.data.size()), &save),
                  c.save)
            << c.what;
        EXPECT_EQ(PlayerSave::IsSentSave(c.destination, c.data.data(), static_cast<int>(c.data.size())), c.save)
            << c.what;
        if (c.save)
        {
            EXPECT_EQ(save.PlayerID, 20202u) << c.what;
            EXPECT_EQ(save.RealMapID, 101u) << c.what;
            EXPECT_EQ(save.Body, body) << c.what;
        }
    }
}

// A player who logs out once the link is gone: his save is in the backup
// that the lost link asked for, beside the player still online, and in every
// backup after it; the next start sends both with the crash data, once.
TEST_F(UnsentSaves, ALogoutTheLinkNeverSentIsInEveryBackupAndTheNextStartSendsIt)
{
    Player* ann = Join(20201);
    Player* bob = Join(20202);
    LoseTheLink();
    const std::string bobEntry = SavePacket(bob, 81);
    PlayerSave::DoDisconnect(*bob);
    const std::string both = Backup(0xFFC4, {SavePacket(ann, 81), bobEntry});
    EXPECT_EQ(Pass(), both);
    EXPECT_EQ(m_Log.Count("DataSaveControler: the save of player 20202 that the link to the GameServer never sent is "
                          "kept in the real-time backup",
                          lsWarning),
              1);

    ann->GetPlayerData().Gold = 555;
    m_Save->BackupNow();
    m_Save->WaitForWrites();
    const std::string later = Backup(0xFFC4, {SavePacket(ann, 81), bobEntry});
    EXPECT_EQ(Inflate(BackupPath()), later) << "Ann as she is now, Bob's save still";

    ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
    ASSERT_TRUE(m_Peer.Accept());
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(later)));
    ExpectNothingMore("one crash data packet");
}

// Each player's newest save stands: the last one he sent, or, for a player
// still online, his state now. Saves of every kind are kept, and a backup is
// written for them even with the timed backup switched off.
TEST_F(UnsentSaves, TheNewestSaveOfEachPlayerStands)
{
    UseSettings("edtDataStreamSaveInterval", "0");
    Player* ann = Join(20201);
    Player* bob = Join(20202);
    Player* cid = Join(20203);
    Player* dan = Join(20204);
    LoseTheLink();

    // Ann's script save, then she changes: she is backed up as she is.
    ann->PushSaveData(7);
    ann->GetPlayerData().Gold = 555;
    // Bob's script save, then his logout's, later.
    bob->GetPlayerData().Gold = 100;
    bob->PushSaveData(5);
    bob->GetPlayerData().Gold = 200;
    const std::string bobEntry = SavePacket(bob, 81);
    PlayerSave::DoDisconnect(*bob);
    // Cid changes map.
    const std::string cidBody = cid->GetPackData();
    const std::string cidEntry = SavePacket(cid, 81);
    PlayerSave::SendAndRemove(*cid, Remap(20203, cidBody, Crc(cidBody)), psdOtherServer);
    // Dan is kicked, which carries no save.
    PlayerSave::Kick(*dan, 3);

    EXPECT_EQ(Pass(), Backup(0xFFC4, {SavePacket(ann, 81), SavePacket(dan, 81), bobEntry, cidEntry}));
    EXPECT_EQ(m_Log.Count("that the link to the GameServer never sent is kept", lsWarning), 4)
        << "Ann's, Bob's two and Cid's";
}

// Saves the link never sent that no pass has taken yet reach the disk when
// the server stops.
TEST_F(UnsentSaves, AtTheStopTheSavesTheLinkNeverSentReachTheDisk)
{
    Player* ann = Join(20201);
    Player* bob = Join(20202);
    LoseTheLink();
    const std::string bobEntry = SavePacket(bob, 81);
    PlayerSave::DoDisconnect(*bob);
    m_Save->OnReset();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(ann, 81), bobEntry}));
}

// A request that moves items, gold or mail out of or into a player's save,
// lost with the link, withholds the player: neither a save he sent after it
// nor his state online goes into a backup (they would carry what it moved
// without it), and he comes back at his last save before it. A save he sent
// before it stays; a request that moves nothing withholds nobody. Each
// request is sent by its real sender.
TEST_F(UnsentSaves, ALostRequestThatMovesItemsWithholdsItsPlayersLaterSaves)
{
    struct Case
    {
        const char* what;
        std::function<void(Player&)> request;
        bool moves;      // the request moves items, gold or mail
        bool saveBefore; // a script save before the request
        bool logsOut;    // the player logs out after it (else stays online)
    };
    auto mailWithGold = [](Player& p) {
        PlayerMail mail;
        mail.SetMailID("a mail");
        mail.SetReceverID(20299);
        mail.SetMoney(25);
        p.GetMailBox().GameServer_SendMail(&mail);
    };
    const Case cases[] = {
        {"a mail with gold sent, then the logout", mailWithGold, true, false, true},
        {"a script save, a mail with gold, then the logout", mailWithGold, true, true, true},
        {"a mail with gold sent, online", mailWithGold, true, false, false},
        {"a mail's items taken, then the logout",
         [](Player& p) { p.GetMailBox().DataServer_ClearMailItem("a mail"); }, true, false, true},
        {"a mail's gold taken, online", [](Player& p) { p.GetMailBox().DataServer_ClearMailMoney("a mail"); }, true,
         true, false},
        {"a recharge order finished, then the logout",
         [](Player& p) { PlayerRecharge::SendDBFinishRecharge(p, "order-1"); }, true, false, true},
        {"the mail list asked for, then the logout", [](Player& p) { p.GetMailBox().DataServer_GetMailListReq(); },
         false, false, true},
    };
    std::vector<Player*> players;
    for (size_t i = 0; i < std::size(cases); ++i)
        players.push_back(Join(20210 + static_cast<int>(i)));
    LoseTheLink();
    std::map<int, std::string> expected; // by player ID
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        Player* p = players[i];
        const int id = p->GetID();
        if (c.saveBefore)
        {
            p->GetPlayerData().Gold = 100;
            p->PushSaveData(7);
            expected[id] = SavePacket(p, 81);
        }
        p->GetPlayerData().Gold = 75;
        c.request(*p);
        const std::string now = SavePacket(p, 81);
        if (c.logsOut)
            PlayerSave::DoDisconnect(*p);
        if (!c.moves)
            expected[id] = now;
    }
    const std::string written = Pass();
    std::vector<std::string> entries;
    for (const auto& [id, entry] : expected)
        entries.push_back(entry);
    // The backup: players online first, in the online order, then those
    // kept, by ID; here every entry is of its own player.
    std::map<int, std::string> got;
    {
        const BYTE* b = reinterpret_cast<const BYTE*>(written.data());
        ASSERT_GE(written.size(), 9u);
        size_t at = 9;
        const int count = b[7] | b[8] << 8;
        for (int k = 0; k < count; ++k)
        {
            ASSERT_LE(at + 4, written.size());
            const size_t len = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | size_t(b[at + 3]) << 24;
            ASSERT_LE(at + 4 + len, written.size());
            const std::string entry = written.substr(at + 4, len);
            const int id = static_cast<int>(entry[8] & 0xFF) | (entry[9] & 0xFF) << 8 | (entry[10] & 0xFF) << 16 |
                           (entry[11] & 0xFF) << 24;
            got[id] = entry;
            at += 4 + len;
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const int id = players[i]->GetID();
        const bool held = got.count(id) != 0;
        EXPECT_EQ(held, expected.count(id) != 0) << cases[i].what;
        if (held && expected.count(id))
        {
            EXPECT_TRUE(got[id] == expected[id]) << cases[i].what << ": his save before the request";
        }
    }
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(m_Log.Count("that moves items, gold or mail did not reach the GameServer; neither he nor a later save of "
                          "his goes into the real-time backup, and he comes back at his last save before it",
                          lsWarning),
              6);
}

// A request that names no player (a mail's gold taken) is its writer's. A
// GameServer may hand the session ID his leaving freed to the next client at
// once: the request, lost with the link and taken afterwards, withholds Ann,
// who wrote it, and never Carl, who holds her session ID by then, whether he
// has left again with his save or is still online.
TEST_F(UnsentSaves, ALostRequestWithholdsItsWriterNotTheNextPlayerOfItsSession)
{
    constexpr DWORD kSession = 0x5A17;
    struct Case
    {
        const char* what;
        bool carlLeaves;
    };
    const Case cases[] = {
        {"Carl logs out with save", true},
        {"Carl stays online", false},
    };
    int id = 20260;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (Manager()->GetServerState() != mssDisconnect)
            LoseTheLink();
        m_Log.Clear();
        const int annID = ++id;
        const int carlID = ++id;
        Player* ann = Join(annID);
        ann->SetSessionID(kSession);
        ann->GetPlayerData().Gold = 75;
        ann->GetMailBox().DataServer_ClearMailMoney("a mail with gold");
        PlayerSave::DoDisconnect(*ann);
        Player* carl = Join(carlID);
        carl->SetSessionID(kSession);
        carl->GetPlayerData().Gold = 6666;
        const std::string carlEntry = SavePacket(carl, 81);
        if (c.carlLeaves)
            PlayerSave::DoDisconnect(*carl);
        const std::string written = Pass();
        EXPECT_NE(written.find(carlEntry), std::string::npos) << "Carl is backed up with his 6,666 gold";
        EXPECT_EQ(m_Log.Count("DataSaveControler: a request of player " + std::to_string(annID) +
                                  " that moves items, gold or mail did not reach the GameServer",
                              lsWarning),
                  1);
        EXPECT_EQ(m_Log.Count("DataSaveControler: a request of player " + std::to_string(carlID)), 0);
        EXPECT_EQ(m_Log.Count("DataSaveControler: the save of player " + std::to_string(annID) +
                                  " that the link to the GameServer never sent is not kept",
                              lsWarning),
                  1);
        // No entry of Ann's: every entry's player ID is read at its record's start.
        const BYTE* b = reinterpret_cast<const BYTE*>(written.data());
        size_t at = 9;
        for (int k = 0; k < (b[7] | b[8] << 8) && at + 4 <= written.size(); ++k)
        {
            const size_t len = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | size_t(b[at + 3]) << 24;
            const int entryID = int(b[at + 12]) | int(b[at + 13]) << 8 | int(b[at + 14]) << 16 | int(b[at + 15]) << 24;
            EXPECT_NE(entryID, annID) << "Ann is withheld";
            at += 4 + len;
        }
        if (!c.carlLeaves)
            PlayerSave::DoDisconnect(*carl);
        m_Save->OnReset();
    }
}

namespace
{
// A backup's entries by their players' IDs (each entry's player ID is read
// at its record's start).
std::map<int, std::string> EntriesOf(const std::string& written)
{
    std::map<int, std::string> got;
    const BYTE* b = reinterpret_cast<const BYTE*>(written.data());
    if (written.size() < 9)
        return got;
    size_t at = 9;
    const int count = b[7] | b[8] << 8;
    for (int k = 0; k < count && at + 4 <= written.size(); ++k)
    {
        const size_t len = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | size_t(b[at + 3]) << 24;
        if (at + 4 + len > written.size() || len < 12)
            break;
        const std::string entry = written.substr(at + 4, len);
        got[int(b[at + 12]) | int(b[at + 13]) << 8 | int(b[at + 14]) << 16 | int(b[at + 15]) << 24] = entry;
        at += 4 + len;
    }
    return got;
}

// The gold of a backup entry: the 8-byte save head, then the player's
// record, whose gold is the u32 at byte 212.
uint32_t GoldOf(const std::string& entry)
{
    constexpr size_t kGoldAt = 8 + 212;
    if (entry.size() < kGoldAt + 4)
        return 0xFFFFFFFF;
    const auto* b = reinterpret_cast<const unsigned char*>(entry.data()) + kGoldAt;
    return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
}

const char kBackAtItsPass[] = "that moves items, gold or mail did not reach the GameServer; neither he nor a later "
                              "save of his goes into the real-time backup, and he comes back at his state at the end "
                              "of the last pass before it whose requests of his reached the GameServer";
const char kBackAtItsSave[] = "that moves items, gold or mail did not reach the GameServer; neither he nor a later "
                              "save of his goes into the real-time backup, and he comes back at his last save before "
                              "it";

// Carl takes a mail's 25 gold (the mail change goes out), or mails 25 gold.
void TakeMailGold(Player& carl)
{
    carl.GetPlayerData().Gold += 25;
    carl.GetMailBox().DataServer_ClearMailMoney("a mail with gold");
}
void MailGold(Player& carl)
{
    carl.GetPlayerData().Gold -= 25;
    PlayerMail mail;
    mail.SetMailID("a mail to Ann");
    mail.SetReceverID(20299);
    mail.SetMoney(25);
    carl.GetMailBox().GameServer_SendMail(&mail);
}
} // namespace

// Carl's requests go out on the link. What reached the GameServer stays
// done: a request lost with the link brings Carl back at his state at the
// end of the last pass before it all of whose requests of his arrived, not
// at his login's (which would lose what an earlier request moved at the
// GameServer's side). The granularity is the pass: a request that arrived
// in the pass of the lost one is undone with it.
struct LostAfterArrivedCase
{
    const char* what;
    int arrivedPasses;   // passes that each send a take that arrives
    bool takeInLostPass; // another take that arrives, in the pass of the lost request
    uint32_t gold;       // his gold in the backup (0xFFFFFFFF: no entry of his)
    const char* line;
};

void PrintTo(const LostAfterArrivedCase& c, std::ostream* os)
{
    *os << c.what;
}

class UnsentSavesAfterArrived : public UnsentSaves, public ::testing::WithParamInterface<LostAfterArrivedCase>
{
};

TEST_P(UnsentSavesAfterArrived, ALostRequestBringsItsPlayerBackAtTheLastPassWhoseRequestsArrived)
{
    const LostAfterArrivedCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const int carlID = 20301;
    Player* carl = Join(carlID);
    carl->GetPlayerData().Gold = 100;
    Player::SetPacketSink(nullptr);
    for (int i = 0; i < c.arrivedPasses; ++i)
    {
        TakeMailGold(*carl);
        ASSERT_FALSE(m_Peer.ReadFrame().empty()) << "the take reached the GameServer";
        Pass();
    }
    if (c.takeInLostPass)
    {
        TakeMailGold(*carl);
        ASSERT_FALSE(m_Peer.ReadFrame().empty()) << "the take reached the GameServer";
    }
    LoseTheLink();
    MailGold(*carl);
    const std::map<int, std::string> got = EntriesOf(Pass());
    if (c.gold == 0xFFFFFFFF)
        EXPECT_EQ(got.count(carlID), 0u) << "he comes back at his login";
    else
    {
        ASSERT_EQ(got.count(carlID), 1u);
        EXPECT_EQ(GoldOf(got.at(carlID)), c.gold);
        // The entry as the backup takes a player online.
        carl->GetPlayerData().Gold = c.gold;
        EXPECT_TRUE(got.at(carlID) == SavePacket(carl, 81));
    }
    EXPECT_EQ(m_Log.Count("DataSaveControler: a request of player " + std::to_string(carlID) + " " + c.line,
                          lsWarning),
              1);
    // The same at the next backup.
    EXPECT_EQ(EntriesOf(Pass()).count(carlID), got.count(carlID));
    PlayerSave::DoDisconnect(*carl);
    m_Save->OnReset();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsentSavesAfterArrived,
    ::testing::Values(LostAfterArrivedCase{"one take, then the lost mail", 1, false, 125, kBackAtItsPass},
                      LostAfterArrivedCase{"two takes in two passes, then the lost mail", 2, false, 150, kBackAtItsPass},
                      LostAfterArrivedCase{"a take, then a take and the lost mail in one pass", 1, true, 125,
                                           kBackAtItsPass},
                      LostAfterArrivedCase{"a take and the lost mail in one pass", 0, true, 0xFFFFFFFF,
                                           kBackAtItsSave}));

// A save of Carl's that goes out after his checkpoint is newer than it: the
// saves govern. One that reached the GameServer leaves him to it (no entry
// of his); one kept unsent is his entry. Never the older checkpoint.
class UnsentSavesSaveAfterCheckpoint : public UnsentSaves, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UnsentSavesSaveAfterCheckpoint, ASaveSentAfterACheckpointDropsIt)
{
    const bool saveArrives = GetParam();
    const int carlID = 20311;
    Player* carl = Join(carlID);
    carl->GetPlayerData().Gold = 100;
    Player::SetPacketSink(nullptr);
    TakeMailGold(*carl);
    ASSERT_FALSE(m_Peer.ReadFrame().empty()) << "the take reached the GameServer";
    Pass();
    carl->GetPlayerData().Gold = 140;
    if (saveArrives)
    {
        carl->PushSaveData(7);
        ASSERT_FALSE(m_Peer.ReadFrame().empty()) << "the save reached the GameServer";
        Pass();
        LoseTheLink();
    }
    else
    {
        LoseTheLink();
        carl->PushSaveData(7);
    }
    MailGold(*carl);
    const std::map<int, std::string> got = EntriesOf(Pass());
    if (saveArrives)
        EXPECT_EQ(got.count(carlID), 0u) << "the GameServer has his save";
    else
    {
        ASSERT_EQ(got.count(carlID), 1u);
        EXPECT_EQ(GoldOf(got.at(carlID)), 140u) << "his save kept unsent";
    }
    EXPECT_EQ(m_Log.Count("DataSaveControler: a request of player " + std::to_string(carlID) + " " + kBackAtItsSave,
                          lsWarning),
              1);
    PlayerSave::DoDisconnect(*carl);
    m_Save->OnReset();
}

INSTANTIATE_TEST_SUITE_P(SaveArrives, UnsentSavesSaveAfterCheckpoint, ::testing::Bool());
