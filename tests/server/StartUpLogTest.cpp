// The process entry as the map manager meets it: the server binary is copied
// into a folder of its own, with or without its logging library beside it.
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace
{
// A folder holding a copy of MapServer, its game-process library and, when
// given, a Logvane.so.
struct ServerCopy
{
    // The library takes the name Logvane.so whatever its source is called; an empty path leaves it
    // out. A copy that fails throws, so no test runs with half a folder.
    explicit ServerCopy(const std::string& logLibrary)
    {
        fs::copy_file(std::string(MS_BIN_DIR) + "/MapServer", Exe());
        fs::copy_file(std::string(MS_BIN_DIR) + "/Tollgrove.so", Dir.Path() + "Tollgrove.so");
        if (!logLibrary.empty())
            fs::copy_file(logLibrary, Dir.Path() + "Logvane.so");
    }
    std::string Exe() const { return Dir.Path() + "MapServer"; }
    ChildResult Run(const std::vector<std::string>& args, const std::string& root) const
    {
        // The data root is a separate folder, so what the server writes there is told apart from
        // the program's own files.
        return RunChild(Exe(), args, {"MAPSERVER_ROOT=" + root});
    }
    TempDir Dir;
};

const std::string kRealLibrary = std::string(MS_BIN_DIR) + "/Logvane.so";
const std::string kStartMe = "Start Me By MapManager Plz! :)";

// Sets the access and modification times of an existing file back by `days`, which may be a
// fraction: 7.2 days are 622080 seconds. It returns void because ASSERT_EQ needs that.
void Age(const std::string& path, double days)
{
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - static_cast<time_t>(days * 86400);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}
} // namespace

TEST(StartUpLog, AMissingOrIncompleteLoggingLibraryEndsTheProcess)
{
    struct Case
    {
        std::string library;
        std::string report;
    };
    // Each of the two stub libraries exports just one of the two entries, so each case reaches a
    // different check after the library itself has loaded.
    const Case cases[] = {
        {"", "Can't find logvane.so!!!Fail to start server!!!"},
        {std::string(MS_TESTLIB_DIR) + "/NoGetLog/Logvane.so",
         "Can't find GetLog function in logvane module!!!Fail to start server!!!"},
        {std::string(MS_TESTLIB_DIR) + "/NoLogFree/Logvane.so",
         "Can't find Log_Free function in logvane module!!!Fail to start server!!!"},
    };
    for (const Case& c : cases)
    {
        ServerCopy server(c.library);
        TempDir root;
        // Run with no arguments too: the library's report must come there as well, instead of the
        // request for the map manager, which shows that the library is checked first.
        for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"MapA_1", "1", "0", "s"}})
        {
            ChildResult r = server.Run(args, root.Path());
            EXPECT_EQ(r.ExitCode, 1) << c.report;
            EXPECT_NE(r.Err.find("Error report"), std::string::npos) << r.Err;
            EXPECT_NE(r.Err.find(c.report), std::string::npos) << r.Err;
            EXPECT_EQ(r.Out, "") << "nothing else comes first";
        }
        // A start refused this early must not have created the log folder.
        EXPECT_FALSE(fs::exists(root.Path() + "ServerLog")) << c.report;
    }
}

TEST(StartUpLog, WithoutArgumentsTheServerAsksForTheMapManager)
{
    ServerCopy server(kRealLibrary);
    TempDir root;
    ChildResult r = server.Run({}, root.Path());
    EXPECT_EQ(r.ExitCode, 1);
    // Compared whole, so any further line on standard error fails the test.
    EXPECT_EQ(r.Err, kStartMe + "\n");
    // With no map argument to name it, the log file is MapServer.txt.
    EXPECT_NE(TempDir::Read(root.Path() + "ServerLog/MapServer.txt").find(kStartMe), std::string::npos);
    EXPECT_TRUE(fs::is_directory(root.Path() + "ServerLog"));
}

TEST(StartUpLog, OldLogsAreDeletedBeforeTheLogPathIsSet)
{
    ServerCopy server(kRealLibrary);
    TempDir root;
    struct Case
    {
        const char* name;
        double days;
        bool kept;
    };
    // The limit lies between 7.2 and 8 days, so a file just past a week stays. Age alone does not
    // delete: the .txt file is 30 days old and is kept.
    const Case cases[] = {
        {"ServerLog/old.log", 8, false},
        {"ServerLog/week.log", 7.2, true},
        {"ServerLog/other.txt", 30, true},
    };
    for (const Case& c : cases)
    {
        // The file is written first and aged after, since writing sets its modification time to
        // now.
        root.Write(c.name, "x");
        Age(root.Path() + c.name, c.days);
    }
    // Even a start that ends for want of arguments clears old logs, so no map is needed here.
    ChildResult r = server.Run({}, root.Path());
    EXPECT_EQ(r.ExitCode, 1);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(root.Path() + c.name), c.kept) << c.name;
}

TEST(StartUpLog, TheLogFileIsNamedAfterTheMapArgument)
{
    // No shared-data library beside the program: the start ends at the
    // map's initialisation, in the log file of the map argument.
    ServerCopy server(kRealLibrary);
    fs::copy_file(std::string(MS_BIN_DIR) + "/MapServerConfig.ini", server.Dir.Path() + "MapServerConfig.ini");
    struct Case
    {
        std::vector<std::string> args;
        std::string file;
    };
    // In the "ALL" mode entry 6 ("Multi") names the log, and the maps follow from entry 7; the
    // file is then ALL_Multi.txt, not one for each map.
    const Case cases[] = {
        {{"MapA_1", "12", "0", "scripts"}, "MapA_1.txt"},
        {{"ALL", "12", "0", "scripts", "", "Multi", "MapA_1", "MapB_2"}, "ALL_Multi.txt"},
    };
    for (const Case& c : cases)
    {
        // A new data root for each case, so the log read below can only come from this run.
        TempDir root;
        ChildResult r = server.Run(c.args, root.Path());
        // An exit code of -1 reaches the parent as its low eight bits, 255.
        EXPECT_EQ(r.ExitCode, 255) << r.Err;
        std::string log = TempDir::Read(root.Path() + "ServerLog/" + c.file);
        EXPECT_NE(log.find("Load Brindlemoor.so failed!"), std::string::npos) << c.file << ": " << log;
        struct stat st;
        ASSERT_EQ(stat((root.Path() + "ServerLog/" + c.file).c_str(), &st), 0);
        // The mask drops the file type bits of st_mode; what is left must let the owner alone read
        // and write the log.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}
