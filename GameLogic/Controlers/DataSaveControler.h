#pragma once
// The server-wide controller of saving, run once per pass:
// - the daily save: once a day, from a set time of day on, the save packet
//   of every loaded online player goes to the database server through the
//   GameServer, and the scripts' "ScheduledDBSaveProcess" is queued;
// - the real-time backup: every backup interval, on request and by hand, the
//   save packets of every online player go into one local file, from which
//   the next start restores them after a crash (RestoreStreamData);
// - the requests that the map manager writes into the shared block.
//
// The backup holds the pass only while it takes the players' save packets,
// and only for a time budget per pass: the packets are gathered over as many
// passes as it takes (BackupGatherer), and the backup is written once every
// online player's is taken. The pass that finds them all taken takes none
// itself, and hands them to the thread as they are. The record's bytes, its CRC, the compression and
// the write run on the controller's own thread (BackupWorker), the write as
// DataSaveWriter does it.
//
// The saves that the link to the GameServer never sent, or that the
// GameServer never acknowledged, are taken from it every pass and kept in
// every backup from then on (KeptSaves), so that the next start sends them
// with the crash data; a save kept asks for a backup. A request of a player's
// that moves items, gold or mail and that the link lost withholds his later
// saves and his state from the backups: sent without that request, they
// would lose or double what it moved. He comes back at his checkpoint: his
// state at the end of the last pass before that request in which requests
// of his went out, all of which reached the GameServer (SaveCheckpoints,
// taken at the start of the next pass), else at his last save before it.
//
// The crash data that a start sends go out a packet at a time (a large
// backup in several packets, each a whole backup record of its own players),
// and the backup file they come from stays as it is until the GameServer has
// acknowledged them all: a crash or a lost link meanwhile leaves them for the
// next start. This run writes no backup of its own before then, and the map
// takes no player and does not announce itself prepared: nothing of this run
// reaches the GameServer ahead of the crash data, and nobody's progress waits
// on a backup that cannot be written. The maps of a process share its link,
// and a login goes to whichever of them reads it: while one map's crash data
// are on their way, no map of the process takes a player.
//
// Tick 0 (18,000,000 ms) is set and never consulted; tick 1 is the backup
// interval, 60,000,000 ms until the settings give one.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BackupGatherer.h"
#include "BackupWorker.h"
#include "IGameControler.h"
#include "KeptSaves.h"
#include "tagMapServerAllPlayerSaveStream.h"

namespace MMORPG
{
class MMORPGPacket;
}

class GameWorldManager;
class Player;
class MapServerLoginControler;
class MapServerSetting;

class DataSaveControler : public IGameControler
{
public:
    enum Tick
    {
        tkUnused = 0,
        tkBackup = 1,
    };
    // The server data version, which also versions the backup and the crash
    // data; the backup carries its 16-bit negative.
    static constexpr WORD ServerDataVersion = 60;
    static constexpr WORD BackupVersion = static_cast<WORD>(0x10000 - ServerDataVersion);
    // The save packet type of a backup entry and of the daily save.
    static constexpr BYTE BackupSaveType = 81;
    static constexpr BYTE DailySaveType = 80;

    // Serves the map that is current when it is made (none in a bare test:
    // then the current map of each call).
    DataSaveControler();
    ~DataSaveControler() override;

    // The time a pass gives the gathering of a backup, in ms: a pass takes
    // save packets while one more, at the expected cost of a packet, ends
    // within it (at least one).
    static constexpr double DefaultPassBudgetMs = 0.5;

    // The daily save, the saves the link never sent, the backup check, then
    // the gathering of a backup begun.
    void OnProcess(DWORD now) override;
    // The server stops, its passes ended: every backup asked for reaches the
    // disk, as BackupAtStop writes it.
    void OnReset() override;
    // An ordered stop, once the link has ended (its cut's wait and its
    // disconnect handler included), while the logic pass is held: what the
    // link's end settled is taken, the crash data still on their way are
    // settled, and the backup that the disconnect asked for is written, with
    // every online player as a pass writes him (withheld players left out,
    // the saves kept added); returns once it is on disk. Nothing is written
    // for a map that has had no player and owes no kept save, and nothing
    // over a backup of the last run not yet restored.
    void BackupAtStop();

    // The registration controller, whose acknowledgement the daily save waits for.
    void SetRegistration(MapServerLoginControler* registration) { m_Registration = registration; }

    // The backup file: the map argument as a file of the backup folder
    // (MapWinPath("C:\ServerRealTimeBackup\MapServer\") by default). A name
    // that is no plain file name is refused (logged) and the file stays as
    // it was: nothing built from the map argument leaves the folder.
    bool SetBackupFile(const std::string& folder, const std::string& name);
    static std::string DefaultBackupFolder();
    const std::string& GetBackupFile() const { return m_BackupFile; }

    // The settings of the saving: the backup interval, the daily save's
    // switch and time (a key left unset keeps its value); the daily save
    // count goes back to 0, so that a new time may save again today.
    void ApplySetting(const MapServerSetting& setting);
    void SetEnableSaveToDB(bool enable) { m_EnableSaveToDB = enable; }
    // A date-time value of which only the time of day counts.
    void SetSaveToDBTime(double time) { m_SaveToDBTime = time; }
    int32_t GetDailySaveCount() const { return m_DailySaveCount; }
    double GetLastDailySave() const { return m_LastDailySave; }

    // The map manager's requests in the shared block: a stop request sets the
    // map's stop flag, an error reset request leaves the logger's error state
    // and sets the server state to 3 (map initialised); each request word is
    // cleared once acted on. Nothing without a mapped block.
    void ProcessShareMemRequests();

    // The backup interval; only intervals above 10000 ms are taken.
    void SetBackupInterval(int32_t ms);
    DWORD GetBackupInterval();
    // How long the last real-time backup held the passes, in ms: the time
    // of all the passes that gathered it.
    float GetBackupCostMs() const { return m_BackupCostMs.load(); }

    // The timed backup step (also run when the last player leaves): begins
    // a backup, which the next passes gather. Asked for while one is being
    // gathered, another follows it. With the setting
    // "edtDataStreamSaveInterval" at 0 only a backup asked for by hand, or
    // for saves the link never sent, is written. No backup is written before
    // the backup that the last run left has been restored: it would put this
    // run's players over a crash's.
    void RealTimeBackup();
    // A backup asked for by hand (the console's "save", a login with
    // "chkSaveOnLogin"), with the detailed lines. Safe from any thread that
    // the pass is serialised with.
    void BackupNow();
    // Gathers what is left of the backups asked for at once, without a
    // budget, and returns once they are on disk. On the thread of the pass.
    void WaitForWrites();
    // The time budget of each pass (tests and measures set it).
    void SetPassBudgetMs(double ms) { m_PassBudgetMs = ms; }
    bool IsGathering() const { return m_Gatherer.IsActive(); }

    // One online player's save body, written to a file of its own (on the
    // backup thread). The path is the scripts': a Windows path ("C:\..." is
    // the data root) or one relative to the program's folder, which must
    // stay inside one of those two; another is refused with its line.
    void RealTimeBackupSinglePlayerLogic(const std::string& path, DWORD playerID);

    // Once per start, right after the registration is sent: the backup that
    // the last run left is checked (CheckBackups, unless the registration ran
    // it already), kept as a dated copy (in "Backup/", or in "CRCError/" when
    // damaged) and sent to the GameServer in the crash data (empty when there
    // is nothing good to send). A backup without players is emptied at once;
    // one with players stays until the GameServer has acknowledged its crash
    // data (the passes send them and watch for that), and is then emptied, or
    // set aside beside it ("<name>.kept-" and the date) when its copy could
    // not be written; while it can be neither, or this run can no longer
    // write its backups, the map stays closed. A backup that does not read is
    // copied as it stands into "CRCError/" (else set aside) before any backup
    // of this run is written; nothing of it is sent.
    // Meanwhile the map waits
    // (GameWorldManager::SetCrashDataPending): it takes no player and
    // announces itself prepared to no one.
    void RestoreStreamData();
    // The checks of the restore, which may end the start before the map
    // serves anyone: a run that cannot write its backups (each writes a new
    // file beside the backup file and renames it over it: tried at once, the
    // file's content kept), a backup of another build with players in it, a
    // backup this run could neither empty nor set aside (sent, its crash data
    // would go out again at the next start, over what the players saved
    // meanwhile). The start ends with a line on standard error and in the
    // log, and exit code -1; a dated copy is written, and a file settled,
    // only once the checks of every map of the process have passed. Run by
    // the registration before it asks for the shared
    // game data, for every map of the process not yet checked (this one
    // first), so that a start that ends has asked the map servers of the
    // machine for nothing: a server that asked and then ended would leave
    // them waiting for data that nobody receives.
    void CheckBackups();
    // The crash data, relayed by the GameServer (no player session).
    static void SendCrashData(const void* data, int32_t length);
    // The backup of the last run is restored: its crash data have reached
    // the GameServer, or come back unsent and are kept in this run's backups.
    bool GetRestoreDone() const { return m_RestoreDone.load(); }
    // The most bytes of a backup record that go out in one crash-data
    // packet: a larger backup goes in several, each a whole record of the
    // next players.
    static constexpr size_t CrashDataStreamBytes = size_t(4) << 20;

    // The controller of a map (null when it has none): the hooks of the
    // player login and the player manager reach it through the current map.
    static DataSaveControler* OfMap(GameWorldManager* map);
    // Why the map takes no player while it waits
    // (GameWorldManager::GetCrashDataPending), for the lines that refuse one
    // ("<why> and is not prepared"): a map's crash data on their way, or what
    // keeps it closed once they have arrived (its own backup file, which it
    // can no longer settle or replace, else another map's of the process).
    static std::string WhyNotPrepared(GameWorldManager* map);

    // Takes the packets that the link to the GameServer kept unsent, in the
    // order they were sent: each save (and each player's entry of crash data
    // come back) goes to the controller of the map it was made on (this one
    // when no other hosts it), which keeps it for its backups and asks for
    // one; a request that moves items, gold or mail withholds its player.
    // Returns the link's settled number read before them.
    uint64_t TakeUnsentSaves();
    // A packet that a player sends to the GameServer's side (the hook of
    // PlayerConnection): a request that moves items, gold or mail is noted
    // for a checkpoint of its player by the controller of the current map;
    // a save drops the checkpoints of the player who sent it in every map.
    static void NoteSent(Player& player, BYTE destination, const char* data, int length);

private:
    GameWorldManager* Map() const;
    // The link has stopped: the saves it kept are taken, and crash data still
    // on their way have arrived or come back (the rest are refused and kept
    // at once), unless it still runs, when the file keeps them for the next
    // start.
    void SettleLinkEnd();
    // The controller of the hosted map of that ID, else this one.
    DataSaveControler* OfRealMap(DWORD realMapID);
    // Every controller of the process (one a map it hosts), this one first.
    std::vector<DataSaveControler*> ProcessControlers();
    // Keeps a save the link never sent for the backups, and asks for one.
    void KeepUnsentSave(DWORD playerID, const std::string& body);
    // The saves kept changed: a backup is owed them, and asked of the map
    // (with m_BackupLock held).
    void OweBackupLocked();
    // One packet the link kept unsent (with g_UnsentLock held).
    void TakeUnsentPacket(const MMORPG::MMORPGPacket& packet);
    // The players of crash data that came back unsent are kept for this
    // run's backups.
    void KeepCrashData(const char* data, int length);
    // The map of the process whose crash data that packet is; null when it
    // is no map's (with no backup lock held).
    DataSaveControler* SenderOfCrashData(const char* data, int length);
    // A request of the player's that moves items, gold or mail was lost with
    // the link: the player the request names, else the one who wrote it;
    // `number` is the request's among the packets the filter took (0: not
    // known).
    void LoseRequest(DWORD playerID, uint64_t number);
    // Withholds the player in every map's backups (logged once), each at his
    // checkpoint there marked below `number`, if any.
    void WithholdPlayer(DWORD playerID, uint64_t number);
    // The checkpoints of the players whose requests went out since the last
    // pass, at its end (the start of this one); withheld players get none.
    void TakeCheckpoints();
    // Sends the next packet of the crash data once the one before is
    // settled, and ends the restore once the last one is (saying now and
    // then that the map still waits).
    void SendCrashDataOn(bool mayOpen);
    // The crash data have all reached the GameServer, or some came back:
    // the backup file is settled and this run's backups may be written. When
    // all have reached it, and `mayOpen`, the map takes players from now on
    // and announces itself prepared if its scripts reported it ready, unless
    // another map of the process still sends its own, or the backup file can
    // be neither emptied nor set aside (it would send them again).
    void EndRestore(bool mayOpen);
    // This map's crash data are on their way: every map of the process waits
    // (GameWorldManager::SetCrashDataPending) until they have reached the
    // GameServer. With m_BackupLock held.
    void HoldMaps();
    // They have reached it (or the controller goes): the maps no longer wait
    // for them. With m_BackupLock held.
    void ReleaseMaps();
    // A map that waits and sends no crash data of its own takes players once
    // no map of the process waits for its crash data any more, and announces
    // itself prepared if its scripts reported it ready; true when it opened.
    // With m_BackupLock held.
    bool OpenWhenAllTaken();
    // The crash data have arrived, but the map stays closed for `why`
    // (WhyNotPrepared says it). With m_BackupLock held.
    void KeepClosed(const std::string& why);
    // Ends the start before the map serves anyone: the line goes to
    // standard error and, as a fatal line, to the log; every shared block
    // that the process made itself goes; the process ends with exit code -1.
    [[noreturn]] void EndTheStart(const std::string& line);
    // The checks of this map's backup, once per start (m_BackupLock held):
    // they may end the start, and change nothing on disk.
    void CheckBackupLocked();
    // What the checks read is kept, once they have passed: the backup's
    // dated copy, and the file settled at once when no player of it goes
    // out (m_BackupLock held).
    void KeepCheckedLocked();
    // Whether every backup of this run can be written: the backup file
    // replaced by a new file (its own bytes, so that it stays as it was), as
    // each backup writes it. False, with `why`, when it cannot.
    bool CanWriteBackup(std::string& why);
    // The map has its shared block, whole or cut while the map ran (the
    // backup and the restore are the map's, not the block's).
    bool HasShareView();
    void DailySave(double now);
    void BackupCheck(DWORD now);
    // RealTimeBackup with m_BackupLock held.
    void RealTimeBackupLocked();
    // A gathering begins (the scripts' "RealTimeBackup" queued).
    void BeginBackup(bool verbose);
    // The pass's share of the gathering: all of it once the link is lost.
    void GatherBackup();
    // One step with that budget, with m_BackupLock held; a complete gathering
    // goes to the thread, and the backup asked for meanwhile begins.
    void GatherStep(double budgetMs);
    // The backup's record of a gathering's packets, its bytes with their CRC,
    // compressed and written: on the thread. Only a backup written is logged
    // as done (with the interval and the passes' time); one that could not be
    // written says that its players were not backed up.
    struct BackupDone
    {
        bool Verbose = false;
        int Interval = 0;
        double CostMs = 0;
    };
    static void FinishBackup(BackupGatherer::Batch& batch, const std::string& path, const BackupDone& done);
    // A dated copy of a backup's bytes in the folder (made when missing);
    // false, logged, when it could not be written.
    bool WriteDatedCopy(const std::string& folder, const std::string& bytes);
    // The dated name of a copy in the folder (made when missing); empty,
    // logged, when there can be none.
    std::string DatedCopyPath(const std::string& folder);
    // A backup that does not read (no whole stream, or a record that does
    // not fit its bytes) is copied as it stands into "CRCError/", before
    // this run can write over it; else set aside. Where it can be neither,
    // the start ends.
    void KeepUnreadBackup();
    // Makes sure that the backup file restored cannot be restored again:
    // with its copy kept, emptied, else set aside; without a copy, set aside
    // (its data stay if the crash data do not arrive), else emptied. False,
    // logged, when it can be neither.
    bool SettleBackup(bool copied);
    // Moves the backup file to a dated name beside it that no start reads
    // (logged with `why`); false, logged, when it cannot be moved.
    bool SetAsideBackup(const char* why);
    // Writes the empty backup over the backup file, as every backup is
    // written, or where the folder takes no new file, over the file itself;
    // false, logged, when neither way can.
    bool EmptyBackup();

    GameWorldManager* m_Map = nullptr;
    MapServerLoginControler* m_Registration = nullptr;
    std::atomic<float> m_BackupCostMs{0};
    bool m_Verbose = false;
    bool m_EnableSaveToDB = false;
    double m_SaveToDBTime = 1.0 / 24;
    int32_t m_DailySaveCount = 0;
    double m_LastDailySave = 0;
    std::string m_BackupFolder;
    std::string m_BackupFile;
    std::atomic<bool> m_RestoreDone{false};
    // The pass and the console's "save" take turns.
    std::mutex m_BackupLock;
    BackupGatherer m_Gatherer;
    double m_PassBudgetMs = DefaultPassBudgetMs;
    bool m_GatherVerbose = false;
    double m_GatherHeldMs = 0; // the passes' time the gathering took so far
    bool m_AgainAsked = false; // a backup asked for while one is gathered
    bool m_AgainVerbose = false;
    // The saves the link never sent; a backup is owed them.
    KeptSaves m_Kept;
    // The checkpoints of the map's players who wrote requests.
    SaveCheckpoints m_Checkpoints;
    bool m_KeptToWrite = false;
    // What the saves the link never sent are taken into, made once.
    std::unique_ptr<MMORPG::MMORPGPacket> m_Unsent;
    // What the checks of the restore left for it to send.
    struct CheckedBackup
    {
        bool Send = false;  // crash data go out (not for a backup that does not read whole)
        std::string Record; // the backup record they carry
        // The record's players, when their crash data wait for the
        // GameServer's acknowledgement before the file is settled.
        std::vector<tagMapServerPlayerSaveStream> Players;
        bool Copied = false; // the backup has its dated copy
        // The record as read, its CRC good or not, for KeepCheckedLocked.
        std::string Read;
        bool Good = false;
        bool ToKeep = false;
        bool Unread = false; // the file does not read as a backup
    };
    std::unique_ptr<CheckedBackup> m_Checked; // under m_BackupLock
    bool m_RestoreRan = false;                // the restore of this start has sent what it had
    // The crash data of the last run on their way to the GameServer.
    struct CrashSend
    {
        std::vector<std::string> Packets;
        size_t Next = 0;        // the next packet to send
        uint64_t LastMark = 0;  // the link's number of the last one sent
        bool Copied = false;    // the backup has its dated copy
        bool AnyKept = false;   // some came back unsent: their players are kept
        int Players = 0;
        DWORD SaidAt = 0;       // when the log last said that the map waits
    };
    std::unique_ptr<CrashSend> m_Crash; // under m_BackupLock
    // This map's crash data keep the maps of the process waiting (counted in
    // the process's number of maps that wait for their crash data); under
    // m_BackupLock.
    bool m_HoldsMaps = false;
    // Why the map stays closed once its crash data have arrived (empty: it
    // does not); under g_MapsLock.
    std::string m_ClosedWhy;
    BackupWorker m_Worker;
};
