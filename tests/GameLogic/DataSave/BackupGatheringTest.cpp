// The real-time backup gathered over several passes: each pass takes the
// save packets of players not yet taken until its budget is spent (here a
// budget of 0: one player per pass), and the file is written once every
// online player's packet is taken. What happens to players who change, leave,
// come back or arrive while the backup is being gathered.
#include <gtest/gtest.h>

#include <functional>

#include "DataSaveWorld.h"

namespace
{
class BackupGathering : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        m_Save->RestoreStreamData(); // none to restore: this run's backups may be written
        m_Save->SetPassBudgetMs(0);
        m_Log.Clear();
    }
    // One logic pass that nothing but the gathering has work for.
    void Pass() { m_Save->OnProcess(m_Save->GetTickManager().GetTick(DataSaveControler::tkBackup)->GetLast() + 1); }
    void Leave(Player* p) { Manager()->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex()); }
};
} // namespace

// Each entry is the player as he was in the pass that took him, however he
// changed later; the file is written only once the last one is taken.
TEST_F(BackupGathering, EachPlayerIsTakenWholeInOnePassAndTheFileWaitsForTheLast)
{
    Player* a = Join(5);
    Player* b = Join(7);
    Player* c = Join(9);
    m_Save->RealTimeBackup();
    EXPECT_TRUE(m_Save->IsGathering()) << "asking takes nobody yet";

    std::vector<std::string> expected;
    for (Player* p : {a, b, c})
    {
        EXPECT_FALSE(FileExists(BackupPath()));
        expected.push_back(SavePacket(p, 81));
        Pass();
        p->GetPlayerData().TeamID = 4242; // after his pass: not in the backup
    }
    EXPECT_TRUE(m_Save->IsGathering()) << "the round that finds everyone taken goes to a pass of its own";
    EXPECT_FALSE(FileExists(BackupPath()));
    Pass();
    EXPECT_FALSE(m_Save->IsGathering());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, expected));
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = 60000000, Cost time = ", lsInfo), 1);
    const auto asks = GameSysAsks();
    ASSERT_EQ(asks.size(), 1u) << "the scripts' backup is queued once, when it is asked for";
    EXPECT_EQ(asks[0].first, "OnRealTimeBackup");
}

// Players who leave, come back or arrive while the backup is gathered, after
// the first pass took player 5. A packet taken before a player left is never
// written: his leaving sent a newer save, which a restore would overwrite.
TEST_F(BackupGathering, PlayersWhoLeaveOrArriveMeanwhile)
{
    struct Case
    {
        const char* what;
        std::function<void(Player* taken, Player* waiting)> meanwhile;
        std::vector<int> inFile; // IDs, in the online order
    };
    const Case cases[] = {
        {"the taken player leaves", [this](Player* taken, Player*) { Leave(taken); }, {7}},
        {"the waiting player leaves", [this](Player*, Player* waiting) { Leave(waiting); }, {5}},
        {"the taken player leaves and logs in again",
         [this](Player* taken, Player*) {
             Leave(taken);
             Join(5)->GetPlayerData().TeamID = 77;
         },
         {5, 7}},
        {"a player arrives", [this](Player*, Player*) { Join(3); }, {3, 5, 7}},
        {"a player arrives behind the others", [this](Player*, Player*) { Join(8); }, {5, 7, 8}},
    };
    for (const Case& c : cases)
    {
        Player* taken = Join(5);
        Player* waiting = Join(7);
        m_Save->RealTimeBackup();
        Pass();
        ASSERT_TRUE(m_Save->IsGathering()) << c.what;
        c.meanwhile(taken, waiting);
        // What each player online now is; the backup must hold exactly that.
        std::vector<std::string> expected;
        for (int id : c.inFile)
            expected.push_back(SavePacket(Manager()->GetPlayerManager()->FindPlayerByID(DWORD(id)), 81));
        for (int i = 0; i < 5 && m_Save->IsGathering(); ++i)
            Pass();
        EXPECT_FALSE(m_Save->IsGathering()) << c.what;
        m_Save->WaitForWrites();
        EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, expected)) << c.what;
        Manager()->GetPlayerManager()->Clear();
        m_Save->WaitForWrites();
    }
}

// A backup asked for while one is being gathered follows it, so that what
// the asking wanted kept is in a backup taken after it; the console's detailed
// lines go with the backup that serves it.
TEST_F(BackupGathering, ABackupAskedForMeanwhileFollows)
{
    Player* a = Join(5);
    Player* b = Join(7);
    m_Save->RealTimeBackup();
    Pass();
    a->GetPlayerData().TeamID = 11; // after he was taken: for the next backup
    m_Save->BackupNow();
    EXPECT_EQ(m_Log.Count("DataSaveControler::RealTimeBackupLogic, OnlineCnt = 2", lsInfo), 0);
    for (int i = 0; i < 2; ++i)
        Pass();
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = 60000000, Cost time = ", lsInfo), 1) << "the first is done";
    EXPECT_TRUE(m_Save->IsGathering()) << "the next backup begins at once";

    for (int i = 0; i < 3; ++i)
        Pass();
    EXPECT_FALSE(m_Save->IsGathering());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(a, 81), SavePacket(b, 81)}));
    for (const char* line : {"DataSaveControler::RealTimeBackupLogic, OnlineCnt = 2",
                             "DataSaveControler::RealTimeBackupLogic  OK"})
        EXPECT_EQ(m_Log.Count(line, lsInfo), 1) << line;
    EXPECT_EQ(m_Log.Count("RealTimeBackup OK!Interval = 60000000, Cost time = ", lsInfo), 2);
}

// The server stops in the middle of a gathering: the backup is finished and
// written before the players go.
TEST_F(BackupGathering, TheStopFinishesTheBackupBeingGathered)
{
    Player* a = Join(5);
    Player* b = Join(7);
    m_Save->RealTimeBackup();
    Pass();
    m_Save->OnReset();
    EXPECT_FALSE(m_Save->IsGathering());
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {SavePacket(a, 81), SavePacket(b, 81)}));
}
