/*
 * Moves SIGHUP out of the signal's context onto an ordinary thread, where logging and other calls
 * barred to a signal handler are allowed. Install makes a pipe, directs the signal to OnSignal and
 * starts a detached thread that takes one byte per signal from the pipe, turns it into an event
 * and asks HandlerRoutine. A refused event gets the signal's default action instead.
 */
#include "ConsoleControl.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "posix/ServerThread.h"

namespace
{
// The signal handler only writes the signal's number here; the handler
// thread reads it and runs HandlerRoutine outside the signal's context.
int g_SignalPipe[2] = {-1, -1};

void OnSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!write(g_SignalPipe[1], &number, 1);
}

DWORD EventOfSignal(int signal)
{
    return signal == SIGHUP ? ConsoleControl::Close : ConsoleControl::CtrlC;
}

void LogWrongOperation(const char* eventName)
{
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    GetLog()->Error("%s for the System Logoff,CurTime = %s", eventName, stamp);
    GetLog()->Fatal("#Wrong Operation#The system should not logoff,while the server is running!!!");
}
} // namespace

bool ConsoleControl::HandlerRoutine(DWORD event)
{
    switch (event)
    {
    case Close:
        return true;
    case LogOff:
        LogWrongOperation("CTRL_LOGOFF_EVENT");
        return true;
    case ShutDown:
        LogWrongOperation("CTRL_SHUTDOWN_EVENT");
        return true;
    default:
        return false;
    }
}

bool ConsoleControl::Install()
{
    // The pipe's descriptor also marks an earlier call, so a repeated call starts no second reader
    // thread.
    if (g_SignalPipe[0] >= 0)
        return true;
    if (pipe2(g_SignalPipe, O_CLOEXEC) != 0)
        return false;
    struct sigaction action{};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // The reader's loop ends on any result but one byte, so a read interrupted by the signal has
    // to resume, not fail with EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGHUP, &action, nullptr) != 0)
        return false;
    ServerThread::Start("ConsoleControl", [] {
        unsigned char number = 0;
        while (read(g_SignalPipe[0], &number, 1) == 1)
        {
            if (ConsoleControl::HandlerRoutine(EventOfSignal(number)))
                continue;
            // Not handled: the signal's own default action.
            std::signal(number, SIG_DFL);
            std::raise(number);
        }
    }).detach();
    return true;
}
