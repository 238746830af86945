// proxy_probe <scenario> [values...]: runs one scenario against the library
// fronts and prints what it sees, one "name=value" or "LOG <severity> <text>"
// line at a time.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "foundation/CErrorLogEventNotice.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/CollectorProxy.h"
#include "foundation/ConfigProxy.h"
#include "foundation/LogFront.h"
#include "foundation/PkTimerProxy.h"

namespace
{
void PrintLine(void*, int32_t severity, const char* text)
{
    std::printf("LOG %d %s\n", severity, text ? text : "");
    std::fflush(stdout);
}

void Print(const char* name, long long value)
{
    std::printf("%s=%lld\n", name, value);
    std::fflush(stdout);
}

void* RecordCall(void*, const char* file, const char* func, void*)
{
    std::printf("CALL %s %s\n", file, func);
    std::fflush(stdout);
    return nullptr;
}

// timer <group file>: binds the library with the group file, registers and
// starts one script timer, then fires once.
int Timer(const char* ini)
{
    InitPkTimer(ini, RecordCall, nullptr);
    RegPyTimer("probe", 1000, "probe.py", "OnProbe", 0, -1, true);
    ProcessTimers(5000);
    ProcessTimers(7000);
    Print("left", GetTimerLeftTime("probe"));
    Print("life", GetTimerLivecycle("probe"));
    Print("correct", GetTmpTimeCorrect("probe"));
    Print("groupLeft", GetTimerLeftTime("GroupTimer"));
    return 0;
}

// config <file> <section> <key>: reads one key.
int Config(const char* file, const char* section, const char* key)
{
    IConfig* config = CreateConfig();
    Print("open", config->Open(file, section));
    std::printf("value=%s\n", config->ReadString(key, "").c_str());
    return 0;
}

// collector: two reports and a parameter call.
int Collector(const char* secret)
{
    Print("report1", ReportEvent("s", "p", "z", "o", 1, "first"));
    Print("report2", ReportEvent("s", "p", "z", "o", 2, "second"));
    Print("param", SetReportParam("app", secret));
    return 0;
}

// eventshell <address> <port>: initialises the shell, sends both kinds of
// event and releases it.
int EventShell(const char* address, int port)
{
    CEventShellProxy* shell = CEventShellProxy::GetInstance();
    Print("init", shell->Init("C:\\ServerLog", address, port, 1, 2, 60000));
    Print("isInit", shell->IsInit());
    Print("loaded", shell->IsLoaded());
    Print("send", shell->SendEvent(7, "abc", 3));
    Print("sendEx", shell->SendEventEx("evt", 1, "abc", 3, 0, 0));
    shell->Deinit();
    Print("isInitAfter", shell->IsInit());
    return 0;
}
// errnotice <dir>: the error-log notice with its ini file in dir; one error
// line, then one turn of the console loop.
int ErrNotice(const char* dir)
{
    if (chdir(dir) != 0)
        return 3;
    CErrorLogEventNotice* notice = GetErrorLogEventNotice();
    notice->LoadSetting("MapServer12");
    GetLog()->LogicError("probe error");
    notice->Process();
    Print("inited", notice->IsInited());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    GetLog()->AddListener(PrintLine, nullptr);
    std::string scenario = argv[1];
    if (scenario == "timer" && argc == 3)
        return Timer(argv[2]);
    if (scenario == "config" && argc == 5)
        return Config(argv[2], argv[3], argv[4]);
    if (scenario == "collector" && argc == 3)
        return Collector(argv[2]);
    if (scenario == "eventshell" && argc == 4)
        return EventShell(argv[2], std::atoi(argv[3]));
    if (scenario == "errnotice" && argc == 3)
        return ErrNotice(argv[2]);
    return 2;
}
