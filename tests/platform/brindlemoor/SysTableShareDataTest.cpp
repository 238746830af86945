/*
 * Checks the shared memory through which map servers share their loaded system tables. A block is
 * a head under the plain name, a lock object ending in .lock, and a table bundle ending in .data.
 * and the serial that the head holds. Other servers are played by further ShareLock and
 * SysTableShareData objects on the same name, or by forked children where a real process must hold
 * the lock or die. The tests also open the objects directly, to see what is really stored. The
 * last fixture plants objects of foreign making and expects each to be refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TableTexts.h"
#include "TempDir.h"
#include "platform/brindlemoor/core/GameData.h"
#include "platform/brindlemoor/core/SysTableShareData.h"
#include "tests/common/LogCapture.h"
#include "tests/common/SharedBlock.h"

using namespace TableTexts;

namespace
{
// A name of our own per test, removed before and after.
class SysTableShareDataTest : public ::testing::Test
{
protected:
    // The process ID keeps parallel runs apart, the counter the tests within one process. m_Name
    // is declared before m_Lock and so is ready when m_Lock is built from it.
    SysTableShareDataTest()
        : m_Name("BrindlemoorTest_" + std::to_string(getpid()) + "_" + std::to_string(++s_Counter)), m_Lock(m_Name)
    {
        SysTableShareData::Unlink(m_Name);
    }
    ~SysTableShareDataTest() override { SysTableShareData::Unlink(m_Name); }

    // The bytes of a shared object as another process sees them.
    std::string ObjectBytes(const std::string& suffix, size_t size)
    {
        int fd = shm_open(("/" + m_Name + suffix).c_str(), O_RDONLY, 0);
        if (fd < 0)
            return "";
        std::string bytes(size, '\0');
        ssize_t n = pread(fd, bytes.data(), size, 0);
        close(fd);
        // Cut to what was read, so the length of the result shows the object's size when that is
        // below the size asked for. A missing object, an empty one and a failed read all give an
        // empty string.
        bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return bytes;
    }

    bool ObjectExists(const std::string& suffix)
    {
        int fd = shm_open(("/" + m_Name + suffix).c_str(), O_RDONLY, 0);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    }

    static std::atomic<int> s_Counter;
    std::string m_Name;
    ShareLock m_Lock;
    LogCapture m_Log;
};
std::atomic<int> SysTableShareDataTest::s_Counter{0};

// Reads four bytes, lowest first: 44 33 22 11 gives 0x11223344. Going through unsigned char keeps
// a byte of 0x80 or more from being sign-extended into the higher bytes.
uint32_t At32(const std::string& b, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST_F(SysTableShareDataTest, TheHeadHasItsFieldsAtTheirBytes)
{
    SysTableShareData share(m_Name, m_Lock);
    ASSERT_TRUE(share.Attach());
    share.SetGameDataInitState(sdlLoading);
    share.SetPyShareDataInitState(sdlLoaded);
    share.GetShareHeader()->DataCheckSum = 0x11223344;
    share.GetShareHeader()->ReInitFlag = 1;

    // Read through a descriptor of its own rather than through the header struct, so the byte
    // positions themselves are checked.
    std::string head = ObjectBytes("", 128);
    ASSERT_EQ(head.size(), 128u);
    EXPECT_EQ(head.substr(0, 4), "BMSH");
    EXPECT_EQ(At32(head, 4), 1u);  // layout version
    EXPECT_EQ(At32(head, 8), 1u);  // system data: loading
    EXPECT_EQ(At32(head, 12), 2u); // script data: loaded
    // The checksum stands at byte 108, lowest byte first, and the flag at 112. The length 8 is
    // given because the literal contains zero bytes, which would otherwise end it early.
    EXPECT_EQ(head.substr(108, 8), std::string("\x44\x33\x22\x11\x01\x00\x00\x00", 8));
    EXPECT_EQ(share.GetGameDataInitState(), sdlLoading);
    EXPECT_EQ(share.GetPyShareDataInitState(), sdlLoaded);
    EXPECT_EQ(share.GetManagerWindow(), 0u);

    struct stat st;
    int fd = shm_open(("/" + m_Name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    // Only the owner may read or write the head.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SysTableShareDataTest, TheBlockLivesAsLongAsOneUserHoldsIt)
{
    auto first = std::make_unique<SysTableShareData>(m_Name, m_Lock);
    ASSERT_TRUE(first->Attach());
    // Marks the block: a user who finds this state joined the existing block, one who finds
    // sdlNone got a fresh one.
    first->SetGameDataInitState(sdlLoaded);
    {
        // A second user sees the state and does not start the block afresh.
        ShareLock otherLock(m_Name);
        SysTableShareData second(m_Name, otherLock);
        ASSERT_TRUE(second.Attach());
        EXPECT_EQ(second.GetGameDataInitState(), sdlLoaded);
    }
    EXPECT_EQ(first->GetGameDataInitState(), sdlLoaded);
    first.reset();
    // All gone: the next user finds a fresh block.
    EXPECT_EQ(ObjectBytes("", 128), "");
    SysTableShareData again(m_Name, m_Lock);
    ASSERT_TRUE(again.Attach());
    EXPECT_EQ(again.GetGameDataInitState(), sdlNone);
}

TEST_F(SysTableShareDataTest, TheLastUserTakesTheLockObjectWithTheBlock)
{
    auto first = std::make_unique<SysTableShareData>(m_Name, m_Lock);
    ASSERT_TRUE(first->Attach());
    ASSERT_TRUE(first->WriteData("abc"));
    // Noted while the head can still be read, since the serial goes with the block.
    const std::string bundle = ".data." + std::to_string(first->GetShareHeader()->DataSerial);
    {
        ShareLock otherLock(m_Name);
        SysTableShareData second(m_Name, otherLock);
        ASSERT_TRUE(second.Attach());
    }
    for (const std::string suffix : {"", ".lock"})
        EXPECT_TRUE(ObjectExists(suffix)) << "/" << m_Name << suffix << ": another user still holds the block";
    first.reset();
    for (const std::string& suffix : {std::string(), std::string(".lock"), bundle})
        EXPECT_FALSE(ObjectExists(suffix)) << "/" << m_Name << suffix << " outlives the block's last user";
}

TEST_F(SysTableShareDataTest, TheLockIsTakenOnTheObjectItsNameGivesNow)
{
    // This process opened the lock object; then the block's last user removed
    // it, holding it, and a server that came later made it again.
    m_Lock.Lock();
    m_Lock.Unlock();
    ShareLock lastUser(m_Name);
    lastUser.Lock();
    // Unlinking removes only the name. A descriptor opened earlier still refers to the old object,
    // and a lock on that one would exclude nobody who opens the name afterwards.
    ASSERT_EQ(shm_unlink(m_Lock.GetObjectName().c_str()), 0);
    lastUser.Unlock();
    ShareLock later(m_Name);
    later.Lock();
    later.Unlock();

    m_Lock.Lock();
    // Held on the object under the name: every other process waits for it.
    int fd = shm_open(m_Lock.GetObjectName().c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file description, so a second descriptor conflicts even within one
    // process. LOCK_NB makes the attempt fail at once instead of waiting.
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock was taken on the removed object";
    close(fd);
    m_Lock.Unlock();

    // Removed by the thread that holds it, it is made again by the next lock.
    m_Lock.Lock();
    m_Lock.RemoveObject();
    m_Lock.Unlock();
    EXPECT_FALSE(ObjectExists(".lock"));
    later.Lock();
    EXPECT_TRUE(ObjectExists(".lock"));
    later.Unlock();
}

TEST_F(SysTableShareDataTest, ALockObjectIsRemovedOnlyByItsHolder)
{
    m_Lock.Lock();
    m_Lock.Unlock();
    // The object exists but nobody holds it at this point. The refusal must be logged and leave
    // the object in place.
    std::thread other([&] { m_Lock.RemoveObject(); });
    other.join();
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"ShareLock: " + m_Lock.GetObjectName() + " removed by a thread that does not hold it"});
    EXPECT_TRUE(ObjectExists(".lock"));
}

TEST_F(SysTableShareDataTest, ABlockLeftByServersThatDiedIsStartedAfresh)
{
    // A head left behind, with no process holding it.
    int fd = shm_open(("/" + m_Name).c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    std::string stale(128, '\0');
    // A well-formed head by the layout checked above: signature, version 1 at byte 4, system data
    // loaded at byte 8. Only the lack of a living holder can make Attach start over.
    stale.replace(0, 4, "BMSH");
    stale[4] = 1;
    stale[8] = 2;
    ASSERT_EQ(pwrite(fd, stale.data(), stale.size(), 0), 128);
    close(fd);

    SysTableShareData share(m_Name, m_Lock);
    ASSERT_TRUE(share.Attach());
    EXPECT_EQ(share.GetGameDataInitState(), sdlNone);
}

TEST_F(SysTableShareDataTest, TheShareLockHoldsAcrossProcesses)
{
    // The child reports on toParent, 'L' once it holds the lock and 'R' just before it lets go.
    // The parent's 'G' on toChild tells it to go on.
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Made after the fork, so the child opens the lock object itself. A descriptor inherited
        // from the parent would share one flock with it, and neither would exclude the other.
        ShareLock lock(m_Name);
        lock.Lock();
        char c = 'L';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1); // hold until told
        c = 'R';
        (void)!write(toParent[1], &c, 1);
        lock.Unlock();
        // Leaves without running destructors; the fixture's would unlink the block that the parent
        // is still using.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');

    // The lock object is held: a try from here fails.
    int fd = shm_open(m_Lock.GetObjectName().c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);

    // Our lock waits for the child's release, which is written before it.
    c = 'G';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    m_Lock.Lock();
    char after = 0;
    ASSERT_EQ(read(toParent[0], &after, 1), 1);
    EXPECT_EQ(after, 'R');
    // The holding thread may lock again without waiting for itself, and each Lock needs its own
    // Unlock.
    m_Lock.Lock(); // nests
    m_Lock.Unlock();
    m_Lock.Unlock();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int f : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(f);
    // Nobody holds the lock any more, so this has to return.
    m_Lock.Wait();
}

TEST_F(SysTableShareDataTest, ReleasingALockNotHeldIsRefused)
{
    m_Lock.Unlock();
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"ShareLock: " + m_Lock.GetObjectName() + " released by a thread that does not hold it"});
    m_Lock.Lock();
    m_Log.Clear();
    // Ownership goes by thread: the lock is held, but not by this one, so its release must be
    // refused with one message.
    std::thread other([&] { m_Lock.Unlock(); });
    other.join();
    EXPECT_EQ(m_Log.Texts(lsSystemError).size(), 1u);
    m_Lock.Unlock();
}

TEST_F(SysTableShareDataTest, AMapServerWithoutTheSystemDataTakesTheSharedTables)
{
    TempDir dirA;
    TempDir dirB; // empty: server B has no table files
    dirA.Write("Item.txt", "ItemTypeID\tName\n2001\tPotion\n");
    SysTableShareData shareA(m_Name, m_Lock);
    ASSERT_TRUE(shareA.Attach());
    GameData a(dirA.Path() + "/");
    a.SetShare(&shareA);

    ShareLock lockB(m_Name);
    SysTableShareData shareB(m_Name, lockB);
    ASSERT_TRUE(shareB.Attach());
    GameData b(dirB.Path() + "/");
    b.SetShare(&shareB);
    // Ties B's share to B's tables: Refresh on the share, called further down, reaches GameData
    // through this handler.
    shareB.SetRefreshHandler([&](DWORD checksum) { b.RefreshFromShare(checksum); });

    const std::string npc = NPCTable({{{"NPCID", "1001"}, {"Name", "Guard"}}});
    const std::string bundle = Entry("NPC.txt", npc);
    // The NPC table arrives as a bundle in memory while the items come from A's directory, so the
    // shared bundle must join both sources.
    ASSERT_TRUE(a.AddSysData(reinterpret_cast<const BYTE*>(bundle.data()), static_cast<DWORD>(bundle.size())));
    // A did the loading; B sees the new state because both read the same head.
    EXPECT_EQ(shareB.GetGameDataInitState(), sdlLoaded);

    // The shared bundle holds every table A loaded, in file-name order.
    const std::string items = "ItemTypeID\tName\n2001\tPotion\n";
    const std::string head = ObjectBytes("", 128);
    // The head keeps the bundle's serial at byte 24 and its size at byte 20. Asking for 4096
    // bytes, more than the bundle has, lets the comparison catch surplus bytes too.
    const std::string shared = ObjectBytes(".data." + std::to_string(At32(head, 24)), 4096);
    EXPECT_EQ(shared, Entry("Item.txt", items) + Entry("NPC.txt", npc));
    EXPECT_EQ(At32(head, 20), shared.size());

    // B's own directory is empty, so what it finds afterwards can only have come from the shared
    // bundle.
    b.PrepareData();
    ASSERT_TRUE(b.IsSysDataLoaded());
    ASSERT_NE(b.GetNPCTable()->Find(1001), nullptr);
    EXPECT_EQ(b.GetNPCTable()->Find(1001)->GetName(), "Guard");
    EXPECT_EQ(b.GetItemTable()->Find(2001)->GetName(), "Potion");

    // A reloads the items under the share lock and marks the block; B refreshes.
    const std::string reloaded = Transfer("ItemTypeID\tName\n2001\tElixir\n2005\tBow\n");
    m_Lock.Lock();
    // Load returns the number of bytes it took, which must be the whole transfer.
    EXPECT_EQ(a.GetItemTable()->Load(reinterpret_cast<const BYTE*>(reloaded.data()),
                                     static_cast<DWORD>(reloaded.size())),
              reloaded.size());
    shareA.GetShareHeader()->DataCheckSum = 77;
    shareA.GetShareHeader()->ReInitFlag = 1;
    // Released before B locks: both locks go by the same name, and one thread plays both servers.
    m_Lock.Unlock();

    lockB.Lock();
    EXPECT_EQ(shareB.GetShareHeader()->DataCheckSum, 77u);
    shareB.Refresh(77);
    lockB.Unlock();
    EXPECT_EQ(b.GetCheckSum(), 77u);
    EXPECT_EQ(b.GetItemTable()->Find(2001)->GetName(), "Elixir");
    EXPECT_NE(b.GetItemTable()->Find(2005), nullptr);
    EXPECT_NE(b.GetNPCTable()->Find(1001), nullptr); // the other tables stay
}

TEST_F(SysTableShareDataTest, SharedTablesThatAreMissingAreRefused)
{
    SysTableShareData share(m_Name, m_Lock);
    ASSERT_TRUE(share.Attach());
    std::string back = "left over";
    // Nothing shared yet counts as success with an empty result, and old content of the string is
    // dropped. A bundle that the head names but that is not there gives false instead.
    ASSERT_TRUE(share.ReadData(back));
    EXPECT_EQ(back, "") << "nothing shared yet";
    ASSERT_TRUE(share.WriteData("abc"));
    ASSERT_TRUE(share.ReadData(back));
    EXPECT_EQ(back, "abc");
    EXPECT_EQ(share.GetShareHeader()->DataSize, 3u);
    const DWORD serial = share.GetShareHeader()->DataSerial;
    share.GetShareHeader()->DataSerial = serial + 5; // names a bundle that is not there
    EXPECT_FALSE(share.ReadData(back));
    EXPECT_EQ(back, "");
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"SysTableShareData: the shared tables in /" + m_Name + ".data." +
                                       std::to_string(serial + 5) + " are missing or cut short"});
    // Put back so that the head names the existing bundle again when the share, as the block's
    // last user, clears it away.
    share.GetShareHeader()->DataSerial = serial;
}

TEST_F(SysTableShareDataTest, AWriterThatDiesHalfWayLeavesTheBundleInForceWhole)
{
    SysTableShareData share(m_Name, m_Lock);
    ASSERT_TRUE(share.Attach());
    const std::string before = Entry("Item.txt", "ItemTypeID\tName\n2001\tPotion\n");
    ASSERT_TRUE(share.WriteData(before));
    // More than 64 KiB, far beyond the 4 KiB that the child below may write.
    const std::string after = Entry("Item.txt", "ItemTypeID\tName\n" + std::string(64 * 1024, '#') + "\n");

    // Another map server rewrites the bundle and dies half-way: the system
    // lets it write 4 KiB of the new bundle and ends it at the next byte.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ShareLock lock(m_Name);
        SysTableShareData writer(m_Name, lock);
        // The exit codes tell the failures apart: 2 for a failed Attach, 3 for a write that the
        // child survived. The test wants neither, but death by signal.
        if (!writer.Attach())
            _exit(2);
        // SIGXFSZ dumps core by default; a core limit of 0 prevents the file.
        const rlimit noCore{0, 0};
        const rlimit fileSize{4096, 4096};
        setrlimit(RLIMIT_CORE, &noCore);
        // Set only after Attach, so that the limit strikes the bundle write and not the making of
        // the head.
        setrlimit(RLIMIT_FSIZE, &fileSize);
        writer.WriteData(after);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer died writing, status " << status;

    std::string back;
    EXPECT_TRUE(share.ReadData(back));
    // The unfinished bundle must not show: readers still get the old one, and without any message.
    EXPECT_EQ(back, before) << "the bundle in force, whole";
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());

    // The next writer is not hindered by what the dead one left.
    const DWORD serial = share.GetShareHeader()->DataSerial;
    ASSERT_TRUE(share.WriteData(after));
    ASSERT_TRUE(share.ReadData(back));
    EXPECT_EQ(back, after);
    EXPECT_EQ(share.GetShareHeader()->DataSize, after.size());
    // The serial was taken before the rewrite and so names the replaced bundle. An empty result
    // means that its object no longer exists or holds nothing.
    EXPECT_EQ(ObjectBytes(".data." + std::to_string(serial), 16), "") << "the bundle replaced is gone";
}

// An object that another account made first under one of the block's names,
// or that others may open, is refused: its head could declare tables loaded,
// its bundle plant tables, its lock be held so that every reload waits.
class ForeignShareObjectTest : public SysTableShareDataTest, public ::testing::WithParamInterface<ForeignMaking>
{
protected:
    // Plants "/<name><suffix>" holding bytes; "" when made, else why it
    // cannot be made here.
    std::string Plant(const std::string& suffix, const std::string& bytes)
    {
        const std::string reason = PlantObject(m_Name + suffix, bytes, GetParam());
        // Only objects really made are noted, so TearDown removes nothing that this test did not
        // plant.
        if (reason.empty())
            m_Planted.push_back(m_Name + suffix);
        return reason;
    }
    void TearDown() override
    {
        for (const std::string& name : m_Planted)
            RemoveBlock(name);
    }

    std::vector<std::string> m_Planted;
};

TEST_P(ForeignShareObjectTest, TheHeadIsRefused)
{
    // A head that is valid in itself: signature, version 1 and a loaded state. The refusal must
    // therefore come from how the object was made, not from its content.
    std::string head(128, '\0');
    head.replace(0, 4, "BMSH");
    head[4] = 1;
    head[8] = sdlLoaded;
    if (const std::string reason = Plant("", head); !reason.empty())
        GTEST_SKIP() << reason;
    SysTableShareData share(m_Name, m_Lock);
    EXPECT_FALSE(share.Attach());
    // After a refused Attach there is no header, yet the state can still be asked for and reads as
    // none.
    EXPECT_EQ(share.GetShareHeader(), nullptr);
    EXPECT_EQ(share.GetGameDataInitState(), sdlNone) << "its load state is not believed";
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"SysTableShareData: /" + m_Name + " is refused: it is " +
                                       RefusalReason(GetParam())});
    // A refused head is neither cleared nor started afresh.
    EXPECT_EQ(ObjectBytes("", 128), head) << "left as it was";
}

TEST_P(ForeignShareObjectTest, TheLockIsRefusedAndCannotBeHeldAgainstUs)
{
    if (const std::string reason = Plant(".lock", ""); !reason.empty())
        GTEST_SKIP() << reason;
    // The planter holds its lock.
    int planter = shm_open(m_Lock.GetObjectName().c_str(), O_RDONLY, 0);
    ASSERT_GE(planter, 0);
    ASSERT_EQ(flock(planter, LOCK_EX), 0);
    // Runs in its own thread so that a lock that hangs can be noticed. Lock and Unlock stay
    // together in it because only the holding thread may release.
    auto locked = std::async(std::launch::async, [&] {
        m_Lock.Lock();
        m_Lock.Unlock();
    });
    const bool done = locked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Must come before the wait: closing the descriptor drops the planter's flock, without which a
    // blocked Lock would never return and the test would hang instead of failing.
    close(planter); // lets a lock that waits go on
    locked.wait();
    EXPECT_TRUE(done) << "the lock waited on another account's lock object";
    // Exactly one message for the pair: Lock reports the refusal, and the Unlock after it adds no
    // complaint.
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"ShareLock: the lock object " + m_Lock.GetObjectName() + " is refused: it is " +
                                       RefusalReason(GetParam())});
}

TEST_P(ForeignShareObjectTest, ARefusedLockObjectIsLeftWhereItIs)
{
    if (const std::string reason = Plant(".lock", ""); !reason.empty())
        GTEST_SKIP() << reason;
    m_Lock.Lock();
    // The thread has been through Lock, yet the object under the name was refused, so removal must
    // not touch it.
    m_Lock.RemoveObject();
    m_Lock.Unlock();
    EXPECT_TRUE(ObjectExists(".lock")) << "another account's lock object was removed";
}

TEST_P(ForeignShareObjectTest, TheBundleIsRefused)
{
    SysTableShareData share(m_Name, m_Lock);
    ASSERT_TRUE(share.Attach());
    ASSERT_TRUE(share.WriteData(Entry("Item.txt", "ItemTypeID\tName\n2001\tPotion\n")));
    // The bundle in force is swapped for one of another account's making.
    const std::string suffix = ".data." + std::to_string(share.GetShareHeader()->DataSerial);
    // The name has to be free before another object can be planted under it. The head stays as it
    // is and so leads to the planted bundle.
    RemoveBlock(m_Name + suffix);
    // Well-formed tables, so bad content cannot be the reason for the refusal.
    const std::string planted = Entry("Item.txt", "ItemTypeID\tName\n2001\tExcalibur\n");
    if (const std::string reason = Plant(suffix, planted); !reason.empty())
        GTEST_SKIP() << reason;
    std::string back;
    EXPECT_FALSE(share.ReadData(back));
    // Nothing of the planted bundle may reach the caller.
    EXPECT_EQ(back, "");
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"SysTableShareData: /" + m_Name + suffix + " is refused: it is " +
                                       RefusalReason(GetParam())});
}

// Runs every test of the fixture once per foreign making. The what text becomes part of the test's
// name, so it has to be unique among the makings.
INSTANTIATE_TEST_SUITE_P(SysTableShareData, ForeignShareObjectTest, ::testing::ValuesIn(ForeignMakings()),
                         [](const ::testing::TestParamInfo<ForeignMaking>& info) { return info.param.what; });

TEST(SysTableShareDataName, FollowsTheUserAndTheDataRoot)
{
    std::string name = SysTableShareData::DefaultName();
    // rfind with position 0 looks only at the start, which makes this a test for the prefix.
    EXPECT_EQ(name.rfind("Brindlemoor_" + std::to_string(getuid()) + "_", 0), 0u);
    const char* old = std::getenv("MAPSERVER_ROOT");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("MAPSERVER_ROOT", "/some/other/root", 1);
    std::string other = SysTableShareData::DefaultName();
    // An unset variable is removed again rather than set to an empty string, so later tests find
    // the environment as it was.
    if (old)
        setenv("MAPSERVER_ROOT", saved.c_str(), 1);
    else
        unsetenv("MAPSERVER_ROOT");
    EXPECT_NE(name, other);
    // With the variable restored the first name comes back, so the name is derived from the
    // current environment and not kept from an earlier call.
    EXPECT_EQ(SysTableShareData::DefaultName(), name);
    EXPECT_EQ(other, SysTableShareData::NameFor("/some/other/root/"));
    // The hash of "/srv/maps/run/", root given with or without its closing slash.
    for (const char* root : {"/srv/maps/run", "/srv/maps/run/"})
        EXPECT_EQ(SysTableShareData::NameFor(root), "Brindlemoor_" + std::to_string(getuid()) + "_ba79666af56c0e60");
}
} // namespace
