// The real-time backup: the file's bytes, who is in it, when the pass writes
// it, the daily save to the database server, and one player's own backup.
#include <gtest/gtest.h>

#include "DataSaveWorld.h"
#include <filesystem>
#include <optional>

#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "ShareDefine/MapServerSetting.h"
#include "foundation/CConfigEx.h"
#include "foundation/DateTime.h"
#include "posix/ProgramPath.h"
#include "tests/common/Unchangeable.h"
#include "tests/foundation/FakeClock.h"

const auto* const g_OwnDataRoot = ::testing::AddGlobalTestEnvironment(new OwnDataRoot);

namespace
{
class RealTimeBackup : public DataSaveWorld
{
protected:
    // The backup of this run may be written once the last run's is restored
    // (here: there is none).
    void Restored()
    {
        m_Save->RestoreStreamData();
        ASSERT_TRUE(m_Save->GetRestoreDone());
        m_Log.Clear();
    }
};

double g_Now = 0;
double FixedNow()
{
    return g_Now;
}

class DailySave : public RealTimeBackup
{
protected:
    void SetUp() override
    {
        RealTimeBackup::SetUp();
        SetDateTimeSource(&FixedNow);
        m_Controls.GetMapServerLoginControler()->OnRegistered();
        m_Save->SetEnableSaveToDB(true);
        m_Save->SetSaveToDBTime(EncodeDateTime(1899, 12, 30, 1, 0, 0));
    }
    void TearDown() override
    {
        SetDateTimeSource(nullptr);
        RealTimeBackup::TearDown();
    }
    // The players saved by one pass at that time, by ID.
    std::vector<int> PassAt(int day, int hour, int minute)
    {
        g_Now = EncodeDateTime(2026, 3, day, hour, minute, 0);
        Sent.clear();
        m_Save->OnProcess(1000);
        std::vector<int> ids;
        for (const Packet& p : Sent)
            ids.push_back(p.PlayerID);
        return ids;
    }
};
} // namespace

// With nobody online the file holds the 9 bytes of an empty backup.
TEST_F(RealTimeBackup, TheBackupOfAnEmptyMapIsNineBytes)
{
    Restored();
    FakeClock clock;
    clock.SetTick(123456);
    m_Save->RealTimeBackup();
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {})) << "the CRC from the mark over the two bytes of Count";
    EXPECT_EQ(FileMode(BackupPath()), 0600);
    const std::vector<std::string> done = m_Log.Lines("RealTimeBackup OK!Interval = 60000000, Cost time = ");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].substr(done[0].size() - 2), "ms");
    EXPECT_EQ(GameSysAsks(), (std::vector<std::pair<std::string, int>>{{"OnRealTimeBackup", 123456}}));
}

// Every loaded player with an ID goes in with its save packet of type 81; a
// player whose data are not loaded stays out. The detailed lines of a backup
// asked for by hand.
TEST_F(RealTimeBackup, TheBackupHoldsEveryLoadedPlayer)
{
    Restored();
    Player* a = Join(7);
    Player* b = Join(5);
    Join(9, false);

    m_Save->BackupNow();
    m_Save->WaitForWrites();
    const std::string expected = Backup(0xFFC4, {SavePacket(b, 81), SavePacket(a, 81)});
    EXPECT_EQ(Inflate(BackupPath()), expected);
    EXPECT_EQ(Bytes().raw(expected.substr(7, 2)).b, Bytes().u16(2).b);
    const std::vector<std::string> lines = {
        "DataSaveControler::RealTimeBackupLogic, OnlineCnt = 3",
        "DataSaveControler::RealTimeBackupLogic  MakeCRC",
        "DataSaveControler::pack.GetLength() = " + std::to_string(expected.size()),
        "DataSaveControler::RealTimeBackupLogic  OK",
    };
    for (const std::string& line : lines)
        EXPECT_EQ(m_Log.Count(line, lsInfo), 1) << line;

    m_Log.Clear();
    m_Save->RealTimeBackup();
    m_Save->WaitForWrites();
    EXPECT_EQ(m_Log.Count("DataSaveControler::RealTimeBackupLogic"), 0) << "the timed backup is quiet";
    EXPECT_EQ(Inflate(BackupPath()), expected);
}

// A backup that cannot be written while the map runs is never logged as
// done, by hand or timed: the log says that its players are not backed up,
// and the file holds the backup written before it.
TEST_F(RealTimeBackup, ABackupThatCannotBeWrittenIsNeverLoggedAsDone)
{
    struct Case
    {
        const char* what;
        const char* blocker; // a folder made under this name in the backup's folder
        bool lockFolder;     // the backup's folder made unchangeable (chattr +i)
        const char* error;   // the writer's reason
    };
    const Case cases[] = {
        {"a folder where the new file is made", "Map_1_Temp", false, "delete "},
        {"a folder where the file is", "Map_1", false, "rename to "},
        {"the folder made unchangeable", nullptr, true, "create "},
    };
    Restored();
    Join(7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path());
        const std::string before = Backup(0xFFC4, {"the last backup written"});
        if (c.blocker)
            m_Dir.Write(std::string(c.blocker) + "/in the way", "x");
        else
            m_Dir.Write("Map_1", Deflate(before));
        m_Log.Clear();
        {
            std::optional<Unchangeable> folder;
            if (c.lockFolder)
            {
                folder.emplace(m_Dir.Path());
                if (!folder->Made())
                    continue;
            }
            m_Save->BackupNow();
            m_Save->WaitForWrites();
            m_Save->RealTimeBackup();
            m_Save->WaitForWrites();
        }
        EXPECT_EQ(m_Log.Count("WriteMemoryToFile Error! : " + std::string(c.error), lsError), 2);
        EXPECT_EQ(m_Log.Count("DataSaveControler::RealTimeBackupLogic FAILED: the backup of 1 player(s) was not "
                              "written, so they are not backed up; " + BackupPath() +
                                  " still holds the last backup written",
                              lsError),
                  2);
        EXPECT_EQ(m_Log.Count("RealTimeBackup OK!"), 0);
        EXPECT_EQ(m_Log.Count("DataSaveControler::RealTimeBackupLogic  OK"), 0);
        EXPECT_EQ(m_Log.Count("DataSaveControler::RealTimeBackupLogic  MakeCRC", lsInfo), 1) << "the backup by hand";
        if (!c.blocker)
        {
            EXPECT_EQ(Inflate(BackupPath()), before);
        }
        if (std::string(c.blocker ? c.blocker : "") != "Map_1_Temp")
        {
            EXPECT_FALSE(FileExists(BackupPath() + "_Temp")) << "no copy of the player's save is left beside it";
        }
    }
}

// Nothing is written over the backup that the last run left before the
// restore has taken it, even by hand.
TEST_F(RealTimeBackup, NothingIsWrittenBeforeTheRestore)
{
    MakeView();
    Join(7);
    const std::string crash = Backup(0xFFC4, {"what the crash left"});
    m_Dir.Write("Map_1", Deflate(crash));
    m_Save->BackupNow();
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), crash);
    EXPECT_EQ(m_Log.Count("RealTimeBackup waits: the backup of the last run is not restored yet", lsInfo), 1);

    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(crash)));
    m_Save->BackupNow();
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()).substr(7, 2), Bytes().u16(1).b) << "this run's player";
}

// When the pass writes the backup: on request or when its interval is up,
// once a player has logged in, with the shared block mapped; with the
// interval setting at 0 only by hand.
TEST_F(RealTimeBackup, ThePassWritesWhenAskedOrDue)
{
    Restored();
    Join(7);
    m_Save->SetBackupInterval(20000);
    struct Case
    {
        const char* what;
        bool requested;
        bool playerLogin;
        DWORD after; // ms after the last backup
        bool written;
    };
    const Case cases[] = {
        {"nothing due", false, true, 100, false},
        {"interval up", false, true, 20001, true},
        {"requested", true, true, 100, true},
        {"nobody has logged in since the start", true, false, 20001, false},
    };
    MakeView();
    for (const Case& c : cases)
    {
        std::remove(BackupPath().c_str());
        Manager()->SetNeedSavePlayerBackupFile(c.requested);
        Manager()->SetHavePlayerLogin(c.playerLogin);
        const DWORD last = m_Save->GetTickManager().GetTick(DataSaveControler::tkBackup)->GetLast();
        m_Save->OnProcess(last + c.after);
        m_Save->WaitForWrites();
        EXPECT_EQ(FileExists(BackupPath()), c.written) << c.what;
        EXPECT_EQ(Manager()->GetNeedSavePlayerBackupFile(), c.requested && !c.written) << c.what;
    }
}

TEST_F(RealTimeBackup, WithoutTheSharedBlockThePassWritesNoBackup)
{
    Restored();
    Join(7);
    Manager()->SetNeedSavePlayerBackupFile(true);
    Manager()->SetHavePlayerLogin(true);
    m_Save->OnProcess(m_Save->GetTickManager().GetTick(DataSaveControler::tkBackup)->GetLast() + 70000000);
    m_Save->WaitForWrites();
    EXPECT_FALSE(FileExists(BackupPath()));
    EXPECT_TRUE(Manager()->GetNeedSavePlayerBackupFile()) << "the request waits";
}

// The map manager cuts the shared block while the map runs: the block is no
// longer written, but the players are still backed up.
TEST_F(RealTimeBackup, ABlockCutWhileTheMapRunsStopsNoBackup)
{
    MakeView();
    Restored();
    Join(7);
    m_Block->Truncate(100);
    Manager()->SetNeedSavePlayerBackupFile(true);
    Manager()->SetHavePlayerLogin(true);
    m_Save->OnProcess(m_Save->GetTickManager().GetTick(DataSaveControler::tkBackup)->GetLast() + 100);
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()).substr(7, 2), Bytes().u16(1).b) << "the player is in the backup";
    EXPECT_FALSE(Manager()->GetNeedSavePlayerBackupFile());
    EXPECT_EQ(m_Log.Count("is no longer whole (100 of 2196 bytes): it is no longer written", lsError), 1);
}

TEST_F(RealTimeBackup, WithoutTheSharedBlockTheRestoreSendsNothing)
{
    m_Dir.Write("Map_1", Deflate(Backup(0xFFC4, {"a player"})));
    m_Save->RestoreStreamData();
    ExpectNothingMore("no crash data");
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {"a player"})) << "nothing read, nothing changed";
    EXPECT_TRUE(m_Save->GetRestoreDone()) << "the backups of this run may go ahead";
}

TEST_F(RealTimeBackup, AnIntervalSettingOfZeroLeavesOnlyTheBackupByHand)
{
    Restored();
    UseSettings("edtDataStreamSaveInterval", "0");
    m_Save->RealTimeBackup();
    m_Save->WaitForWrites();
    EXPECT_FALSE(FileExists(BackupPath()));
    m_Save->BackupNow();
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {}));
}

TEST_F(RealTimeBackup, TheSettingsSetTheBackupInterval)
{
    struct Case
    {
        const char* seconds;
        DWORD interval;
    };
    for (const Case& c : {Case{"10", 60000000}, Case{"11", 11000}, Case{"0", 11000}, Case{"abc", 11000}})
    {
        UseSettings("edtDataStreamSaveInterval\tchkEnableSaveToDB\tSaveToDBTime",
                    std::string(c.seconds) + "\t1\t2:30:00");
        MapServerSetting setting;
        setting.Read(*Manager()->GetConfigEx(), 0);
        m_Save->ApplySetting(setting);
        EXPECT_EQ(m_Save->GetBackupInterval(), c.interval) << c.seconds;
    }
}

// A map argument that is no file name never leaves the backup folder.
TEST_F(RealTimeBackup, TheBackupFileStaysInItsFolder)
{
    for (const char* name : {"../Map_1", "a/b", "..", ""})
    {
        EXPECT_FALSE(m_Save->SetBackupFile(m_Dir.Path(), name)) << name;
        EXPECT_EQ(m_Save->GetBackupFile(), BackupPath()) << name;
    }
    EXPECT_EQ(DataSaveControler::DefaultBackupFolder(), GetDataRoot() + "ServerRealTimeBackup/MapServer/");
}

// The login with "chkSaveOnLogin" and the last player's leaving reach the
// backup of the map they happen on.
TEST_F(RealTimeBackup, TheHooksBackUpTheCurrentMap)
{
    Restored();
    EXPECT_EQ(DataSaveControler::OfMap(Manager()), m_Save);
    Player* p = Join(7);
    Manager()->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {})) << "the last player left";
}

TEST_F(RealTimeBackup, OnePlayersOwnBackup)
{
    Restored();
    Player* p = Join(7);
    ASSERT_TRUE(MakeDirs(GetDataRoot() + "PlayerBackup/"));
    m_Save->RealTimeBackupSinglePlayerLogic("C:\\PlayerBackup\\P7", 7);
    m_Save->RealTimeBackupSinglePlayerLogic("C:\\PlayerBackup\\P8", 8);
    m_Save->WaitForWrites();
    const std::string file = GetDataRoot() + "PlayerBackup/P7";
    EXPECT_EQ(Inflate(file), p->GetPackData()) << "the save body, without the save head";
    EXPECT_EQ(FileMode(file), 0600);
    EXPECT_FALSE(FileExists(GetDataRoot() + "PlayerBackup/P8")) << "nobody online has ID 8";

    for (const char* path : {"C:\\..\\P7", "C:\\PlayerBackup\\..\\..\\P7", "/tmp/P7", "..\\P7"})
    {
        m_Log.Clear();
        m_Save->RealTimeBackupSinglePlayerLogic(path, 7);
        m_Save->WaitForWrites();
        EXPECT_EQ(m_Log.Count(std::string("RealTimeBackupSinglePlayerLogic, path refused: ") + path, lsError), 1)
            << path;
        EXPECT_EQ(m_Log.Count("Save New File"), 0) << path;
    }
}

// Once a day from the set time on, once the registration is acknowledged.
TEST_F(DailySave, RunsOnceADayFromItsTimeOn)
{
    Player* a = Join(7);
    Join(5);
    Join(9, false);
    EXPECT_EQ(PassAt(1, 0, 59), std::vector<int>{}) << "before 1:00";
    EXPECT_EQ(PassAt(1, 3, 0), (std::vector<int>{5, 7})) << "a server started at 3:00 saves at once";
    for (const Packet& p : Sent)
    {
        EXPECT_EQ(p.Destination, 2);
        EXPECT_EQ(p.Option, 0);
    }
    EXPECT_EQ(Sent[1].Bytes, SavePacket(a, 80));
    EXPECT_EQ(m_Log.Count("SaveToDB begin...", lsInfo), 1);
    EXPECT_EQ(m_Log.Count("SaveToDB end.", lsInfo), 1);
    EXPECT_EQ(m_Log.Count("保存人物状态"), 2);
    EXPECT_EQ(GameSysAsks(), (std::vector<std::pair<std::string, int>>{{"OnScheduledDBSaveProcess", 0}}));

    EXPECT_EQ(PassAt(1, 23, 59), std::vector<int>{}) << "once a day";
    EXPECT_EQ(PassAt(2, 0, 30), std::vector<int>{}) << "after midnight, before 1:00";
    EXPECT_EQ(PassAt(2, 1, 0), (std::vector<int>{5, 7})) << "the next day at 1:00";
    EXPECT_EQ(m_Save->GetDailySaveCount(), 1);

    MapServerSetting setting;
    m_Save->ApplySetting(setting);
    EXPECT_EQ(PassAt(2, 1, 5), (std::vector<int>{5, 7})) << "the settings count the day again";
    m_Save->SetEnableSaveToDB(false);
    EXPECT_EQ(PassAt(3, 2, 0), std::vector<int>{}) << "switched off";
}

TEST_F(DailySave, WaitsForTheRegistration)
{
    m_Controls.GetMapServerLoginControler()->OnReset();
    Join(7);
    EXPECT_EQ(PassAt(1, 3, 0), std::vector<int>{});
    EXPECT_TRUE(GameSysAsks().empty());
}

// The settings switch the daily save and set its time of day.
TEST_F(DailySave, TakesItsSwitchAndTimeFromTheSettings)
{
    Join(7);
    m_Save->SetEnableSaveToDB(false);
    UseSettings("chkEnableSaveToDB\tSaveToDBTime", "1\t2:30:00");
    MapServerSetting setting;
    setting.Read(*Manager()->GetConfigEx(), 0);
    m_Save->ApplySetting(setting);
    EXPECT_EQ(PassAt(1, 2, 29), std::vector<int>{});
    EXPECT_EQ(PassAt(1, 2, 30), std::vector<int>{7});

    UseSettings("chkEnableSaveToDB\tSaveToDBTime", "0\t2:30:00");
    MapServerSetting off;
    off.Read(*Manager()->GetConfigEx(), 0);
    m_Save->ApplySetting(off);
    EXPECT_EQ(PassAt(2, 3, 0), std::vector<int>{});
}
