// The loader of the game-process library: a missing file or entry ends the
// process with the "Error report" text and exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "foundation/GameProcessLib.h"
#include "posix/ProgramPath.h"

namespace
{
TEST(GameProcessLibDeathTest, MissingLibraryEndsTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadGameProcessLibFile(GetProgramDir() + "NoSuchLibrary.so"), ::testing::ExitedWithCode(1),
                "Error report: Can't find Tollgrove\\.so!!!Fail to start server!!!");
}

TEST(GameProcessLibDeathTest, EveryMissingEntryEndsTheStartNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* entries[] = {"GetGameServerProcess",     "FreeGameServerProcess",   "GetThreadManagerInterface",
                             "NewMMORPGPacketQueue",     "FreeMMORPGPacketQueue",   "NewPackageDispatcher",
                             "FreePackageDispatcher",    "PackRecorder_AddRecorder", "PackRecorder_SetEnableAll",
                             "PackRecorder_CreateForm",  "PackRecorder_ShowForm",   "PackRecorder_FreeForm"};
    for (const char* e : entries)
    {
        std::string lib = GetProgramDir() + "TollgroveWithout_" + e + ".so";
        EXPECT_EXIT(LoadGameProcessLibFile(lib), ::testing::ExitedWithCode(1),
                    std::string("Error report: Can't find ") + e + " function in Tollgrove\\.so module!!!Fail to start server!!!")
            << e;
    }
}

TEST(GameProcessLibDeathTest, TheFirstWrapperCallLoadsTheLibraryBesideTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Run in a fresh process so that nothing has loaded the library yet.
    EXPECT_EXIT(
        {
            PackRecorder_AddRecorder("GameServer", 3, false);
            std::exit(GetGameServerProcess() && GetThreadManagerInterface() ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}
} // namespace
