#pragma once
// The console's control events. Here they are signals: SIGHUP (the terminal
// went away) is the console's close event and goes through HandlerRoutine on
// a thread of its own; SIGINT and SIGTERM keep their default action, which
// ends the process at once as Ctrl+C and Ctrl+Break do (no ordered shutdown:
// that comes only through the map manager's stop request). The log-off and
// shut-down events have no signal of their own.
#include "foundation/BaseType.h"

class ConsoleControl
{
public:
    enum Event : DWORD
    {
        CtrlC = 0,
        CtrlBreak = 1,
        Close = 2,
        LogOff = 5,
        ShutDown = 6,
    };

    // True when the event is handled; false leaves it to the default action.
    // A log-off or shut-down is logged as a wrong operation; a close is
    // ignored.
    static bool HandlerRoutine(DWORD event);
    // Routes SIGHUP to HandlerRoutine; false when it could not be set up.
    static bool Install();
};
