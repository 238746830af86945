// The loader of the scripts' game-data library, against real small shared
// objects that record the calls they get.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/CPySysGameData.h"
#include "foundation/LogFront.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// What a probe library reports: how often Init and Release were called, and the packs it was
// given, each followed by '|'.
struct ProbeState
{
    int Init = 0;
    int Release = 0;
    std::string Packs;
};

// Reads the calls that the library at `path` has seen; the library must be
// loaded already (RTLD_NOLOAD), which is also how a test sees that it is.
bool ReadProbe(const std::string& path, ProbeState& state)
{
    // A successful dlopen adds a reference even with RTLD_NOLOAD; the dlclose below gives back
    // just that one, so looking does not unload the library.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return false;
    using ReadFunc = void (*)(int*, int*, const char**, int*);
    auto read = reinterpret_cast<ReadFunc>(dlsym(module, "Probe_Read"));
    const char* packs = nullptr;
    int packsLen = 0;
    read(&state.Init, &state.Release, &packs, &packsLen);
    // Copied by length because packs may contain zero bytes, and before dlclose, while the library
    // is surely held.
    state.Packs.assign(packs, static_cast<size_t>(packsLen));
    dlclose(module);
    return true;
}

// The library put where the server looks for it: Script/_IpyGameData.so.
std::string PlaceLibrary(const TempDir& dir, const char* from)
{
    std::filesystem::create_directories(dir.Path() + "Script");
    const std::string to = dir.Path() + "Script/_IpyGameData.so";
    // A copy in the test's own directory is a different file to the dynamic loader, so it gets its
    // own counters even though libraries from other tests stay loaded.
    std::filesystem::copy_file(from, to);
    return to;
}

const char* const kNotExist = " not exist. Pysysdb will be not open.";
} // namespace

TEST(CPySysGameData, ABoundLibraryGetsTheCallsAndOneReleaseAndStaysLoaded)
{
    TempDir dir;
    const std::string path = PlaceLibrary(dir, PROBE_WHOLE);
    // Must exist before the loader, whose constructor is where the lines about loading are
    // written.
    LogCapture log;
    {
        CPySysGameData data(path);
        EXPECT_TRUE(data.IsLoaded());
        EXPECT_TRUE(data.HasInit() && data.HasAddFromPack() && data.HasRelease());
        // The explicit length keeps the zero byte in the middle; without it the string would end
        // after the first byte.
        const std::string pack("\x01\x00\x02zz", 5);
        data.AddFromPack(pack.data(), static_cast<int>(pack.size()));
        // An empty pack is still handed on and shows up as a '|' of its own.
        data.AddFromPack("", 0);
        data.Init();
        ProbeState state;
        ASSERT_TRUE(ReadProbe(path, state));
        EXPECT_EQ(state.Init, 1);
        EXPECT_EQ(state.Release, 0);
        // Five pack bytes and their '|', then the '|' of the empty pack: 7 bytes.
        EXPECT_EQ(state.Packs, std::string("\x01\x00\x02zz|", 6) + "|");
    }
    ProbeState after;
    ASSERT_TRUE(ReadProbe(path, after)) << "the library stays loaded after its loader is gone";
    // The test never calls Release, so this one came from the loader's destructor.
    EXPECT_EQ(after.Release, 1);
    EXPECT_EQ(after.Init, 1);
    EXPECT_EQ(log.Count(), 0u) << "a whole library loads without a line";
}

TEST(CPySysGameData, AMissingFileOrAFolderOfThatNameLeavesItUnbound)
{
    TempDir dir;
    // A directory with the library's name exists as a path but is not a file; it must be treated
    // like a missing one.
    std::filesystem::create_directories(dir.Path() + "Folder/_IpyGameData.so");
    const std::vector<std::string> paths = {dir.Path() + "Script/_IpyGameData.so",
                                            dir.Path() + "Folder/_IpyGameData.so"};
    for (const std::string& path : paths)
    {
        // A new capture for each path, so the count of one line is not mixed with the previous
        // round.
        LogCapture log;
        CPySysGameData data(path);
        EXPECT_FALSE(data.IsLoaded()) << path;
        EXPECT_FALSE(data.HasInit() || data.HasAddFromPack() || data.HasRelease()) << path;
        // Every call does nothing.
        data.Init();
        data.AddFromPack("x", 1);
        data.Release();
        EXPECT_EQ(log.Texts(lsInfo), std::vector<std::string>{path + kNotExist});
        EXPECT_EQ(log.Count(), 1u) << path;
    }
}

TEST(CPySysGameData, EachMissingEntryIsAFatalLineAndItsCallsDoNothing)
{
    TempDir dir;
    const std::string path = PlaceLibrary(dir, PROBE_INIT_ONLY_LIB);
    LogCapture log;
    {
        CPySysGameData data(path);
        EXPECT_TRUE(data.IsLoaded());
        EXPECT_TRUE(data.HasInit());
        EXPECT_FALSE(data.HasAddFromPack());
        EXPECT_FALSE(data.HasRelease());
        // One line for each absent entry, in this order. Despite their severity the constructor
        // returns, and the object stays usable through the entry it did find.
        EXPECT_EQ(log.Texts(lsFatal), (std::vector<std::string>{"Get PyData_AddFromPack fucntion address fail!",
                                                                "Get PyData_Release fucntion address fail!"}));
        data.AddFromPack("abc", 3);
        data.Init();
    }
    ProbeState state;
    ASSERT_TRUE(ReadProbe(path, state));
    EXPECT_EQ(state.Init, 1) << "the bound entry still works";
    // The pack given above was dropped, because no entry was bound to receive it.
    EXPECT_EQ(state.Packs, "");
}

namespace
{
// EXPECT_EXIT matches its pattern against the child's standard error, so this listener passes the
// log lines on to it.
void LinesToStderr(void*, int32_t, const char* text)
{
    fprintf(stderr, "%s\n", text);
}
} // namespace

TEST(CPySysGameDataDeathTest, AFileThatIsNoLibraryEndsTheProcessWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = dir.Write("Script/_IpyGameData.so", "not a shared object");
    // An exit status keeps only the low 8 bits, so -1 is seen by the parent as 255.
    EXPECT_EXIT(
        {
            GetLog()->AddListener(&LinesToStderr, nullptr);
            CPySysGameData data(path);
        },
        testing::ExitedWithCode(255), "Load DLL .*Script/_IpyGameData.so fail!");
}
