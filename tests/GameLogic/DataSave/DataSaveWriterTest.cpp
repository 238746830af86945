// The backup file's writer and reader: what lands on disk and with which
// mode, the temporary file, the files it refuses, a writer killed in the
// middle of a write, and the paths that must stay inside their folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "BackupFiles.h"
#include "GameLogic/Controlers/DataSaveWriter.h"
#include "foundation/ILogger.h"
#include "posix/ProgramPath.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/LogCapture.h"
#include "tests/common/Unchangeable.h"

namespace
{
DataSaveWriter& Writer()
{
    return DataSaveWriter::GetInstance();
}
} // namespace

TEST(DataSaveWriter, AWriteReplacesTheOldFileWithOneOfModeSixHundred)
{
    TempDir dir;
    LogCapture log;
    const std::string path = dir.Path() + "Map_1";
    dir.Write("Map_1", Deflate("the old backup"));
    chmod(path.c_str(), 0644);
    const std::string bytes = Bytes().u16(0xFFC4).u32(0x01020304).u8(0).u16(0);

    ASSERT_TRUE(Writer().WriteMemoryToFile(path, bytes.data(), bytes.size()));
    EXPECT_EQ(Inflate(path), bytes);
    EXPECT_EQ(FileMode(path), 0600) << "player data are the owner's alone";
    EXPECT_FALSE(FileExists(path + "_Temp"));
    EXPECT_EQ(log.Texts(lsInfo),
              (std::vector<std::string>{"Save New File " + path + "_Temp", "Rename New File " + path + "_Temp->" + path}));
}

// A temporary file that a killed writer left goes first, and a planted link
// in its place is removed, never written through.
TEST(DataSaveWriter, AStaleTemporaryFileIsDeletedFirst)
{
    TempDir dir;
    const std::string path = dir.Path() + "Map_1";
    const std::string outside = dir.Write("outside", "not to be touched");
    struct Case
    {
        const char* what;
        bool link;
    };
    for (const Case c : {Case{"a half-written file", false}, Case{"a link to another file", true}})
    {
        if (c.link)
            ASSERT_EQ(symlink(outside.c_str(), (path + "_Temp").c_str()), 0);
        else
            dir.Write("Map_1_Temp", "half");
        LogCapture log;
        ASSERT_TRUE(Writer().WriteMemoryToFile(path, "abc", 3)) << c.what;
        EXPECT_EQ(log.Count("Delete Temp File " + path + "_Temp", lsInfo), 1) << c.what;
        EXPECT_EQ(Inflate(path), "abc") << c.what;
        EXPECT_EQ(TempDir::Read(outside), "not to be touched") << c.what;
    }
}

// A "<file>_Temp" that another writer holds (its lock taken: another process
// writing the same path) is no leftover: the write waits for it, and never
// deletes it or writes into it.
TEST(DataSaveWriter, ATemporaryFileALiveWriterHoldsIsNeverTaken)
{
    TempDir dir;
    const std::string path = dir.Path() + "Map_1";
    const std::string temp = path + "_Temp";
    dir.Write("Map_1_Temp", "the other writer's bytes");
    const int held = open(temp.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    LogCapture log;
    bool written = false;
    std::thread writer([&] { written = Writer().WriteMemoryToFile(path, "abc", 3); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(TempDir::Read(temp), "the other writer's bytes") << "the live writer's file stays as it is";
    struct stat there;
    struct stat own;
    EXPECT_EQ(fstat(held, &own), 0);
    EXPECT_TRUE(stat(temp.c_str(), &there) == 0 && there.st_ino == own.st_ino) << "under its name";
    // The other writer is done: its file goes, and so does its lock.
    unlink(temp.c_str());
    close(held);
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(Inflate(path), "abc");
    EXPECT_EQ(log.Count("Delete Temp File"), 0);
    EXPECT_FALSE(FileExists(temp));
}

TEST(DataSaveWriter, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(Writer().WriteMemoryToFile(dir.Path() + "missing/Map_1", "abc", 3));
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_EQ(log.Texts(lsError)[0].rfind("WriteMemoryToFile Error! : create " + dir.Path() + "missing/Map_1_Temp", 0), 0u)
        << log.Texts(lsError)[0];

    // The old file cannot be replaced (a folder stands in its place): it
    // stays, and the new file that could not take its place goes.
    const std::string path = dir.Path() + "Map_2";
    ASSERT_TRUE(MakeDirs(path + "/"));
    dir.Write("Map_2/keep", "x");
    EXPECT_FALSE(Writer().WriteMemoryToFile(path, "abc", 3));
    EXPECT_EQ(TempDir::Read(path + "/keep"), "x");
    EXPECT_FALSE(FileExists(path + "_Temp")) << "no copy of the data is left beside it";
}

// Whether a write could replace the file, tried for real: the file keeps its
// bytes, nothing is left beside it, and a stale temporary file goes first.
TEST(DataSaveWriter, CanReplaceTriesAWriteAndKeepsTheFile)
{
    struct Case
    {
        const char* what;
        const char* file;      // the file's bytes; null: no file
        bool folderAtFile;     // a folder stands where the file should be
        bool staleTemp;        // a killed writer left "<file>_Temp"
        bool lockFile;         // the file is unchangeable (chattr +i)
        bool lockFolder;       // its folder is unchangeable
        bool ok;
        const char* why;       // how the answer's reason begins
    };
    const Case cases[] = {
        {"a file", "\x01\x02 the old backup", false, false, false, false, true, ""},
        {"a file and a stale temporary file", "the old backup", false, true, false, false, true, ""},
        {"no file yet", nullptr, false, false, false, false, true, ""},
        {"a folder in the file's place", nullptr, true, false, false, false, false, "/Map_1 is no plain file"},
        {"the folder unchangeable", "the old backup", false, false, false, true, false, "create "},
        {"the folder unchangeable, no file yet", nullptr, false, false, false, true, false, "create "},
        {"the file unchangeable", "the old backup", false, false, true, false, false, "rename to "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.Path() + "Map_1";
        if (c.file)
            dir.Write("Map_1", c.file);
        if (c.folderAtFile)
            dir.Write("Map_1/keep", "x");
        if (c.staleTemp)
            dir.Write("Map_1_Temp", "half");
        std::optional<Unchangeable> file;
        std::optional<Unchangeable> folder;
        if (c.lockFile)
            file.emplace(path);
        if (c.lockFolder)
            folder.emplace(dir.Path());
        // Only the file system's flag keeps a file from being replaced.
        if ((file && (!file->Made() || geteuid() != 0)) || (folder && !folder->Made()))
            continue;
        LogCapture log;
        std::string why;
        EXPECT_EQ(Writer().CanReplace(path, why), c.ok) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        file.reset();
        folder.reset();
        if (c.file)
        {
            EXPECT_EQ(TempDir::Read(path), c.file) << "the file holds what it held";
        }
        else
        {
            EXPECT_EQ(FileExists(path), c.folderAtFile) << "no file is made";
        }
        EXPECT_FALSE(FileExists(path + "_Temp")) << "nothing is left beside it";
        EXPECT_EQ(log.Count("Delete Temp File " + path + "_Temp", lsInfo), c.staleTemp ? 1 : 0);
        EXPECT_EQ(log.Count("", lsError), 0) << "the caller says what it means";
    }
}

// Over the file itself: a folder that takes no new file does not stop it;
// the old file's longer tail goes, its mode stays. A link in its place is not
// written through, and no file is made where there is none.
TEST(DataSaveWriter, AWriteInPlaceNeedsOnlyTheFile)
{
    TempDir dir;
    const std::string path = dir.Path() + "Map_1";
    dir.Write("Map_1", std::string(4096, 'p'));
    chmod(path.c_str(), 0640);
    dir.Write("outside", "not to be touched");
    symlink((dir.Path() + "outside").c_str(), (dir.Path() + "Link").c_str());
    const std::string empty(9, '\0');
    {
        Unchangeable folder(dir.Path());
        if (!folder.Made())
            GTEST_SKIP() << "this process can make no folder unchangeable here";
        std::string why;
        ASSERT_TRUE(Writer().WriteInPlace(path, empty.data(), empty.size(), why)) << why;
        EXPECT_FALSE(Writer().WriteInPlace(dir.Path() + "Link", empty.data(), empty.size(), why));
        EXPECT_EQ(why.rfind("open " + dir.Path() + "Link: ", 0), 0u) << why;
        EXPECT_FALSE(Writer().WriteInPlace(dir.Path() + "Map_2", empty.data(), empty.size(), why));
    }
    EXPECT_EQ(Inflate(path), empty);
    EXPECT_EQ(FileMode(path), 0640);
    EXPECT_EQ(TempDir::Read(dir.Path() + "outside"), "not to be touched");
    EXPECT_FALSE(FileExists(dir.Path() + "Map_2"));
}

TEST(DataSaveWriter, TheReaderRefusesWhatIsNoWholeStream)
{
    TempDir dir;
    const std::string whole = Deflate("a whole backup");
    struct Case
    {
        const char* what;
        const char* file; // null: no file
        std::string content;
        bool ok;
        std::string why;
    };
    const Case cases[] = {
        {"a whole stream", "good", whole, true, ""},
        {"no file", nullptr, "", false, "open "},
        {"no zlib at all", "text", "plain text", false, " is no whole zlib stream"},
        {"cut short", "short", whole.substr(0, whole.size() - 3), false, " is no whole zlib stream"},
        {"bytes after the stream", "long", whole + "xx", false, " is no whole zlib stream"},
        {"an empty file", "empty", "", false, " is no whole zlib stream"},
    };
    for (const Case& c : cases)
    {
        const std::string path = c.file ? dir.Write(c.file, c.content) : dir.Path() + "none";
        LogCapture log;
        std::string stream = "left over";
        EXPECT_EQ(Writer().LoadMemoryFile(stream, path), c.ok) << c.what;
        if (c.ok)
        {
            EXPECT_EQ(stream, "a whole backup");
            EXPECT_EQ(log.Count("", lsError), 0);
            continue;
        }
        EXPECT_EQ(stream, "") << c.what;
        ASSERT_EQ(log.Texts(lsError).size(), 1u) << c.what;
        EXPECT_EQ(log.Texts(lsError)[0].rfind("DataSaveWriter::LoadMemoryFile, ", 0), 0u) << c.what;
        EXPECT_NE(log.Texts(lsError)[0].find(c.why), std::string::npos) << c.what << ": " << log.Texts(lsError)[0];
    }
}

// The writer killed with SIGKILL at moments spread over its writes: the file
// is always a whole backup, the last one the writer finished or a newer one.
TEST(DataSaveWriter, AWriterKilledInTheMiddleLeavesTheLastWholeBackup)
{
    TempDir dir;
    const std::string path = dir.Path() + "Map_1";
    const std::string out = dir.Path() + "out";
    for (int round = 0; round < 8; ++round)
    {
        const pid_t pid = StartChild(GetProgramDir() + "datasave_backup_probe", {path}, out, dir.Path() + "err");
        ASSERT_GT(pid, 0);
        // Until the first backup of this round is finished.
        std::string said;
        for (int i = 0; i < 2000 && said.empty(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            said = TempDir::Read(out);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * round + 3));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": " << TempDir::Read(dir.Path() + "err");
        said = TempDir::Read(out);
        ASSERT_FALSE(said.empty()) << "round " << round;
        const unsigned lastDone = static_cast<unsigned>(std::stoul(said.substr(said.rfind('\n', said.size() - 2) + 1)));

        const std::string backup = Inflate(path);
        ASSERT_EQ(backup.size(), 9u + 50u * 20004u) << "round " << round;
        const uLong crc = crc32(kBackupMark, reinterpret_cast<const Bytef*>(backup.data()) + 7, backup.size() - 7);
        EXPECT_EQ(backup.substr(0, 9).substr(2, 4), Bytes().u32(static_cast<uint32_t>(crc)).b) << "round " << round;
        const BYTE* n = reinterpret_cast<const BYTE*>(backup.data()) + 13;
        const unsigned held = n[0] | n[1] << 8 | n[2] << 16 | static_cast<unsigned>(n[3]) << 24;
        EXPECT_GE(held, lastDone) << "round " << round << ": the last finished backup is never lost";
        EXPECT_LE(held, lastDone + 1) << "round " << round;
        EXPECT_EQ(FileMode(path), 0600);
    }
}

TEST(ProgramPath, NamesAndPathsFromOutsideStayInTheirFolder)
{
    struct Name
    {
        const char* name;
        bool plain;
    };
    for (const Name& n : {Name{"SampleMap_1", true}, Name{"a..b", true}, Name{"", false}, Name{".", false},
                          Name{"..", false}, Name{"../Map_1", false}, Name{"sub/Map_1", false},
                          Name{"..\\Map_1", false}})
        EXPECT_EQ(IsPlainFileName(n.name), n.plain) << n.name;
    EXPECT_FALSE(IsPlainFileName(std::string("Map\0x", 5)));

    struct Path
    {
        const char* path;
        bool inside;
    };
    for (const Path& p : {Path{"/root/a/Player_1", true}, Path{"/root/a/b/../c", false}, Path{"/root/../etc/x", false},
                          Path{"/root/..", false}, Path{"/root/", false}, Path{"/rootx/a", false},
                          Path{"/etc/passwd", false}, Path{"/root/a..b/c", true}})
        EXPECT_EQ(PathStaysInside("/root/", p.path), p.inside) << p.path;
}
