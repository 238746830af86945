#pragma once
// A map server installed in a folder of its own, as the map manager finds
// it: the program, its libraries and the sample data beside it, with a map
// list, cell file and settings row of a map named for this test process
// alone (its shared block is then no other test's). A data root of its own
// holds the logs and the backups.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/brindlemoor/core/SysTableShareData.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace ServerFolderFiles
{
namespace fs = std::filesystem;

// A hard link where the file system allows it (the program is large), else a copy.
inline void Place(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}
} // namespace ServerFolderFiles

class ServerFolder
{
public:
    // The libraries beside the program; a test may leave one out.
    static std::vector<std::string> Libraries()
    {
        return {"Logvane.so", "Tollgrove.so", "Brindlemoor.so", "PkTimer.so", "RmConfig.so", "Quillbridge.so",
                "VorlithCollector.so"};
    }

    // With a second map (SecondMapArg, real map ID 102 on the same data map)
    // for the tests of the "ALL" mode.
    explicit ServerFolder(bool secondMap = false)
        : MapArg("Entry" + std::to_string(getpid()) + "_1")
        , SecondMapArg("EntryB" + std::to_string(getpid()) + "_2")
    {
        const std::vector<std::string> libraries = Libraries();
        namespace fs = std::filesystem;
        const fs::path bin = MS_BIN_DIR;
        ServerFolderFiles::Place(bin / "MapServer", Dir.Path() + "MapServer");
        for (const std::string& lib : libraries)
            ServerFolderFiles::Place(bin / lib, Dir.Path() + lib);
        for (const char* sub : {"GameData", "Script"})
            fs::copy(bin / sub, Dir.Path() + sub, fs::copy_options::recursive);
        fs::create_directories(Dir.Path() + "Map");
        fs::copy_file(bin / "Map" / "SampleMap.col", Dir.Path() + "Map/" + MapArg + ".col");
        for (const char* file : {"Script.ini", "ServerScript.ini", "MapServerConfig.ini"})
            fs::copy_file(bin / file, Dir.Path() + file);
        std::string maps = "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n101\t" + MapArg +
                           "\t101\t2\t0\t1\n";
        if (secondMap)
        {
            fs::copy_file(bin / "Map" / "SampleMap.col", Dir.Path() + "Map/" + SecondMapArg + ".col");
            maps += "102\t" + SecondMapArg + "\t101\t1\t0\t1\n";
        }
        Dir.Write("Map/MapID.txt", maps);
        WriteSettings(MapArg, 1, {});
    }
    // A server ended at once (a signal, a kill) leaves the game tables that the
    // servers of its data root share: they go with the folder.
    ~ServerFolder() { SysTableShareData::Unlink(SysTableShareData::NameFor(Root.Path())); }
    ServerFolder(const ServerFolder&) = delete;
    ServerFolder& operator=(const ServerFolder&) = delete;

    // The settings table with a row for each map, all with the GameServer at `port`.
    void WriteSettingsRows(const std::vector<std::string>& rows, int port)
    {
        std::string text = "MapName\tedt_ip\tedt_port\n";
        for (const std::string& row : rows)
            text += row + "\t127.0.0.1\t" + std::to_string(port) + "\n";
        Dir.Write("MapServerSetting.txt", text);
    }

    // The settings table with one row for `row`: the GameServer at `port`
    // of 127.0.0.1 and the extra keys given.
    void WriteSettings(const std::string& row, int port, const std::vector<std::pair<std::string, std::string>>& extra)
    {
        std::string keys = "MapName\tedt_ip\tedt_port";
        std::string values = row + "\t127.0.0.1\t" + std::to_string(port);
        for (const auto& [key, value] : extra)
        {
            keys += "\t" + key;
            values += "\t" + value;
        }
        Dir.Write("MapServerSetting.txt", keys + "\n" + values + "\n");
    }

    std::string Exe() const { return Dir.Path() + "MapServer"; }
    std::vector<std::string> Env() const { return {"MAPSERVER_ROOT=" + Root.Path()}; }
    // The usual command line of this map, with the sample scripts.
    std::vector<std::string> Args() const { return {MapArg, "12", "0", Dir.Path() + "Script/"}; }
    ChildResult Run(const std::vector<std::string>& args) const { return RunChild(Exe(), args, Env()); }
    std::string Log(const std::string& mapArg) const { return TempDir::Read(Root.Path() + "ServerLog/" + mapArg + ".txt"); }
    // The map's shared block: "<map name>_<real map ID>_Config".
    std::string BlockName() const { return MapArg.substr(0, MapArg.rfind('_')) + "_101_Config"; }
    std::string SecondBlockName() const { return SecondMapArg.substr(0, SecondMapArg.rfind('_')) + "_102_Config"; }

    TempDir Dir;
    TempDir Root;
    const std::string MapArg;
    const std::string SecondMapArg;
};

// A server process that runs while the test talks to it: its standard input
// is a pipe the test writes to; its output goes to files.
class RunningServer
{
public:
    RunningServer(const ServerFolder& folder, const std::vector<std::string>& args)
    {
        int in[2];
        if (pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        std::vector<std::string> argStore{folder.Exe()};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<std::string> envStore = folder.Env();
        envStore.push_back("ASAN_OPTIONS=detect_leaks=0");
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("MAPSERVER_ROOT=", 0) != 0 && std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
                envStore.emplace_back(*e);
        // Everything the child needs is made before the fork: the test
        // process has threads, and the child may not allocate.
        std::vector<char*> argv;
        for (std::string& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        int out = open((m_Io.Path() + "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int err = open((m_Io.Path() + "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(in[0], 0);
            close(in[1]);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out);
        close(err);
        m_In = in[1];
    }
    ~RunningServer()
    {
        if (m_In >= 0)
            close(m_In);
        if (m_Pid > 0 && !m_Done)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    void Type(const std::string& text) { ASSERT_EQ(write(m_In, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    void Signal(int signal) { kill(m_Pid, signal); }
    // The exit code, or -1 when it ended by a signal, or -2 when it still runs at the deadline.
    int WaitExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
            {
                m_Done = true;
                m_Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -2;
    }
    int TermSignal() const { return m_Signal; }
    std::string Out() const { return TempDir::Read(m_Io.Path() + "out"); }
    std::string Err() const { return TempDir::Read(m_Io.Path() + "err"); }

private:
    TempDir m_Io;
    pid_t m_Pid = -1;
    int m_In = -1;
    bool m_Done = false;
    int m_Signal = 0;
};

// Waits until the text read by `read` holds `part`; false at the deadline.
template <typename Read>
bool WaitFor(Read read, const std::string& part, std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (read().find(part) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
