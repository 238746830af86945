// The process entry of the map server. The map manager starts it with the map
// argument, the server version, the map-list number and the script root.
#include <cstdio>
#include <cstring>
#include <string>

#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameProcessLib.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
// The log file of the process: the map argument + ".txt", or with "ALL" the
// name given after the script registries.
std::string LogFileName(int argc, char* argv[])
{
    if (std::strcmp(argv[1], "ALL") == 0)
        return std::string("ALL_") + (argc > 6 ? argv[6] : "") + ".txt";
    return std::string(argv[1]) + ".txt";
}
} // namespace

int main(int argc, char* argv[])
{
    // The first GetLog loads the logging library; without it the process ends
    // here with the error report, before any other output.
    ILogger* log = GetLog();
    // The first call into the game-process library loads it.
    PackRecorder_AddRecorder("GameServer", 3, false);
    DeleteOldLogs(log->LogDir);
    log->SetLogPath("C:\\ServerLog\\", "");
    if (argc < 5)
    {
        std::printf("Start Me By MapManager Plz! :)\n");
        return 0;
    }
    // The script host (with its tracing) exists before the application path
    // is recorded.
    CPythonScriptEx::GetInstance();
    SetAppPath(GetProgramDir());
    log->SetLogFileName(LogFileName(argc, argv).c_str());
    for (int i = 1; i < argc; ++i)
        log->WriteLine("param = %s", argv[i]);
    return 0;
}
