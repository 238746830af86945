#include "CrashReporter.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<CrashReporter::LogSink> g_Sink{nullptr};
CrashInfo g_Last;
volatile sig_atomic_t g_HasCrash = 0;
// The thread that is reporting a crash; 0 while none is.
std::atomic<pid_t> g_Reporter{0};

// A thread's own alternate signal stack, from its first InstallThreadStack to
// its end. The stack it replaces (none, or one a sanitizer runtime set up and
// will unmap itself) is put back before ours is freed.
class ThreadStack
{
public:
    ThreadStack()
    {
        void* mem = mmap(nullptr, CrashReporter::kThreadStackSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (mem == MAP_FAILED)
            return;
        stack_t alt;
        std::memset(&alt, 0, sizeof alt);
        alt.ss_sp = mem;
        alt.ss_size = CrashReporter::kThreadStackSize;
        if (sigaltstack(&alt, &m_Previous) != 0)
        {
            munmap(mem, CrashReporter::kThreadStackSize);
            return;
        }
        m_Stack = mem;
    }

    ~ThreadStack()
    {
        if (!m_Stack)
            return;
        // The previous stack was none, or is someone else's to free.
        if (sigaltstack(&m_Previous, nullptr) == 0)
            munmap(m_Stack, CrashReporter::kThreadStackSize);
    }

    ThreadStack(const ThreadStack&) = delete;
    ThreadStack& operator=(const ThreadStack&) = delete;

private:
    void* m_Stack = nullptr;
    stack_t m_Previous{};
};

const char* SignalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Async-signal-safe writing: no stdio, no allocation.
void PutText(const char* text)
{
    size_t len = std::strlen(text);
    while (len > 0)
    {
        const ssize_t n = write(STDERR_FILENO, text, len);
        if (n <= 0)
            return;
        text += n;
        len -= static_cast<size_t>(n);
    }
}

void PutHex(uint64_t value)
{
    char buf[19] = "0x";
    for (int i = 0; i < 16; ++i)
        buf[2 + i] = "0123456789ABCDEF"[(value >> (60 - 4 * i)) & 0xF];
    buf[18] = '\0';
    PutText(buf);
}

void Die(int sig)
{
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Pending until the handler returns; then the default action ends the process.
    raise(sig);
}

void OnCrash(int sig, siginfo_t* info, void* /*context*/)
{
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    pid_t none = 0;
    if (!g_Reporter.compare_exchange_strong(none, self))
    {
        // A crash while reporting one. On another thread: give the first
        // report time to finish (its thread ends the process). In the sink
        // itself: no more reporting.
        if (none != self)
            sleep(15);
        Die(sig);
        return;
    }

    g_Last.Signal = sig;
    g_Last.Code = CrashReporter::ExceptionCodeOfSignal(sig, info ? info->si_code : 0);
    g_Last.Address = info && sig != SIGABRT ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    g_Last.FrameCount = backtrace(g_Last.Frames, CrashInfo::kMaxFrames);
    g_HasCrash = 1;

    PutText("Crash: ");
    PutText(SignalName(sig));
    PutText(" code ");
    PutHex(g_Last.Code);
    PutText(" address ");
    PutHex(g_Last.Address);
    PutText("\n");
    backtrace_symbols_fd(g_Last.Frames, g_Last.FrameCount, STDERR_FILENO);

    if (CrashReporter::LogSink sink = g_Sink.load())
    {
        alarm(10);
        sink(g_Last);
    }
    Die(sig);
}
} // namespace

bool CrashReporter::Install()
{
    // backtrace loads its unwinder on the first call, which allocates: do that
    // here rather than in a crashing process.
    void* warm[2];
    backtrace(warm, 2);

    InstallThreadStack();

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = OnCrash;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    for (int sig : kSignals)
        ok = sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok && IsActive();
}

void CrashReporter::InstallThreadStack()
{
    thread_local ThreadStack stack;
}

bool CrashReporter::IsActive()
{
    for (int sig : kSignals)
    {
        struct sigaction cur;
        if (sigaction(sig, nullptr, &cur) != 0)
            return false;
        if (!(cur.sa_flags & SA_SIGINFO) || cur.sa_sigaction != OnCrash)
            return false;
    }
    return true;
}

void CrashReporter::SetLogSink(LogSink sink)
{
    g_Sink.store(sink);
}

bool CrashReporter::GetLastCrash(CrashInfo& out)
{
    if (!g_HasCrash)
        return false;
    out = g_Last;
    return true;
}

uint32_t CrashReporter::ExceptionCodeOfSignal(int signal, int siCode)
{
    switch (signal)
    {
    case SIGSEGV:
        return 0xC0000005; // access violation
    case SIGBUS:
        return siCode == BUS_ADRALN ? 0x80000002 : 0xC0000006; // misalignment; in-page error
    case SIGILL:
        return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (siCode)
        {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090; // invalid operation
        }
    case SIGABRT:
        return kCodeAbort;
    default:
        return 0;
    }
}
