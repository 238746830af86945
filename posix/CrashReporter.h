#pragma once
// The crash reporter: handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT
// that record the crash (signal, exception code, address, call stack), write
// it to standard error and hand it to a log sink, then let the process die by
// the same signal (so a core dump and the parent's view stay as they were).
// The server refuses to start unless it is active.
#include <cstddef>
#include <cstdint>

// One recorded crash.
struct CrashInfo
{
    static constexpr int kMaxFrames = 64;
    int Signal = 0;
    uint32_t Code = 0;     // the exception code (see ExceptionCodeOfSignal)
    uintptr_t Address = 0; // the faulting address, where the signal has one
    int FrameCount = 0;
    void* Frames[kMaxFrames] = {};
};

class CrashReporter
{
public:
    // Called from the handler with the crash just recorded. It runs in a
    // crashing process: the handler arms a 10-second alarm first, so a sink
    // that blocks (a lock held by the crashed thread) cannot keep it alive.
    using LogSink = void (*)(const CrashInfo& info);

    // Installs the handlers (and an alternate signal stack for the calling
    // thread, so a stack overflow can still be reported). True when all five
    // are in place; calling it again re-installs them.
    static bool Install();
    // Gives the calling thread an alternate signal stack of its own: a thread
    // that overflowed its stack has none left to run the handler on. Done once
    // per thread; the stack is given back when the thread ends. Every thread
    // the server starts calls it (see ServerThread).
    static void InstallThreadStack();
    // The size of each thread's alternate stack: room for the handler, the
    // backtrace and the log sink.
    static constexpr size_t kThreadStackSize = 256 * 1024;
    // True while all five handlers are ours.
    static bool IsActive();
    // Where a crash is logged besides standard error; null for none. Set it
    // once the logger is loaded.
    static void SetLogSink(LogSink sink);
    // The last crash that the handlers recorded; false when there was none.
    static bool GetLastCrash(CrashInfo& out);

    // The exception code that a signal and its si_code stand for: the
    // platform's status codes (0xC0000005 for an access violation, ...), and
    // kCodeAbort for SIGABRT.
    static uint32_t ExceptionCodeOfSignal(int signal, int siCode);
    static constexpr uint32_t kCodeAbort = 0xE0000002;
};
