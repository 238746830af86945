// The backup of an ordered stop: the stop request ends the link in order, and
// its disconnect asks for a backup that no pass writes any more (the threads
// stop right after it). The stop writes it itself: every online player as a
// pass writes him, the saves the link never sent, no withheld player; and
// nothing over a backup that a map with no player never replaced.
#include <gtest/gtest.h>

#include "DataSaveWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/Player/PlayerMailBox.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "foundation/MMORPGPacket.h"

namespace
{
const std::string kEmpty(9, '\0');
// Where the map manager writes its stop request in the shared block.
constexpr size_t kStopRequestAt = 68;

class StoppingMap : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        MakeView();
    }
    void TearDown() override
    {
        MMORPG::MMORPGPacket packet;
        while (m_Process->GetNetProxy()->PopUnsentPacket(packet))
            ADD_FAILURE() << "a packet never sent is left kept, of kind " << int(packet.GetPackType());
        DataSaveWorld::TearDown();
    }

    // The map manager's stop request, taken by a pass, and the ordered end
    // of the link that the stop begins with; once this returns the
    // disconnect handler has run, and what the players send goes to the
    // link, which keeps it unsent.
    void StopInOrder()
    {
        m_Block->PutLE32(kStopRequestAt, 1);
        m_Save->ProcessShareMemRequests();
        ASSERT_TRUE(Manager()->GetStopRequested());
        m_Process->Stop();
        // 1000 when every map of the process was stopping, -1 when one lost
        // its GameServer.
        ASSERT_EQ(m_Log.Count("disconnect handler returned ", lsInfo), 1);
        Player::SetPacketSink(nullptr);
    }
};

// The map after its restore: the last run left no backup.
class StopBackup : public StoppingMap
{
protected:
    void SetUp() override
    {
        StoppingMap::SetUp();
        m_Save->RestoreStreamData();
        ASSERT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(kEmpty)));
        m_Log.Clear();
    }
};
} // namespace

// Players online at the stop, one who logged out once the link had ended
// (his save kept) and one whose mail with gold the link lost (withheld): the
// stop's backup holds the two online as they are and the kept save, and not
// the withheld player, whose state would carry the gold without the mail.
TEST_F(StopBackup, TheStopWritesTheBackupItsDisconnectAskedFor)
{
    Manager()->SetHavePlayerLogin(true);
    Player* ann = Join(20301);
    Player* bob = Join(20302);
    Player* carl = Join(20303);
    Player* dan = Join(20304);
    ann->GetPlayerData().Gold = 6666; // a script's gift since the last backup
    StopInOrder();
    EXPECT_TRUE(Manager()->GetNeedSavePlayerBackupFile()) << "the disconnect asks for the backup";

    const std::string danEntry = SavePacket(dan, 81);
    PlayerSave::DoDisconnect(*dan);
    PlayerMail mail;
    mail.SetMailID("carl's mail");
    mail.SetReceverID(20301);
    mail.SetMoney(25);
    carl->GetMailBox().GameServer_SendMail(&mail);

    EXPECT_EQ(m_Log.Count("disconnect handler returned 1000", lsInfo), 1);
    m_Save->BackupAtStop();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(ann, 81), SavePacket(bob, 81), danEntry}));
    EXPECT_FALSE(Manager()->GetNeedSavePlayerBackupFile());
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = ", lsInfo), 1);

    // The controllers' reset that follows writes nothing again.
    m_Save->OnReset();
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = ", lsInfo), 1);
}

// The same stop where no stop step ran before the threads ended: the
// controllers' reset writes it.
TEST_F(StopBackup, TheResetWritesTheBackupAStopAskedFor)
{
    Manager()->SetHavePlayerLogin(true);
    Player* ann = Join(20301);
    Player* bob = Join(20302);
    StopInOrder();
    m_Save->OnReset();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(ann, 81), SavePacket(bob, 81)}));
}

// A map that has had no player since its start writes nothing over the
// backup file: it may still hold a backup of the last run that no start has
// restored yet (the restore comes after the registration, which a stop may
// come before).
TEST_F(StopBackup, AMapWithoutPlayersWritesNothingOverTheFile)
{
    const std::string lastRun = Deflate(Backup(0xFFC4, {Entry(20399, 300)}));
    m_Dir.Write("Map_1", lastRun);
    StopInOrder();
    m_Save->BackupAtStop();
    m_Save->OnReset();
    EXPECT_EQ(TempDir::Read(BackupPath()), lastRun);
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = ", lsInfo), 0);
}

// With the timed backup switched off (edtDataStreamSaveInterval 0) the stop
// writes no backup of the players online, as no pass would, but says so.
TEST_F(StopBackup, WithTheBackupSwitchedOffTheStopSaysItWritesNone)
{
    UseSettings("edtDataStreamSaveInterval", "0");
    Manager()->SetHavePlayerLogin(true);
    Join(20301);
    StopInOrder();
    m_Save->BackupAtStop();
    EXPECT_FALSE(FileExists(BackupPath()));
    EXPECT_EQ(m_Log.Count("DataSaveControler: the server stops with 1 player(s) online and writes no backup of them: "
                          "edtDataStreamSaveInterval is 0",
                          lsWarning),
              1);
}

// A stop while the crash data of the last run are on their way (the map
// takes no player meanwhile): the link's ordered end settles them, the file
// is emptied once the GameServer has them, and the stop writes nothing over
// it.
TEST_F(StoppingMap, AStopDuringTheCrashDataWaitSettlesThemAndWritesNothingOver)
{
    const std::string lastRun = Backup(0xFFC4, {Entry(20399, 300)});
    m_Dir.Write("Map_1", Deflate(lastRun));
    m_Save->RestoreStreamData();
    ASSERT_TRUE(Manager()->GetCrashDataPending());
    ASSERT_FALSE(m_Save->GetRestoreDone());
    StopInOrder();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(lastRun))) << "the GameServer has them";
    m_Save->BackupAtStop();
    EXPECT_TRUE(m_Save->GetRestoreDone());
    EXPECT_EQ(Inflate(BackupPath()), kEmpty) << "emptied once they arrived, and nothing written over it";
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = ", lsInfo), 0);
}

// A process of two maps ("ALL") shares one link: its end asks each map for
// its backup (the second, not stopping, loses its GameServer), and each
// writes its own file with its own online players.
TEST_F(StopBackup, EachMapOfTheProcessWritesItsOwnBackup)
{
    GameWorldUniverse* universe = GetGameWorldUniverse();
    auto second = std::make_unique<GameWorldManager>();
    universe->SetCurGameWorldManager(second.get());
    auto secondSave = std::make_unique<DataSaveControler>();
    ASSERT_TRUE(secondSave->SetBackupFile(m_Dir.Path(), "Map_2"));
    secondSave->RestoreStreamData();
    PlayerManager* players = second->GetPlayerManager();
    Player* bob = players->AddPlayer(DWORD(20402));
    bob->SetID(20402);
    SetFixedText(bob->GetPlayerData().AccID, 65, "acc20402");
    bob->SetIndexInGameServer(20402);
    bob->SetBackupSkip(0);
    players->RegistPlayer(bob);
    second->SetHavePlayerLogin(true);
    const std::string bobEntry = SavePacket(bob, 81);
    universe->SetCurGameWorldManager(Manager());

    Manager()->SetHavePlayerLogin(true);
    Player* ann = Join(20401);
    StopInOrder();
    EXPECT_TRUE(second->GetNeedSavePlayerBackupFile()) << "the link's end asks every map of the process";
    m_Save->BackupAtStop();
    universe->SetCurGameWorldManager(second.get());
    secondSave->BackupAtStop();
    universe->SetCurGameWorldManager(Manager());
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(ann, 81)}));
    EXPECT_EQ(Inflate(m_Dir.Path() + "Map_2"), Backup(0xFFC4, {bobEntry}));
    universe->SetCurGameWorldManager(second.get());
    secondSave.reset();
    second.reset();
    universe->SetCurGameWorldManager(Manager());
}

// A process of two maps stops while the second's crash data of the last run,
// two packets, are on their way: the GameServer has read the first, the
// second never went out. Their saves name the first map (the map list gave
// the first map that ID since), which writes its last backup before the
// second map settles its own: the player whose crash data never went out
// stays in the second map's file, which is not emptied as if they had
// arrived, and the first map's file holds its own player only.
TEST_F(StopBackup, CrashDataThatNeverWentOutStayInTheFileOfTheMapThatSentThem)
{
    GameWorldUniverse* universe = GetGameWorldUniverse();
    Manager()->SetMapID(kRealMapID);
    auto second = std::make_unique<GameWorldManager>();
    universe->SetCurGameWorldManager(second.get());
    // The second map's block, as the map manager made it: a map restores
    // only with it.
    const std::string secondName = UniqueBlockName("SaveMap");
    second->SetMapName(secondName);
    ForeignBlock secondBlock(MapServerData::BlockName(secondName, 0), 2196);
    second->CreateMapServerData();
    ASSERT_NE(second->GetMapServerData()->GetData(), nullptr);
    // Each entry alone fills most of a packet: one packet each. Entry()
    // names map 101, the first map's.
    const std::string sent = Entry(20501, size_t(3) << 20);
    const std::string neverSent = Entry(20502, size_t(3) << 20);
    m_Dir.Write("Map_2", Deflate(Backup(0xFFC4, {sent, neverSent})));
    auto secondSave = std::make_unique<DataSaveControler>();
    ASSERT_TRUE(secondSave->SetBackupFile(m_Dir.Path(), "Map_2"));
    secondSave->RestoreStreamData();
    ASSERT_TRUE(second->GetCrashDataPending());
    universe->SetCurGameWorldManager(Manager());
    // Records of megabytes: a failure says which, not what they hold.
    EXPECT_TRUE(m_Peer.ReadFrame() == CrashFrame(CrashData(Backup(0xFFC4, {sent})))) << "the first packet arrives";

    Manager()->SetHavePlayerLogin(true);
    Player* ann = Join(20401);
    StopInOrder();
    m_Save->BackupAtStop();
    universe->SetCurGameWorldManager(second.get());
    secondSave->BackupAtStop();
    universe->SetCurGameWorldManager(Manager());
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(ann, 81)}));
    const std::string left = Inflate(m_Dir.Path() + "Map_2");
    EXPECT_TRUE(left == Backup(0xFFC4, {neverSent}))
        << "the second map's file holds " << left.size() << " bytes, not the record of the player never sent";
    EXPECT_EQ(m_Log.Count("the GameServer has the crash data of 2 players", lsInfo), 0);
    universe->SetCurGameWorldManager(second.get());
    secondSave.reset();
    second.reset();
    universe->SetCurGameWorldManager(Manager());
}
