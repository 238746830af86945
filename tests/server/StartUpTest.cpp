// The start of the map server as the map manager sees it: the exit code and
// the message of every start it refuses, and a run from the connection to
// the GameServer through console commands to the stop request.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>

#include "GameServerListener.h"
#include "ServerFolder.h"
#include "tests/common/SharedBlock.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kEndedStart = 255; // exit code -1
} // namespace

TEST(StartUp, TheCrashReporterSwitchAnswersBeforeAnythingElse)
{
    ServerFolder server;
    for (const char* spelling : {"-CheckEurekaActive", "-checkeurekaactive", "-CHECKEUREKAACTIVE"})
    {
        ChildResult r = server.Run({spelling});
        EXPECT_EQ(r.ExitCode, 0) << spelling;
        EXPECT_EQ(r.Out, "") << spelling;
        EXPECT_EQ(r.Err, "") << spelling;
    }
    EXPECT_FALSE(fs::exists(server.Root.Path() + "ServerLog")) << "no log line written";
}

TEST(StartUp, RefusedStartsEndWithTheirMessageAndExitCode)
{
    struct Case
    {
        const char* why;
        std::function<void(ServerFolder&)> prepare;
        std::vector<std::string> args; // empty: the folder's usual command line
        int exitCode;
        std::string err;     // on standard error
        std::string logLine; // in the map's log
    };
    const Case cases[] = {
        {"four entries", nullptr, {"A_1", "1", "0"}, 1, "Start Me By MapManager Plz! :)", ""},
        {"no map after ALL", nullptr, {"ALL", "1", "0", "s"}, 1, "StartServerMultiMap Error! :)", ""},
        {"the shared-data library is missing", [](ServerFolder& f) { fs::remove(f.Dir.Path() + "Brindlemoor.so"); },
         {}, kEndedStart, "", "Load Brindlemoor.so failed!"},
        {"the settings table is missing", [](ServerFolder& f) { fs::remove(f.Dir.Path() + "MapServerSetting.txt"); },
         {}, kEndedStart, "", "MapServerSetting.txt"},
        {"the settings table has no row for the map", [](ServerFolder& f) { f.WriteSettings("Other_2", 1, {}); }, {},
         kEndedStart, "", "can not find config name = "},
        {"the backup folder cannot be made",
         [](ServerFolder& f) { f.Root.Write("ServerRealTimeBackup", "a file where the folder goes"); }, {},
         kEndedStart, "", "ServerRealTimeBackup/MapServer/ failed!"},
        {"the event shell is on but does not start",
         [](ServerFolder& f) {
             fs::remove(f.Dir.Path() + "Quillbridge.so");
             f.WriteSettings(f.MapArg, 1, {{"EventShellEnable", "1"}});
         },
         {}, kEndedStart, "", "Use EventShell ,but Init failed！"},
    };
    for (const Case& c : cases)
    {
        ServerFolder server;
        if (c.prepare)
            c.prepare(server);
        ChildResult r = server.Run(c.args.empty() ? server.Args() : c.args);
        EXPECT_EQ(r.ExitCode, c.exitCode) << c.why << "\n" << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.why << ": " << r.Err;
        if (!c.logLine.empty())
        {
            const std::string log = server.Log(server.MapArg);
            EXPECT_NE(log.find(c.logLine), std::string::npos) << c.why << ": " << log;
            EXPECT_EQ(log.find("Connecting router"), std::string::npos) << c.why;
        }
    }
}

// A map that the map list lacks: with a settings row it is initialised and
// refused at the start (exit 1); with none either, as a mistyped name has,
// the start ends at the settings table (-1) and says that neither table
// knows the map.
TEST(StartUp, AMapThatTheMapListLacksIsNotStarted)
{
    struct Case
    {
        const char* why;
        bool settingsRow;
        int exitCode;
        std::string line; // on standard error and in the log
    };
    const std::string missing = "Nowhere" + std::to_string(getpid()) + "_3";
    const Case cases[] = {
        {"a settings row", true, 1, "Map Not Inited, Server Can't Start!"},
        {"no settings row", false, kEndedStart, "The map " + missing + " is in neither the map list "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        ServerFolder server;
        if (c.settingsRow)
            server.WriteSettings(missing, 1, {});
        ChildResult r = server.Run({missing, "1", "0", server.Dir.Path() + "Script/"});
        EXPECT_EQ(r.ExitCode, c.exitCode) << r.Err;
        EXPECT_NE(r.Err.find("No MapID ! mapName = " + missing + ", filePath = " + server.Dir.Path() + "Map/"),
                  std::string::npos)
            << r.Err;
        const std::string both = "The map " + missing + " is in neither the map list " + server.Dir.Path() +
                                 "Map/MapID.txt nor the settings table " + server.Dir.Path() +
                                 "MapServerSetting.txt: is its name mistyped?";
        EXPECT_EQ(r.Err.find(both) != std::string::npos, !c.settingsRow) << r.Err;
        EXPECT_NE(r.Err.find(c.line), std::string::npos) << r.Err;
        const std::string log = server.Log(missing);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(log.find("Connecting router"), std::string::npos) << log;
        // A name mistyped is said in its lines, with no call stack of the
        // program beside them.
        if (!c.settingsRow)
            EXPECT_EQ(log.find("Call Stack"), std::string::npos) << log;
        RemoveBlock("Nowhere" + std::to_string(getpid()) + "_0_Config");
    }
}

namespace
{
// The map manager's stop request: the request word of the map's block.
bool RequestStop(const std::string& blockName)
{
    int fd = shm_open(("/" + blockName).c_str(), O_RDWR, 0);
    if (fd < 0)
        return false;
    void* view = mmap(nullptr, 2196, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (view == MAP_FAILED)
        return false;
    const int32_t stop = 1;
    std::memcpy(static_cast<char*>(view) + 68, &stop, sizeof stop);
    munmap(view, 2196);
    return true;
}

// Positions of the parts in text, in order; npos for one that is missing
// or that comes before the one above it.
std::vector<size_t> InOrder(const std::string& text, const std::vector<std::string>& parts)
{
    std::vector<size_t> at;
    size_t from = 0;
    for (const std::string& part : parts)
    {
        const size_t p = text.find(part, from);
        at.push_back(p);
        if (p != std::string::npos)
            from = p + part.size();
    }
    return at;
}
} // namespace

TEST(StartUp, TheServerWaitsForTheGameServerTakesConsoleCommandsAndStopsInOrder)
{
    ServerFolder server;
    const int port = GameServerListener::FreePort();
    server.WriteSettings(server.MapArg, port, {});
    RunningServer run(server, server.Args());
    auto log = [&] { return server.Log(server.MapArg); };

    ASSERT_TRUE(WaitFor(log, "Connecting router Server...IP = 127.0.0.1, port = " + std::to_string(port)))
        << log() << run.Err();
    // Nobody listens: the server keeps trying and does not go on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(log().find("Connecting router ok."), std::string::npos);
    EXPECT_EQ(run.WaitExit(std::chrono::milliseconds(0)), -2);

    GameServerListener gameServer(port);
    ASSERT_TRUE(WaitFor(log, "Starting Threads...OK")) << log() << run.Err();
    EXPECT_TRUE(gameServer.Accepted());
    EXPECT_NE(log().find("Server Start...OK"), std::string::npos);

    run.Type("DumpFBState\nDumpOnlinePlayer\nHello there\nsave\n");
    EXPECT_TRUE(WaitFor(log, "GameWorldCount(2)  FreeMapCopyCount(")) << log();
    EXPECT_TRUE(WaitFor(log, "----CMD DumpOnlinePlayer----Count(0)")) << log();
    // "save": the real-time backup, at once, to the map argument's file of
    // the backup folder.
    EXPECT_TRUE(WaitFor(log, "DataSaveControler::RealTimeBackupLogic  OK")) << log();
    struct stat st;
    EXPECT_EQ(stat((server.Root.Path() + "ServerRealTimeBackup/MapServer/" + server.MapArg).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The terminal going away is the console's close event: the server runs on.
    run.Signal(SIGHUP);
    EXPECT_EQ(run.WaitExit(std::chrono::milliseconds(500)), -2) << run.Err();

    ASSERT_TRUE(RequestStop(server.BlockName()));
    EXPECT_EQ(run.WaitExit(std::chrono::seconds(60)), 0) << run.Err();
    const std::vector<std::string> stopLines = {"GameServer Disconnect...", "Thread Stop...", "GameWorld DeInit...",
                                                "Server Stop OK!",          "Thread FreeAll...", "Server Closed!"};
    const auto at = InOrder(log(), stopLines);
    for (size_t i = 0; i < stopLines.size(); ++i)
        EXPECT_NE(at[i], std::string::npos) << stopLines[i] << " missing or out of order:\n" << log();
    EXPECT_EQ(run.Err().find("ERROR: AddressSanitizer"), std::string::npos) << run.Err();
    EXPECT_EQ(run.Err().find("runtime error"), std::string::npos) << run.Err();
}

TEST(StartUp, CtrlCEndsTheServerWithoutTheOrderedShutdown)
{
    ServerFolder server;
    const int port = GameServerListener::FreePort();
    server.WriteSettings(server.MapArg, port, {});
    GameServerListener gameServer(port);
    RunningServer run(server, server.Args());
    auto log = [&] { return server.Log(server.MapArg); };
    ASSERT_TRUE(WaitFor(log, "Starting Threads...OK")) << log() << run.Err();
    run.Signal(SIGINT);
    EXPECT_EQ(run.WaitExit(std::chrono::seconds(30)), -1);
    EXPECT_EQ(run.TermSignal(), SIGINT);
    EXPECT_EQ(log().find("GameServer Disconnect..."), std::string::npos);
    RemoveBlock(server.BlockName());
}

// The link's budgets are read from the map's settings row before the server
// connects: a value the reading refuses is named in the log by then.
TEST(StartUp, TheLinkBudgetsAreReadBeforeConnecting)
{
    ServerFolder server;
    const int port = GameServerListener::FreePort();
    server.WriteSettings(server.MapArg, port, {{"edtGameServerSendBudget", "0"}, {"edtGameServerRecvBudget", "-5"}});
    RunningServer run(server, server.Args());
    auto log = [&] { return server.Log(server.MapArg); };
    ASSERT_TRUE(WaitFor(log, "Connecting router Server...IP = 127.0.0.1")) << log() << run.Err();
    const std::string text = log();
    const size_t send = text.find("edtGameServerSendBudget = 0 is below 1 byte; the default 67108864 is used");
    const size_t recv = text.find("edtGameServerRecvBudget = -5 is below 1 byte; the default 67108864 is used");
    const size_t connect = text.find("Connecting router Server");
    EXPECT_LT(send, connect) << text;
    EXPECT_LT(recv, connect) << text;
    run.Signal(SIGINT);
    EXPECT_EQ(run.WaitExit(std::chrono::seconds(30)), -1);
    RemoveBlock(server.BlockName());
}

TEST(StartUp, TheAllModeHostsEveryMapUntilQuit)
{
    ServerFolder server(true);
    const int port = GameServerListener::FreePort();
    server.WriteSettingsRows({server.MapArg, server.SecondMapArg}, port);
    GameServerListener gameServer(port);
    const std::string logName = "Both" + std::to_string(getpid());
    // Blanks around a map argument are dropped; an entry of blanks is skipped.
    RunningServer run(server, {"ALL", "12", "0", server.Dir.Path() + "Script/", "", logName, " " + server.MapArg,
                               "  ", server.SecondMapArg + "\t"});
    auto log = [&] { return TempDir::Read(server.Root.Path() + "ServerLog/ALL_" + logName + ".txt"); };
    ASSERT_TRUE(WaitFor(log, "Starting Threads...OK")) << log() << run.Err();
    EXPECT_TRUE(BlockExists(server.BlockName()));
    EXPECT_TRUE(BlockExists(server.SecondBlockName()));
    const auto at = InOrder(log(), {"param = " + server.MapArg, "param = " + server.MapArg, "Server Start...OK",
                                    "param = ", "param = " + server.SecondMapArg, "param = " + server.SecondMapArg,
                                    "Server Start...OK"});
    for (size_t p : at)
        EXPECT_NE(p, std::string::npos) << log();
    // Words, compared in any case; others are ignored.
    run.Type("hello RELOAD\nQuIt\n");
    EXPECT_EQ(run.WaitExit(std::chrono::seconds(60)), 1) << run.Err();
    EXPECT_EQ(run.Err().find("ERROR: AddressSanitizer"), std::string::npos) << run.Err();
    EXPECT_FALSE(BlockExists(server.BlockName())) << "the blocks go with the process";
}
