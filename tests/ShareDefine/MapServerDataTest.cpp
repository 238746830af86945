// The block shared with the map manager: its layout against bytes written
// here, who zeroes it, who keeps it, and what a block that cannot be made
// leaves behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits.h>
#include <memory>
#include <string>
#include <vector>

#include "ShareDefine/CSharedMem.h"
#include "ShareDefine/MapServerData.h"
#include "tests/common/LogCapture.h"
#include "tests/common/SharedBlock.h"

namespace
{
// The end of the last field, with no gap between the fields: 2179 + 17 = 2196.
constexpr uint32_t kBlockSize = 2196;

// One row per integer serves both directions of the layout test, because the accessor returns a
// reference that can be read or assigned.
struct IntField
{
    const char* name;
    // Counted in bytes from the start of the block and written out by hand, so a field that moves
    // in the struct no longer matches it.
    size_t offset;
    std::function<int32_t&(tagMapServerData&)> field;
};

// Every 32-bit integer of the block, at the offset the map manager reads it.
const std::vector<IntField>& IntFields()
{
    // Built on the first call and kept, so the returned reference stays valid. The offsets jump
    // from 60 to 68 because the four bytes at 64 hold a float, and from 76 to 2128 because two
    // texts of 1024 bytes lie between; the test checks those by hand.
    static const std::vector<IntField> fields = {
        {"live objects", 0, [](tagMapServerData& d) -> int32_t& { return d.LiveObjCount; }},
        {"online players", 4, [](tagMapServerData& d) -> int32_t& { return d.OnlinePlayerCount; }},
        {"player capacity", 8, [](tagMapServerData& d) -> int32_t& { return d.MaxPlayerCount; }},
        {"frames per second", 12, [](tagMapServerData& d) -> int32_t& { return d.FPS; }},
        {"items in use", 16, [](tagMapServerData& d) -> int32_t& { return d.UsedItemCount; }},
        {"items pooled", 20, [](tagMapServerData& d) -> int32_t& { return d.PooledItemCount; }},
        {"server state", 24, [](tagMapServerData& d) -> int32_t& { return d.ServerState; }},
        {"alive", 28, [](tagMapServerData& d) -> int32_t& { return d.Alive; }},
        {"reserved 32", 32, [](tagMapServerData& d) -> int32_t& { return d.Reserved32; }},
        {"console window", 36, [](tagMapServerData& d) -> int32_t& { return d.ConsoleHandle; }},
        {"process ID", 40, [](tagMapServerData& d) -> int32_t& { return d.ProcessID; }},
        {"cached XML", 44, [](tagMapServerData& d) -> int32_t& { return d.CatchXMLCount; }},
        {"receive queue", 48, [](tagMapServerData& d) -> int32_t& { return d.RecvPacketCount; }},
        {"copies in use", 52, [](tagMapServerData& d) -> int32_t& { return d.UsedMapCopyCount; }},
        {"players held", 56, [](tagMapServerData& d) -> int32_t& { return d.HeldPlayerCount; }},
        {"item records", 60, [](tagMapServerData& d) -> int32_t& { return d.ItemRecordCount; }},
        {"stop request", 68, [](tagMapServerData& d) -> int32_t& { return d.StopRequest; }},
        {"quest-reload option", 72, [](tagMapServerData& d) -> int32_t& { return d.QuestReloadOption; }},
        {"reserved 76", 76, [](tagMapServerData& d) -> int32_t& { return d.Reserved76; }},
        {"error reset request", 2128, [](tagMapServerData& d) -> int32_t& { return d.ErrorResetRequest; }},
    };
    return fields;
}

std::string Text(const char* field, size_t size)
{
    // Stops at the first zero or at `size`, so a field filled to its last byte is not read past
    // its end. A size shorter than the field checks just its first bytes.
    return std::string(field, strnlen(field, size));
}

// The debugger lines written while `run` runs.
std::string DebuggerOutput(const std::function<void()>& run)
{
    // What `run` writes to stderr is held back until it is fetched below, so nothing else may
    // capture stderr inside `run`.
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}
} // namespace

TEST(MapServerData, TheLayoutIsTheOneTheMapManagerWrites)
{
    const std::string map = UniqueBlockName("LayoutMap");
    // Has to exist before the view is opened: the view then finds the block and keeps these bytes
    // instead of starting from zeros.
    ForeignBlock manager(MapServerData::BlockName(map, 1001), kBlockSize);
    const auto& fields = IntFields();
    // Each field gets a number of its own, so two swapped fields show up. The stop request, at
    // index 16, holds 0xA0B00010.
    for (size_t i = 0; i < fields.size(); ++i)
        manager.PutLE32(fields[i].offset, 0xA0B00000u + static_cast<uint32_t>(i));
    manager.PutLE32(64, 0x3FC00000u); // 1.5f
    manager.PutText(80, "GMCmd");
    // 80 + 1023: the last byte of the command, directly before the script error at 1104.
    manager.Bytes()[1103] = 'Z';
    manager.PutText(1104, "Traceback");
    // 1104 + 1023: the last byte of the script error, directly before the integer at 2128.
    manager.Bytes()[2127] = 'E';
    // The seven flags take the values 1 to 7 at offsets 2132 to 2138, which puts the first status
    // text at the odd offset 2139.
    for (uint8_t f = 0; f < 7; ++f)
        manager.Bytes()[2132 + f] = static_cast<uint8_t>(f + 1);
    manager.PutText(2139, "status one");
    manager.PutText(2159, "status two");
    // Sixteen characters fill 2179 to 2194 and leave one byte of the block.
    manager.PutText(2179, "2024-05-06T07:08");
    // Sits where a closing zero would be, so the time is read back below with a length of 16.
    manager.Bytes()[2195] = '~';

    MapServerData view(map, 1001);
    tagMapServerData* d = view.GetData();
    ASSERT_NE(d, nullptr);
    // The values have their top bit set and are negative as int32_t; the cast makes them
    // comparable with the unsigned pattern.
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>(fields[i].field(*d)), 0xA0B00000u + i) << fields[i].name;
    EXPECT_EQ(d->BackupCost, 1.5f);
    EXPECT_EQ(Text(d->AdminCmd, 5), "GMCmd");
    EXPECT_EQ(d->AdminCmd[1023], 'Z') << "the command's last byte";
    EXPECT_EQ(Text(d->LastScriptError, 9), "Traceback");
    EXPECT_EQ(d->LastScriptError[1023], 'E') << "the script error's last byte";
    for (size_t f = 0; f < 7; ++f)
        EXPECT_EQ(d->LogStatusFlags[f], f + 1) << "flag " << f;
    EXPECT_EQ(Text(d->LogStatusText1, 20), "status one");
    EXPECT_EQ(Text(d->LogStatusText2, 20), "status two");
    EXPECT_EQ(Text(d->LastScriptErrorTime, 16), "2024-05-06T07:08");
    EXPECT_EQ(d->LastScriptErrorTime[16], '~') << "the block's last byte";

    // And the other way: what the server writes lands where the manager reads.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].field(*d) = static_cast<int32_t>(0x01020300u + i);
    // As a 32-bit float, -2.0 is the sign bit plus the exponent for 2, which gives the 0xC0000000
    // expected at offset 64.
    d->BackupCost = -2.0f;
    // Flag 6 is the last one: 2132 + 6 = 2138.
    d->LogStatusFlags[6] = 0x77;
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(manager.GetLE32(fields[i].offset), 0x01020300u + i) << fields[i].name;
    EXPECT_EQ(manager.GetLE32(64), 0xC0000000u);
    EXPECT_EQ(manager.Bytes()[2138], 0x77);
}

TEST(CSharedMem, ANewBlockIsZeroedPrivateAndGoesWithItsCreator)
{
    // A name no other block has, since the test needs to be the one that creates it.
    const std::string name = UniqueBlockName("NewBlock");
    {
        bool existed = false;
        CSharedMem mem(name, kBlockSize, existed);
        EXPECT_FALSE(existed);
        ASSERT_TRUE(mem.IsReady());
        ASSERT_NE(mem.GetData(), nullptr);
        const auto* bytes = static_cast<const uint8_t*>(mem.GetData());
        // Compares all 2196 bytes at once, so a single byte left unzeroed fails.
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kBlockSize), std::vector<uint8_t>(kBlockSize, 0));
        mode_t mode = 0;
        off_t size = 0;
        ASSERT_TRUE(BlockStat(name, mode, size));
        // Read and write for the owner and nothing for group or others.
        EXPECT_EQ(mode, 0600u);
        EXPECT_EQ(size, static_cast<off_t>(kBlockSize));
    }
    EXPECT_FALSE(BlockExists(name)) << "the creator takes the name away";
    // The check above goes on after a failure, so this clears a name that was left behind.
    RemoveBlock(name);
}

TEST(CSharedMem, AnExistingBlockKeepsWhatItsWriterPutThere)
{
    const std::string name = UniqueBlockName("OldBlock");
    ForeignBlock manager(name, kBlockSize);
    // No byte is zero, so an opener that cleared even part of the block would be noticed.
    std::memset(manager.Bytes(), 0xAB, kBlockSize);
    {
        bool existed = false;
        CSharedMem mem(name, kBlockSize, existed);
        EXPECT_TRUE(existed);
        ASSERT_TRUE(mem.IsReady());
        const auto* bytes = static_cast<const uint8_t*>(mem.GetData());
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kBlockSize), std::vector<uint8_t>(kBlockSize, 0xAB));
        // The same memory, both ways.
        static_cast<uint8_t*>(mem.GetData())[100] = 1;
        // Another offset than the write before it, so each direction is proved by its own byte.
        manager.Bytes()[200] = 2;
        EXPECT_EQ(manager.Bytes()[100], 1);
        EXPECT_EQ(bytes[200], 2);
    }
    // Checked after the inner scope has ended, when the destructor of the second opener has
    // already run.
    EXPECT_TRUE(BlockExists(name)) << "a block that was found is left to its creator";
    EXPECT_EQ(manager.Bytes()[0], 0xAB);
}

TEST(CSharedMem, AViewOutlivesTheCreatorsName)
{
    const std::string name = UniqueBlockName("Shared");
    bool createdExisted = false;
    // Held by pointer so that the creator can be destroyed while the other view is still in scope.
    auto creator = std::make_unique<CSharedMem>(name, kBlockSize, createdExisted);
    bool existed = false;
    CSharedMem other(name, kBlockSize, existed);
    EXPECT_FALSE(createdExisted);
    EXPECT_TRUE(existed);
    ASSERT_TRUE(other.IsReady());
    static_cast<uint8_t*>(creator->GetData())[7] = 9;
    // Removing the name of a POSIX shared memory block does not free the memory while a mapping of
    // it remains.
    creator.reset();
    EXPECT_FALSE(BlockExists(name));
    EXPECT_EQ(static_cast<uint8_t*>(other.GetData())[7], 9) << "the mapping stays valid";
    // A write to the very last byte shows that the whole view is still mapped and writable.
    static_cast<uint8_t*>(other.GetData())[kBlockSize - 1] = 1;
}

TEST(CSharedMem, ABlockThatCannotBeMadeLeavesNoViewAndADebuggerLine)
{
    // One character more than a file name may have, so the system refuses the name itself.
    const std::string longName(NAME_MAX + 1, 'n');
    const std::string smallName = UniqueBlockName("Small");
    // 100 bytes against the 2196 asked for: opening succeeds and the failure comes at the mapping
    // step.
    ForeignBlock small(smallName, 100);
    struct Case
    {
        const char* what;
        std::string name;
        bool existed;       // the flag afterwards (it starts true to see it cleared)
        std::string line;
    };
    // The first two cases fail before a block is opened, so the flag is cleared. The third finds a
    // block, so the flag stays true, and its line names the other step and carries no errorInfo.
    const Case cases[] = {
        {"a slash inside the name", "bad/name", false,
         "CSharedMem::CSharedMem CreateFileMapping fail,name=bad/name,errorno=" + std::to_string(EINVAL) +
             " errorInfo=" + std::strerror(EINVAL) + "\n"},
        {"a name too long", longName, false,
         "CSharedMem::CSharedMem CreateFileMapping fail,name=" + longName + ",errorno=" + std::to_string(ENAMETOOLONG) +
             " errorInfo=" + std::strerror(ENAMETOOLONG) + "\n"},
        {"an existing block smaller than the view", smallName, true,
         "CSharedMem::CSharedMem MapViewOfFile fail,name=" + smallName + ",errorno=" + std::to_string(EINVAL) + "\n"},
    };
    for (const Case& c : cases)
    {
        bool existed = true;
        std::unique_ptr<CSharedMem> mem;
        // The pointer lives outside the lambda, so the object can still be asked after the capture
        // has ended.
        const std::string out = DebuggerOutput([&] { mem = std::make_unique<CSharedMem>(c.name, kBlockSize, existed); });
        EXPECT_EQ(out, c.line) << c.what;
        EXPECT_EQ(existed, c.existed) << c.what;
        EXPECT_FALSE(mem->IsReady()) << c.what;
        EXPECT_EQ(mem->GetData(), nullptr) << c.what;
        // Destruction has to work without a view too. In the third case it must also leave the
        // name alone, which is checked after the loop.
        mem.reset();
    }
    EXPECT_TRUE(BlockExists(smallName)) << "a block that was found is not removed, even when unusable";
}

// The map manager may cut the block while the server has it mapped: a touch
// past the new end would end the server (SIGBUS). The cut block is reported
// once and no longer written, whether it is cut to nothing or by one byte, and
// stays given up when it grows back.
TEST(CSharedMem, ABlockCutUnderItsViewIsReportedOnceAndNoLongerWritten)
{
    // 2196 bytes fit in one memory page, so only the cut to 0 would make a touch fault. After a
    // cut to 100 or 2195 the page stays mapped, and only comparing the sizes can reveal it.
    for (const size_t cutTo : {size_t(0), size_t(100), size_t(kBlockSize - 1)})
    {
        // A new capture in each round, so the lines counted at the end belong to this cut alone.
        LogCapture log;
        const std::string name = UniqueBlockName("Cut");
        // Created first, so the view is not the creator and does not take the name away.
        ForeignBlock manager(name, kBlockSize);
        bool existed = false;
        CSharedMem mem(name, kBlockSize, existed);
        ASSERT_TRUE(mem.IsReady());
        auto* before = static_cast<uint8_t*>(mem.GetData());
        ASSERT_NE(before, nullptr);
        before[kBlockSize - 1] = 1;

        manager.Truncate(cutTo);
        // Nothing touches the memory between the cut and this call, so GetData has to notice the
        // cut without a fault.
        EXPECT_EQ(mem.GetData(), nullptr) << cutTo;
        EXPECT_FALSE(mem.IsReady()) << cutTo;
        // A pointer taken before the cut no longer reaches the block, and
        // writing through it does not fault.
        before[0] = 2;
        before[kBlockSize - 1] = 3;
        // Growing a block fills the new part with zeros. Byte 0 was never set in the block, so
        // anything but 0 there would have come through the old pointer.
        manager.Truncate(kBlockSize);
        EXPECT_EQ(mem.GetData(), nullptr) << cutTo << ": a block that grows back stays given up";
        EXPECT_EQ(manager.Bytes()[0], 0) << cutTo << ": nothing written into the block after the cut";
        // The whole list is compared, so the repeated calls above must not add a second line. For
        // the middle round it reads "(100 of 2196 bytes)".
        EXPECT_EQ(log.Texts(lsError),
                  std::vector<std::string>{"CSharedMem: the block /" + name + " is no longer whole (" +
                                           std::to_string(cutTo) + " of 2196 bytes): it is no longer written"})
            << cutTo;
    }
}

TEST(MapServerData, TheBlockIsNamedAfterTheMapAndItsRealID)
{
    EXPECT_EQ(MapServerData::BlockName("Town", 1001), "Town_1001_Config");
    const std::string map = UniqueBlockName("Town");
    // Spelled out instead of taken from BlockName, so the name the view really opens is checked
    // against the literal form.
    const std::string block = map + "_1001_Config";
    {
        MapServerData view(map, 1001);
        EXPECT_EQ(view.GetMapName(), map);
        EXPECT_EQ(view.GetRealMapID(), 1001);
        EXPECT_EQ(view.GetBaseName(), map + "_1001");
        ASSERT_NE(view.GetData(), nullptr);
        mode_t mode = 0;
        off_t size = 0;
        ASSERT_TRUE(BlockStat(block, mode, size));
        EXPECT_EQ(size, static_cast<off_t>(kBlockSize));
    }
    EXPECT_FALSE(BlockExists(block));
    RemoveBlock(block);
}

TEST(MapServerData, AMapWhoseBlockCannotBeMadeHasNoData)
{
    LogCapture log;
    std::unique_ptr<MapServerData> view;
    const std::string out = DebuggerOutput([&] { view = std::make_unique<MapServerData>("bad/map", 7); });
    // rfind with position 0 tests only the start of the text, which leaves the error number and
    // its wording open.
    EXPECT_EQ(out.rfind("CSharedMem::CSharedMem CreateFileMapping fail,name=bad/map_7_Config,errorno=", 0), 0u) << out;
    EXPECT_EQ(view->GetData(), nullptr);
    EXPECT_EQ(view->GetData(), nullptr) << "asking again is just as safe";
    EXPECT_EQ(log.Count("assert fail"), 0) << "the holder exists; only its mapping failed";
}

// A block that another account made first (or that others may open) could
// carry that account's stop request or admin command: it is refused.
class ForeignBlockTest : public ::testing::TestWithParam<ForeignMaking>
{
protected:
    // Plants the block with a stop request and an admin command in it.
    void Plant(const std::string& name)
    {
        // As long as a real block, so its size gives no reason to refuse it.
        std::string bytes(kBlockSize, '\0');
        bytes[68] = 1;                      // stop request
        // Replaces four bytes by four, so the length stays 2196.
        bytes.replace(80, 4, "quit");       // admin command
        const std::string reason = PlantObject(name, bytes, GetParam());
        // The skip leaves only this helper, so every test that calls Plant has to ask IsSkipped()
        // before it goes on.
        if (!reason.empty())
            GTEST_SKIP() << reason;
        // Set only once the block is there, so TearDown does not look for a block that was never
        // planted.
        m_Planted = name;
    }
    // Runs after the test body, when the view is already destroyed, so the check covers its
    // destructor as well.
    void TearDown() override
    {
        if (!m_Planted.empty())
        {
            EXPECT_TRUE(BlockExists(m_Planted)) << "another account's block is left where it was";
            RemoveBlock(m_Planted);
        }
    }

    // Empty as long as nothing has been planted.
    std::string m_Planted;
    LogCapture m_Log;
};

TEST_P(ForeignBlockTest, TheSharedBlockIsRefused)
{
    const std::string name = UniqueBlockName("Foreign");
    Plant(name);
    if (IsSkipped())
        return;
    // Starts true to see it cleared: a refused block counts as not found, unlike one that is
    // merely too small.
    bool existed = true;
    CSharedMem mem(name, kBlockSize, existed);
    EXPECT_FALSE(mem.IsReady());
    EXPECT_EQ(mem.GetData(), nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"CSharedMem: the block /" + name + " is refused: it is " +
                                       RefusalReason(GetParam())});
}

TEST_P(ForeignBlockTest, TheMapManagersBlockIsRefused)
{
    const std::string map = UniqueBlockName("ForeignMap");
    // Planted under the name that the view below builds from the same map and ID.
    Plant(MapServerData::BlockName(map, 1001));
    if (IsSkipped())
        return;
    MapServerData view(map, 1001);
    EXPECT_EQ(view.GetData(), nullptr) << "its stop request never reaches the server";
    EXPECT_EQ(m_Log.Count("is refused: it is " + RefusalReason(GetParam()), lsSystemError), 1);
}

// Runs both tests once for each way of making the block. The `what` text becomes part of the test
// name, so it has to be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MapServerData, ForeignBlockTest, ::testing::ValuesIn(ForeignMakings()),
                         [](const ::testing::TestParamInfo<ForeignMaking>& info) { return info.param.what; });
