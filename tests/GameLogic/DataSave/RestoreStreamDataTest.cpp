// The restore of the backup that a crash left: what is sent to the GameServer
// for each kind of file, where the file's copy goes, and what is left of the
// file afterwards.
#include <gtest/gtest.h>

#include "DataSaveWorld.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "foundation/DateTime.h"
#include "foundation/SysClock.h"
#include "foundation/PlayerDefine.h"
#include "ShareDefine/ServerCommon.h"
#include "posix/ProgramPath.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/Unchangeable.h"

namespace
{
class Restore : public DataSaveWorld
{
protected:
    void SetUp() override
    {
        DataSaveWorld::SetUp();
        MakeView();
        m_Log.Clear();
    }
    // Runs passes until the restore is done: the crash data have reached the
    // peer's end of the link (or come back unsent). False after 20 s.
    bool Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
        {
            m_Save->OnProcess(SysClock::GetTick());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return m_Save->GetRestoreDone();
    }
    // The dated copies in a sub-folder of the backup folder, decompressed.
    std::vector<std::string> Copies(const std::string& folder)
    {
        std::vector<std::string> out;
        for (const std::string& path : CopyPaths(folder))
            out.push_back(Inflate(path));
        return out;
    }
    // The paths of the dated copies in a sub-folder of the backup folder.
    std::vector<std::string> CopyPaths(const std::string& folder)
    {
        std::vector<std::string> out;
        const std::string dir = m_Dir.Path() + folder + "/";
        if (!std::filesystem::is_directory(dir))
            return out;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
        {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind(m_MapName + "-", 0), 0u) << name;
            EXPECT_EQ(FileMode(dir + name), 0600) << name;
            out.push_back(dir + name);
        }
        return out;
    }
};

const std::string kEmpty(9, '\0');

std::string Damaged(std::string backup)
{
    backup.back() = static_cast<char>(backup.back() ^ 0x5A);
    return backup;
}
} // namespace

TEST_F(Restore, EachKindOfFile)
{
    const std::string two = Backup(0xFFC4, {"first player's save packet", "second"});
    const std::string none = Backup(0xFFC4, {});
    struct Case
    {
        const char* what;
        const char* content; // null: no file
        std::string file;    // before compression
        std::string sent;    // the backup the crash data carry
        int backups;         // copies in Backup/
        int crcErrors;       // copies in CRCError/ (of a file that does not read, its bytes as they are)
        bool emptied;        // the file holds 9 bytes of 0 afterwards
        const char* line;
    };
    const Case cases[] = {
        {"no file", nullptr, "", kEmpty, 0, 0, false, nullptr},
        {"two players", "", two, two, 1, 0, true, "RESTORING CRASH FILE FROM BACKUP! count = 2"},
        {"an empty server", "", none, none, 1, 0, true,
         "DataSaveControler::RestoreStreamData bak RealTimeBackUp file ok!Restoring..."},
        {"its last byte changed", "", Damaged(two), kEmpty, 0, 1, true, "CRC CHECK ERROR! RESTORE FAIL!"},
        {"emptied by the last restore", "", kEmpty, kEmpty, 0, 0, true, nullptr},
        {"an old version without players", "", Backup(100, {}), kEmpty, 0, 0, false,
         "Have old version RealTimeBackup ,and SaveStreamCount = 0, Data Version Check Ok!"},
        {"no zlib stream", "raw", "", kEmpty, 0, 1, false, "DataSaveControler::RestoreStreamData Load crash file "},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path());
        if (c.content)
            m_Dir.Write("Map_1", *c.content ? std::string(c.content) : Deflate(c.file));
        m_Log.Clear();
        m_Save->RestoreStreamData();
        EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(c.sent))) << c.what;
        EXPECT_TRUE(Settle()) << c.what;
        EXPECT_EQ(Copies("Backup").size(), size_t(c.backups)) << c.what;
        EXPECT_EQ(Copies("CRCError").size(), size_t(c.crcErrors)) << c.what;
        if (c.backups)
        {
            EXPECT_EQ(Copies("Backup")[0], c.file) << c.what;
        }
        if (c.crcErrors && c.content && *c.content)
        {
            ASSERT_EQ(CopyPaths("CRCError").size(), 1u) << c.what;
            EXPECT_EQ(TempDir::Read(CopyPaths("CRCError")[0]), std::string(c.content))
                << c.what << ": the file that does not read is kept as it is";
        }
        else if (c.crcErrors)
        {
            EXPECT_EQ(Copies("CRCError")[0], c.file) << c.what << ": the damaged file is kept aside";
        }
        if (c.emptied)
        {
            EXPECT_EQ(Inflate(BackupPath()), kEmpty) << c.what;
        }
        else if (c.content)
        {
            EXPECT_EQ(TempDir::Read(BackupPath()), *c.content ? std::string(c.content) : Deflate(c.file))
                << c.what << ": left as it was";
        }
        if (c.line)
        {
            EXPECT_EQ(m_Log.Count(c.line), 1) << c.what;
        }
        EXPECT_TRUE(m_Save->GetRestoreDone());
    }
    ExpectNothingMore("one crash data packet per restore");
}

// A backup that does not read (a compressed stream cut short, a record whose
// count of players runs past its bytes) is restored to no one, and this run's
// first backup would take its place: before any is written, its bytes are
// copied as they stand into CRCError/ under the dated name, and the log says
// where; nothing of it is sent. Where CRCError/ takes no copy, it is set aside
// beside the file instead.
TEST_F(Restore, ABackupThatDoesNotReadIsKeptAsItIsBeforeThisRunWritesOverIt)
{
    const std::string two = Backup(0xFFC4, {Entry(31200, 10), Entry(31201, 20)});
    const std::string packed = Deflate(two);
    // The count says three players; two follow.
    std::string overCounted = two;
    overCounted[7] = 3;
    struct Case
    {
        const char* what;
        std::string file;    // the bytes on disk
        bool sendsEmpty;     // empty crash data go out (else none)
        std::string line;    // what the reading says
        bool copiesBlocked;  // a file stands where CRCError/ should be
    };
    const Case cases[] = {
        {"a compressed stream cut short", packed.substr(0, packed.size() - 7), true,
         "DataSaveWriter::LoadMemoryFile, " + BackupPath() + " is no whole zlib stream", false},
        {"a compressed stream cut short, CRCError/ taking no copy", packed.substr(0, packed.size() - 7), true,
         "DataSaveWriter::LoadMemoryFile, " + BackupPath() + " is no whole zlib stream", true},
        // Last: its fatal line has the map report its state to the GameServer
        // (AFileShorterThanItsCountsSendsNothing reads what goes out).
        {"a count of players past its bytes", Deflate(overCounted), false, "Load crash data error!readLen = ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path());
        m_Dir.Write("Map_1", c.file);
        if (c.copiesBlocked)
            m_Dir.Write("CRCError", "a file where the folder should be");
        m_Log.Clear();
        m_Save->RestoreStreamData();
        if (c.sendsEmpty)
        {
            EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(kEmpty)));
        }
        EXPECT_TRUE(Settle());
        EXPECT_EQ(m_Log.Count(c.line), 1);
        EXPECT_TRUE(CopyPaths("Backup").empty());
        std::string kept;
        if (!c.copiesBlocked)
        {
            const std::vector<std::string> copies = CopyPaths("CRCError");
            ASSERT_EQ(copies.size(), 1u);
            kept = copies[0];
            EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: " + BackupPath() +
                                      " does not read as a backup; it is kept as it is in " + kept +
                                      ", and nothing of it is sent",
                                  lsError),
                      1);
            EXPECT_EQ(TempDir::Read(BackupPath()), c.file) << "the file itself is left as it was";
        }
        else
        {
            for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path()))
                if (entry.path().filename().string().rfind("Map_1.kept-", 0) == 0)
                    kept = entry.path().string();
            ASSERT_FALSE(kept.empty()) << "set aside";
            EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData keeps " + BackupPath() + " as " + kept +
                                      ": it does not read as a backup and its copy could not be written",
                                  lsError),
                      1);
            EXPECT_FALSE(FileExists(BackupPath()));
        }
        EXPECT_EQ(TempDir::Read(kept), c.file) << "the copy is the file, byte for byte";

        // This run's backup takes the file's place; the copy stays.
        m_Save->BackupNow();
        m_Save->WaitForWrites();
        EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {}));
        EXPECT_EQ(TempDir::Read(kept), c.file);
    }
}

// A file that claims more than it holds is not read half: nothing is sent,
// and the file waits for the next start as it is.
TEST_F(Restore, AFileShorterThanItsCountsSendsNothing)
{
    const std::string whole = Backup(0xFFC4, {"a save packet"});
    struct Case
    {
        const char* what;
        std::string file;
        const char* line;
    };
    const Case cases[] = {
        {"an entry cut short", whole.substr(0, whole.size() - 2), "Load crash data error!readLen = 26 > streamSize = 24"},
        {"a count without its entries", whole.substr(0, 9), "Load crash data error!readLen = 13 > streamSize = 9"},
        {"half a head", whole.substr(0, 5), "Load crash data error!readLen = 9 > streamSize = 5"},
        {"one byte", std::string(1, '\0'), "Load crash data error!readLen = 9 > streamSize = 1"},
    };
    for (const Case& c : cases)
    {
        m_Dir.Write("Map_1", Deflate(c.file));
        m_Log.Clear();
        m_Save->RestoreStreamData();
        EXPECT_EQ(m_Log.Count(c.line, lsFatal), 1) << c.what;
        EXPECT_EQ(Inflate(BackupPath()), c.file) << c.what;
    }
    // Each fatal line raises the logger's error event, and the map reports
    // server state 5 to the GameServer: those reports and nothing else come
    // before the heartbeat.
    Manager()->SendHeartBeat();
    const std::string heartBeat = Bytes().u32(10).u8(0).u32(0).u16(0xFFFF).u8(7).u8(0).u8(0).b;
    const std::string stateReport = RelayFrame(Bytes().u8(8).u8(7).u8(0).u32(101).u8(5).b);
    int reports = 0;
    std::string frame = m_Peer.ReadFrame();
    for (; frame == stateReport; frame = m_Peer.ReadFrame())
        ++reports;
    EXPECT_GE(reports, 1);
    EXPECT_EQ(frame, heartBeat) << "no crash data";
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() + "Backup")) << "nothing copied";
}

// Without its copy the backup is kept, set aside beside it: emptied, it
// would be gone if the crash data did not arrive; left where it was, the next
// start would send it again, over the saves made since.
TEST_F(Restore, ABackupWhoseCopyCannotBeWrittenIsKeptAsideAndNotSentAgain)
{
    const std::string two = Backup(0xFFC4, {"a", "b"});
    m_Dir.Write("Map_1", Deflate(two));
    m_Dir.Write("Backup", "a file where the folder should be");
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
    EXPECT_EQ(Inflate(BackupPath()), two) << "until the crash data have arrived";
    ASSERT_TRUE(Settle());
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path()))
        if (entry.path().filename().string().rfind("Map_1.kept-", 0) == 0)
            aside.push_back(entry.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Inflate(aside[0]), two);
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData keeps " + BackupPath() + " as " + aside[0], lsError),
              1);

    // The next start finds nothing to send, and leaves the kept file alone.
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(kEmpty)));
    EXPECT_EQ(Inflate(aside[0]), two);
    ExpectNothingMore("one crash data packet per restore");
}

// A backup that can be neither copied nor set aside is emptied after it was
// sent, by a new file renamed over it or, where none can take its place any
// more, in place: sent once, never again.
TEST_F(Restore, ABackupThatCannotBeSetAsideIsEmptied)
{
    const std::string two = Backup(0xFFC4, {"a", "b"});
    struct Case
    {
        const char* what;
        bool blockNewFile; // while the crash data are on their way, a folder takes the new file's name
    };
    const Case cases[] = {
        {"by a new file", false},
        {"in place", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path());
        m_Dir.Write("Map_1", Deflate(two));
        m_Dir.Write("Backup", "a file where the folder should be");
        // Every name of this second and the next ones is taken by a folder.
        for (int s = 0; s < 3; ++s)
        {
            DateTimeParts now;
            DecodeDateTime(DateTimeNow() + s / 86400.0, now);
            std::filesystem::create_directory(m_Dir.Path() + "Map_1.kept-" + std::to_string(now.Year) + "-" +
                                              std::to_string(now.Month) + "-" + std::to_string(now.Day) + "-" +
                                              std::to_string(now.Hour) + "-" + std::to_string(now.Minute) + "-" +
                                              std::to_string(now.Second));
        }
        m_Log.Clear();
        for (int start = 1; start <= 3; ++start)
        {
            m_Save->RestoreStreamData();
            EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(start == 1 ? two : kEmpty))) << "start " << start;
            // A start whose folder takes no new file ends instead (below).
            const bool block = c.blockNewFile && start == 1;
            if (block)
                m_Dir.Write("Map_1_Temp/in the way", "x");
            EXPECT_TRUE(Settle()) << "start " << start;
            if (block)
                std::filesystem::remove_all(m_Dir.Path() + "Map_1_Temp");
        }
        EXPECT_EQ(Inflate(BackupPath()), kEmpty);
        EXPECT_EQ(
            m_Log.Count("DataSaveControler::RestoreStreamData cannot set " + BackupPath() + " aside as ", lsError), 1);
        EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData emptied " + BackupPath() +
                                  " without a copy: the crash data hold all that is left of it",
                              lsError),
                  1);
    }
}

// The crash data go out only once the file that holds them can no longer
// send them again: emptied once they have arrived, in place where the folder
// has stopped taking new files meanwhile.
TEST_F(Restore, ABackupIsSentOnlyOnceItsFileCanNoLongerSendItAgain)
{
    const std::string two = Backup(0xFFC4, {"a", "b"});
    const std::string file = BackupPath();
    struct Case
    {
        const char* what;
        bool lockCopies; // "Backup/" takes no new copy
        std::string line;
    };
    const Case cases[] = {
        {"no copy; the file emptied in place", true,
         "DataSaveControler::RestoreStreamData emptied " + file + " without a copy: the crash data hold all that is "
         "left of it"},
        {"a copy; the file emptied in place", false,
         "DataSaveControler::RestoreStreamData emptied " + file + " in place"},
    };
    const int kStarts = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path() + "Backup");
        m_Dir.Write("Map_1", Deflate(two));
        m_Log.Clear();
        {
            std::optional<Unchangeable> copies;
            if (c.lockCopies)
                copies.emplace(m_Dir.Path() + "Backup");
            if (copies && !copies->Made())
                GTEST_SKIP() << "this process can make no file unchangeable here";
            for (int start = 1; start <= kStarts; ++start)
            {
                m_Save->RestoreStreamData();
                EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(start == 1 ? two : kEmpty))) << "start " << start;
                {
                    // While the crash data are on their way, the backup's
                    // folder stops taking new names and losing any.
                    std::optional<Unchangeable> folder;
                    if (start == 1)
                    {
                        folder.emplace(m_Dir.Path());
                        if (!folder->Made())
                            GTEST_SKIP() << "this process can make no file unchangeable here";
                    }
                    EXPECT_TRUE(Settle()) << "start " << start;
                }
                ExpectNothingMore("at most one crash data packet a start");
            }
        }
        EXPECT_EQ(Inflate(file), kEmpty);
        const std::vector<std::string> copied = Copies("Backup");
        EXPECT_EQ(copied.empty(), c.lockCopies);
        for (const std::string& copy : copied)
            EXPECT_EQ(copy, two);
        EXPECT_EQ(m_Log.Count(c.line), 1) << c.line;
    }
}

// A run that cannot write its backups ends the start before the map serves
// anyone, whatever the last run left: each backup writes "<file>_Temp" and
// renames it over the file, so a folder that takes no new file, or a file
// that cannot be replaced, would lose every player's progress at a crash.
// The start ends before anything of the file is kept or sent: no dated copy,
// no crash data, nothing beside the file, the file as it was, at this start
// and the next, until the operator mends it.
TEST_F(Restore, AStartThatCannotWriteItsBackupsEndsBeforeItKeepsOrSendsAnything)
{
    // The process that dies is a fork of this one at the death statement: it
    // sees the folders this one made unchangeable, and dies without undoing
    // anything; this one undoes it all. (One started anew would run the test
    // from its start and leave unchangeable folders of its own behind.) The
    // link's and the backup's threads are idle when it forks.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string two = Backup(0xFFC4, {"a", "b"});
    const std::string cannot = "this run could write no backup of its players: each backup writes .*/Map_1_Temp and "
                               "renames it over .*/Map_1, and here that fails .";
    const std::string stops = ".*. The server stops before it serves anyone";
    const std::string fileStays = stops + " and leaves the file as it is: make the file and its folder .* writable";
    struct Case
    {
        const char* what;
        bool file;           // the run folder holds the backup file
        std::string content; // its bytes before compression
        bool lockFile;       // the file is unchangeable
        bool lockFolder;     // its folder is unchangeable
        std::string line;
    };
    const Case cases[] = {
        {"the folder unchangeable, the file not", true, two, false, true, cannot + "create " + fileStays},
        {"the file unchangeable, the folder not", true, two, true, false, cannot + "rename to " + fileStays},
        {"both unchangeable", true, two, true, true, cannot + "create " + fileStays},
        {"both unchangeable, the file damaged", true, Damaged(two), true, true, cannot + "create " + fileStays},
        {"an emptied file, the folder unchangeable", true, kEmpty, false, true, cannot + "create " + fileStays},
        {"no file, the folder unchangeable", false, "", false, true,
         cannot + "create " + stops + ": make its folder .* writable"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path());
        const std::string planted = Deflate(c.content);
        if (c.file)
            m_Dir.Write("Map_1", planted);
        {
            std::optional<Unchangeable> file;
            std::optional<Unchangeable> folder;
            if (c.lockFile)
                file.emplace(BackupPath());
            if (c.lockFolder)
                folder.emplace(m_Dir.Path());
            // Only the file system's flag keeps a file from being replaced.
            if ((file && (!file->Made() || geteuid() != 0)) || (folder && !folder->Made()))
                continue;
            for (int start = 1; start <= 2; ++start)
            {
                EXPECT_EXIT(m_Save->RestoreStreamData(), ::testing::ExitedWithCode(255),
                            "DataSaveControler::RestoreStreamData: " + c.line)
                    << "start " << start;
            }
        }
        if (!c.file)
        {
            EXPECT_FALSE(FileExists(BackupPath()));
        }
        else
        {
            EXPECT_EQ(TempDir::Read(BackupPath()), planted) << "left as it was";
        }
        EXPECT_FALSE(FileExists(BackupPath() + "_Temp")) << "nothing is left beside the file";
        EXPECT_TRUE(Copies("Backup").empty()) << "no dated copy";
        EXPECT_TRUE(Copies("CRCError").empty()) << "no dated copy";
    }
    ExpectNothingMore("no crash data");
}

// Once its crash data have reached the GameServer, the backup file must no
// longer hold them. A file that has become unchangeable while they were on
// their way can be neither emptied nor set aside, and no backup of the run
// could be written over it either: the map stays closed, and the file as it
// is. Opened, its players' saves would reach the GameServer, and the next
// start would send their older crash data over them.
TEST_F(Restore, AFileThatCanNoLongerBeSettledKeepsTheMapClosed)
{
    const std::string two = Backup(0xFFC4, {Entry(31200, 10), Entry(31201, 20)});
    const std::string planted = Deflate(two);
    m_Dir.Write("Map_1", planted);
    Manager()->SetServerState(mssIniting);
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
    {
        Unchangeable file(BackupPath());
        Unchangeable folder(m_Dir.Path());
        // Only the file system's flag keeps a file from being replaced.
        if (!file.Made() || !folder.Made() || geteuid() != 0)
            GTEST_SKIP() << "this process can make no file unchangeable here";
        ASSERT_TRUE(Settle());
        Manager()->SetInitOK(true);
        for (int pass = 0; pass < 3; ++pass)
            m_Save->OnProcess(SysClock::GetTick());
        EXPECT_TRUE(Manager()->GetCrashDataPending()) << "the map takes no player";
        EXPECT_EQ(Manager()->GetServerState(), mssIniting) << "nor reports itself running";
        EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: " + BackupPath() +
                                  " can be neither emptied nor set aside now, so no backup of this run could replace "
                                  "it and the next start would send its crash data again, over what the players save "
                                  "meanwhile: the map takes no player. Make the file and its folder writable",
                              lsError),
                  1);
        EXPECT_EQ(m_Log.Count("the map takes players"), 0);
    }
    EXPECT_EQ(TempDir::Read(BackupPath()), planted) << "left as it was";
    EXPECT_FALSE(FileExists(BackupPath() + "_Temp")) << "nothing is left beside the file";
}

// A backup past what one crash data packet carries goes out in several, each
// a whole backup record of the next players with its own count and CRC, each
// once the one before has reached the GameServer's end; every player once,
// in order. The file is emptied once the last has arrived.
TEST_F(Restore, ALargeBackupGoesOutInSeveralPacketsOneAfterAnother)
{
    // 100 players of some 100 KB: 41 fit in the 4 MiB of a packet.
    std::vector<std::string> entries;
    for (uint32_t i = 0; i < 100; ++i)
        entries.push_back(Entry(30000 + i, 100000 - 846 - 8));
    const std::string whole = Backup(0xFFC4, entries);
    m_Dir.Write("Map_1", Deflate(whole));
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData sends the crash data of 100 players in 3 packets"), 1);
    const std::vector<std::vector<std::string>> parts = {
        {entries.begin(), entries.begin() + 41},
        {entries.begin() + 41, entries.begin() + 82},
        {entries.begin() + 82, entries.end()},
    };
    ASSERT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(Backup(0xFFC4, parts[0])))) << "the first at once";
    EXPECT_EQ(m_Peer.ReadFrame(300), "") << "the next one waits for a pass that sees the first arrived";
    for (size_t k = 1; k < parts.size(); ++k)
    {
        EXPECT_TRUE(Inflate(BackupPath()) == whole) << "the file stays until all have arrived";
        std::string frame;
        for (int pass = 0; pass < 2000 && frame.empty(); ++pass)
        {
            m_Save->OnProcess(SysClock::GetTick());
            frame = m_Peer.ReadFrame(5);
        }
        ASSERT_EQ(frame.size(), CrashFrame(CrashData(Backup(0xFFC4, parts[k]))).size()) << "packet " << k;
        EXPECT_TRUE(frame == CrashFrame(CrashData(Backup(0xFFC4, parts[k])))) << "packet " << k;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Inflate(BackupPath()), kEmpty);
    EXPECT_TRUE(Copies("Backup") == std::vector<std::string>{whole});
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: the GameServer has the crash data of 100 players"), 1);
    ExpectNothingMore("each packet once");
}

// With the debug marker beside the program, every packet of crash data that
// holds players is written to the log before it goes out, the packets of a
// large backup as the one of a small. The marker is looked at once in a
// process: the test runs in a process of its own that makes it, looks, and
// takes it away at once.
class RestoreMarked : public Restore
{
protected:
    // In the process of its own: 0 when each packet of those entries was
    // written to the log, with its length; 1 when not; 2 when the marker
    // could not be made (another process holds one).
    int EveryPacketLogged(const std::vector<std::vector<std::string>>& parts)
    {
        const std::string marker = GetProgramDir() + GetDebugMarkerName();
        FILE* made = std::fopen(marker.c_str(), "wx");
        const bool present = made && IsDebugMarkerPresent();
        if (made)
        {
            std::fclose(made);
            unlink(marker.c_str());
        }
        if (!present)
            return 2;
        m_Save->RestoreStreamData();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_Save->GetRestoreDone() && std::chrono::steady_clock::now() < end)
        {
            m_Save->OnProcess(SysClock::GetTick());
            m_Peer.ReadFrame(5);
        }
        std::map<size_t, int> lengths;
        for (const std::vector<std::string>& part : parts)
            ++lengths[CrashData(Backup(0xFFC4, part)).size()];
        bool each = m_Log.Count("sendPack.GetBuffer()=", lsInfo) == int(parts.size());
        for (const auto& [length, packets] : lengths)
            each = each && m_Log.Count(", len = " + std::to_string(length), lsInfo) == packets;
        return each ? 0 : 1;
    }
    // The process of its own ends without the fixture's tear-down: the block
    // it made for itself goes first.
    [[noreturn]] void EndWith(int code)
    {
        m_Block.reset();
        std::exit(code);
    }
};

TEST_F(RestoreMarked, EveryPacketOfCrashDataIsLogged)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 50 players of some 100 KB: two packets, of 41 and 9.
    std::vector<std::string> entries;
    for (uint32_t i = 0; i < 50; ++i)
        entries.push_back(Entry(30000 + i, 100000 - 846 - 8));
    const std::vector<std::vector<std::string>> parts = {{entries.begin(), entries.begin() + 41},
                                                         {entries.begin() + 41, entries.end()}};
    m_Dir.Write("Map_1", Deflate(Backup(0xFFC4, entries)));
    EXPECT_EXIT(EndWith(EveryPacketLogged(parts)), ::testing::ExitedWithCode(0), "");
}

// While the GameServer's end has not taken the crash data, the backup file
// holds them as it did, and this run writes no backup over it: a crash then
// leaves them for the next start.
TEST_F(Restore, TheFileStaysUntilTheCrashDataHaveArrived)
{
    std::vector<std::string> entries;
    for (uint32_t i = 0; i < 3; ++i)
        entries.push_back(Entry(31000 + i, 1000000));
    const std::string whole = Backup(0xFFC4, entries);
    m_Dir.Write("Map_1", Deflate(whole));
    Manager()->SetHavePlayerLogin(true);
    m_Save->RestoreStreamData();
    // The peer takes nothing: what its socket holds is far less than 3 MB.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until)
    {
        Manager()->SetNeedSavePlayerBackupFile(true);
        m_Save->OnProcess(SysClock::GetTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_Save->WaitForWrites();
    EXPECT_FALSE(m_Save->GetRestoreDone());
    EXPECT_TRUE(Inflate(BackupPath()) == whole) << "the file as it was";
    EXPECT_GE(m_Log.Count("RealTimeBackup waits: the backup of the last run is not restored yet"), 1);
    EXPECT_TRUE(m_Peer.ReadFrame() == CrashFrame(CrashData(whole)));
    ASSERT_TRUE(Settle());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), Backup(0xFFC4, {}))
        << "emptied, then the backup asked for meanwhile: this run's, of no player";
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: the GameServer has the crash data of 3 players"), 1);
}

// Crash data that the link cannot send (here: it is gone) come back: their
// players are kept, the backup written for them holds them, and the next
// start sends them.
TEST_F(Restore, CrashDataTheLinkCannotSendAreKeptForTheNextStart)
{
    const std::vector<std::string> entries = {Entry(31100, 10), Entry(31101, 20)};
    const std::string two = Backup(0xFFC4, entries);
    m_Dir.Write("Map_1", Deflate(two));
    m_Peer.Drop();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Manager()->GetServerState() != mssDisconnect && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Manager()->GetServerState(), mssDisconnect);
    m_Save->RestoreStreamData();
    ASSERT_TRUE(Settle());
    m_Save->WaitForWrites();
    EXPECT_EQ(Inflate(BackupPath()), two) << "the backup written for them";
    // One line for the players of a cut, not one a player.
    EXPECT_EQ(m_Log.Count("DataSaveControler: the crash data of 2 players did not reach the GameServer; they are kept "
                          "in the real-time backup for the next start",
                          lsWarning),
              1);
    EXPECT_EQ(m_Log.Count("DataSaveControler: the crash data of", lsWarning), 1);
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData: crash data of the last run did not reach the "
                          "GameServer; their players stay in " + BackupPath() + " for the next start",
                          lsError),
              1);

    ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
    ASSERT_TRUE(m_Peer.Accept());
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(two)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Inflate(BackupPath()), kEmpty);
    ExpectNothingMore("one crash data packet");
}

// A map argument without an underscore gives no map name; its backup is
// restored all the same, and not sent again at the next start.
TEST_F(Restore, AMapWithoutANameKeepsItsCopyUnderTheDateAlone)
{
    const std::string one = Backup(0xFFC4, {"the only player's save packet"});
    m_Dir.Write("Map_1", Deflate(one));
    m_MapName.clear();
    Manager()->SetMapName(m_MapName);
    m_Save->RestoreStreamData();
    EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(one)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Copies("Backup"), std::vector<std::string>{one});
    EXPECT_EQ(Inflate(BackupPath()), kEmpty);
    EXPECT_EQ(m_Log.Count("DataSaveControler::RestoreStreamData keeps"), 0);
}

// The maps of one process (or the map servers of one folder) keep their
// copies in the same folders, and a map argument without an underscore names
// them by the date alone: two maps that keep a copy in the same second must
// not take each other's place. A copy goes under the next free name.
TEST_F(Restore, ACopyNeverReplacesAnotherUnderItsDatedName)
{
    const std::string one = Backup(0xFFC4, {"the only player's save packet"});
    const std::string cut = Deflate(one).substr(0, Deflate(one).size() - 7);
    struct Case
    {
        const char* what;
        std::string file;   // the bytes on disk
        const char* folder; // where its copy goes
        bool sends;         // its players go out as crash data
    };
    const Case cases[] = {
        {"a backup that does not read", cut, "CRCError", false},
        {"a backup restored", Deflate(one), "Backup", true},
    };
    const std::string other = "another map's copy";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path() + c.folder);
        m_Dir.Write("Map_1", c.file);
        // Another map's copies under every dated name of the seconds the
        // restore may run in.
        std::vector<std::string> others;
        const double now = DateTimeNow();
        for (int second = -2; second <= 30; ++second)
        {
            DateTimeParts t;
            ASSERT_TRUE(DecodeDateTime(now + second / 86400.0, t));
            const std::string name = m_MapName + "-" + std::to_string(t.Year) + "-" + std::to_string(t.Month) + "-" +
                                     std::to_string(t.Day) + "-" + std::to_string(t.Hour) + "-" +
                                     std::to_string(t.Minute) + "-" + std::to_string(t.Second);
            m_Dir.Write(std::string(c.folder) + "/" + name, other);
            others.push_back(m_Dir.Path() + c.folder + "/" + name);
            // As a copy is made.
            std::filesystem::permissions(others.back(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
        }
        m_Log.Clear();
        m_Save->RestoreStreamData();
        if (c.sends)
        {
            EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(one)));
        }
        else
        {
            EXPECT_EQ(m_Peer.ReadFrame(), CrashFrame(CrashData(kEmpty)));
        }
        ASSERT_TRUE(Settle());
        for (const std::string& path : others)
            EXPECT_EQ(TempDir::Read(path), other) << path << " is another map's copy, and stays";
        std::vector<std::string> made;
        for (const std::string& path : CopyPaths(c.folder))
            if (std::find(others.begin(), others.end(), path) == others.end())
                made.push_back(path);
        ASSERT_EQ(made.size(), 1u) << "one copy of its own, under a name of its own";
        if (c.sends)
        {
            EXPECT_EQ(Inflate(made[0]), one);
        }
        else
        {
            EXPECT_EQ(TempDir::Read(made[0]), c.file) << "the copy is the file, byte for byte";
        }
    }
}

namespace
{
// A copying child's ends of its two pipes: it reports each line it logs just
// before a new file of CRCError/ takes its name, and the line that names its
// copy, and at the first kind waits for a byte from the test before it goes
// on.
struct CopyingChild
{
    pid_t Pid = -1;
    int Report = -1; // the test's end
    int Go = -1;     // the test's end
    std::string Buffered;

    struct Ends
    {
        int Report;
        int Go;
    };
    static bool EndsWith(const std::string& line, const std::string& tail)
    {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    }
    static void OnLine(void* obj, int32_t, const char* text)
    {
        const Ends* ends = static_cast<const Ends*>(obj);
        const std::string line = text ? text : "";
        // A temporary name is not where the copy's bytes stay: the line that
        // names the copy's own name comes just before it takes it.
        const bool placing = (line.rfind("Save New File ", 0) == 0 || line.rfind("Rename New File ", 0) == 0) &&
                             !EndsWith(line, "_Temp");
        const bool named = line.find(" does not read as a backup; it is kept as it is in ") != std::string::npos ||
                           line.find(" does not read as a backup and cannot be copied ") != std::string::npos;
        if (!placing && !named)
            return;
        const std::string out = std::string(placing ? "P " : "K ") + line + "\n";
        if (write(ends->Report, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
            _exit(3);
        char go = 0;
        if (placing && read(ends->Go, &go, 1) != 1)
            _exit(4);
    }

    // The next line the child reports, waiting up to 20 s; empty when none
    // comes (the child ended, or hangs).
    std::string Next()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Buffered.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
        {
            pollfd p{Report, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(Report, chunk, sizeof chunk);
            if (n <= 0)
                break;
            Buffered.append(chunk, static_cast<size_t>(n));
        }
        const size_t eol = Buffered.find('\n');
        if (eol == std::string::npos)
            return "";
        const std::string line = Buffered.substr(0, eol);
        Buffered.erase(0, eol + 1);
        return line;
    }
    // Lets the child go on from where it waits.
    void Release()
    {
        const char go = 1;
        EXPECT_EQ(write(Go, &go, 1), 1);
    }
    // Releases the child until it names its copy: the path it names.
    std::string RunToItsEnd()
    {
        for (int step = 0; step < 300; ++step)
        {
            Release();
            const std::string line = Next();
            if (line.rfind("K ", 0) == 0)
            {
                const std::string in = " kept as it is in ";
                const size_t at = line.find(in);
                if (at == std::string::npos)
                    return "(no copy) " + line;
                return line.substr(at + in.size(), line.find(", and nothing") - at - in.size());
            }
            if (line.rfind("P ", 0) != 0)
                return "(ended without naming its copy)";
        }
        return "(too many files)";
    }
    // Its exit code, once it has ended (-1 when it was killed).
    int Wait()
    {
        int status = 0;
        if (Pid <= 0 || waitpid(Pid, &status, 0) != Pid)
            return -1;
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~CopyingChild()
    {
        if (Pid > 0)
        {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        if (Report >= 0)
            close(Report);
        if (Go >= 0)
            close(Go);
    }
};

// The file's name in a "Save New File <name>" or "Rename New File <t>-><name>"
// line.
std::string PlacedName(const std::string& reported)
{
    const size_t arrow = reported.find("->");
    if (arrow != std::string::npos)
        return reported.substr(arrow + 2);
    const std::string save = "P Save New File ";
    return reported.rfind(save, 0) == 0 ? reported.substr(save.size()) : reported;
}
} // namespace

// Two map servers of one folder (one process each, one map name) started in
// the same second, each with a backup that does not read, copy them into the
// same CRCError/ under the same dated name, at the same time. Each is a fork
// of this process that checks its own backup file and waits just before its
// copy takes its name; the test lets one place its copy first, then the
// other, and then the other way round. Each damaged backup stands byte for
// byte in the file its own log names, and neither writer deletes the other's
// file.
TEST_F(Restore, TwoProcessesCopyingIntoOneFolderAtOnceEachKeepTheirOwn)
{
    const std::string cutA = Deflate(Backup(0xFFC4, {Entry(31200, 3000)}));
    const std::string cutB = Deflate(Backup(0xFFC4, {Entry(31201, 5000), Entry(31202, 700)}));
    const std::map<std::string, std::string> files = {{"Map_A", cutA.substr(0, cutA.size() - 7)},
                                                      {"Map_B", cutB.substr(0, cutB.size() - 7)}};
    for (const std::string first : {"Map_A", "Map_B"})
    {
        SCOPED_TRACE(first + " places its copy first");
        // The two must take their dated name in the same second: tried again
        // when a second began between them.
        bool sameName = false;
        for (int attempt = 0; attempt < 4 && !sameName; ++attempt)
        {
            std::filesystem::remove_all(m_Dir.Path());
            std::filesystem::create_directories(m_Dir.Path());
            for (const auto& [name, bytes] : files)
                m_Dir.Write(name, bytes);
            // Early in a second.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000) -
                                        std::chrono::duration_cast<std::chrono::milliseconds>(now) % 1000 +
                                        std::chrono::milliseconds(20));
            std::map<std::string, CopyingChild> children;
            std::map<std::string, std::string> waitsAt;
            for (const auto& [name, bytes] : files)
            {
                CopyingChild& child = children[name];
                int report[2];
                int go[2];
                ASSERT_EQ(pipe(report), 0);
                ASSERT_EQ(pipe(go), 0);
                child.Pid = fork();
                ASSERT_GE(child.Pid, 0);
                if (child.Pid == 0)
                {
                    close(report[0]);
                    close(go[1]);
                    CopyingChild::Ends ends{report[1], go[0]};
                    GetLog()->AddListener(&CopyingChild::OnLine, &ends);
                    if (!m_Save->SetBackupFile(m_Dir.Path(), name))
                        _exit(2);
                    m_Save->CheckBackups();
                    _exit(0);
                }
                close(report[1]);
                close(go[0]);
                child.Report = report[0];
                child.Go = go[1];
                // Each waits with its copy whole, just before it takes its name.
                waitsAt[name] = child.Next();
                ASSERT_EQ(waitsAt[name].rfind("P ", 0), 0u) << name << ": " << waitsAt[name];
            }
            sameName = PlacedName(waitsAt["Map_A"]) == PlacedName(waitsAt["Map_B"]);
            if (!sameName)
                continue;
            const std::string second = first == "Map_A" ? "Map_B" : "Map_A";
            std::map<std::string, std::string> named;
            named[first] = children[first].RunToItsEnd();
            named[second] = children[second].RunToItsEnd();
            for (const auto& [name, bytes] : files)
            {
                EXPECT_EQ(children[name].Wait(), 0) << name;
                ASSERT_TRUE(FileExists(named[name])) << name << "'s log names " << named[name];
                EXPECT_EQ(TempDir::Read(named[name]), bytes)
                    << name << "'s damaged backup is in the file its log names, " << named[name];
                EXPECT_EQ(TempDir::Read(m_Dir.Path() + name), bytes) << "the file itself is left as it was";
            }
            EXPECT_NE(named["Map_A"], named["Map_B"]);
            EXPECT_EQ(CopyPaths("CRCError").size(), 2u) << "one copy each, nothing else";
        }
        EXPECT_TRUE(sameName) << "the two never took their names in the same second";
    }
}

// A copy whose file has taken its name, but whose folder cannot be flushed
// after, is not a name another writer took: it is not written again under
// the next names (each flush failing the same way), and the log names where
// its bytes are. The folder is one that takes files but cannot be read (so
// not opened to be flushed), by a process that is not root.
TEST_F(Restore, ACopyWhoseFolderCannotBeFlushedIsNotWrittenAgain)
{
    const std::string cut = Deflate(Backup(0xFFC4, {Entry(31200, 3000)}));
    const std::string file = cut.substr(0, cut.size() - 7);
    m_Dir.Write("Map_1", file);
    const std::string folder = m_Dir.Path() + "CRCError";
    ASSERT_TRUE(MakeDirs(folder + "/"));
    const uid_t nobody = 65534;
    if (geteuid() == 0)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Dir.Path()))
        {
            ASSERT_EQ(lchown(entry.path().c_str(), nobody, nobody), 0);
        }
    }
    ASSERT_EQ(chown(m_Dir.Path().c_str(), geteuid() == 0 ? nobody : geteuid(), geteuid() == 0 ? nobody : getegid()), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0300), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    CopyingChild child;
    child.Pid = fork();
    ASSERT_GE(child.Pid, 0);
    if (child.Pid == 0)
    {
        close(report[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
                               setresuid(nobody, nobody, nobody) != 0))
            _exit(77);
        struct Lines
        {
            int Report;
            static void OnLine(void* obj, int32_t severity, const char* text)
            {
                if (severity != lsError)
                    return;
                const std::string out = std::string(text ? text : "") + "\n";
                if (write(static_cast<Lines*>(obj)->Report, out.data(), out.size()) < 0)
                    _exit(3);
            }
        } lines{report[1]};
        GetLog()->AddListener(&Lines::OnLine, &lines);
        m_Save->CheckBackups();
        _exit(0);
    }
    close(report[1]);
    child.Report = report[0];
    std::vector<std::string> errors;
    for (std::string line = child.Next(); !line.empty(); line = child.Next())
        errors.push_back(line);
    const int code = child.Wait();
    chmod(folder.c_str(), 0700);
    if (code == 77)
        GTEST_SKIP() << "this process cannot run a child as another user";
    ASSERT_EQ(code, 0);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        made.push_back(entry.path().string());
    ASSERT_EQ(made.size(), 1u) << "one copy, not one under every dated name";
    EXPECT_EQ(TempDir::Read(made[0]), file);
    const std::string says = "DataSaveControler::RestoreStreamData: " + BackupPath() +
                             " does not read as a backup and cannot be copied into " + m_Dir.Path() + "CRCError/: " +
                             made[0] + " holds the new file, but its folder could not be flushed to disk: ";
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& l) { return l.rfind(says, 0) == 0; }))
        << ::testing::PrintToString(errors);
    for (const std::string& line : errors)
        EXPECT_EQ(line.find("is taken"), std::string::npos) << line;
    // Its copy not known to be on disk, the file is set aside, not emptied.
    EXPECT_FALSE(FileExists(BackupPath()));
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path()))
        if (entry.path().filename().string().rfind("Map_1.kept-", 0) == 0)
            aside = TempDir::Read(entry.path().string()) == file;
    EXPECT_TRUE(aside) << "the backup stays, set aside";
}

// A writer killed with SIGKILL in the middle of a backup: the next start
// finds the last whole backup by its CRC and sends it.
TEST_F(Restore, TheBackupOfAKilledWriterIsRestoredWhole)
{
    TempDir io;
    const pid_t pid =
        StartChild(GetProgramDir() + "datasave_backup_probe", {BackupPath()}, io.Path() + "out", io.Path() + "err");
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 2000 && TempDir::Read(io.Path() + "out").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << TempDir::Read(io.Path() + "err");

    m_Save->RestoreStreamData();
    const std::string frame = m_Peer.ReadFrame();
    const size_t stream = 9 + 50 * 20004;
    ASSERT_EQ(frame.size(), 14 + 9 + stream);
    EXPECT_EQ(frame.substr(14, 9), CrashData(""));
    EXPECT_EQ(frame.substr(23, 2), Bytes().u16(0xFFC4).b);
    EXPECT_EQ(frame.substr(23 + 7, 2), Bytes().u16(50).b);
    EXPECT_EQ(m_Log.Count("CRC CHECK ERROR! RESTORE FAIL!"), 0);
    const std::vector<std::string> copies = Copies("Backup");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], frame.substr(23));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Inflate(BackupPath()), kEmpty);
}

// A backup of another build with players in it ends the process before the
// map serves anyone; the file stays for the build that wrote it.
TEST_F(Restore, AnOldVersionWithPlayersEndsTheProcess)
{
    // Forked at the death statement, so that what the test made is this
    // process's to remove.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string old = Backup(100, {"a player of the old build"});
    m_Dir.Write("Map_1", Deflate(old));
    EXPECT_EXIT(m_Save->RestoreStreamData(), ::testing::ExitedWithCode(255),
                "Using an older version server to save the backup,then open the new version");
    EXPECT_EQ(Inflate(BackupPath()), old);
}
