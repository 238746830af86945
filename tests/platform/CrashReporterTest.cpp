/*
 * Crashes child processes on purpose and checks what the crash reporter leaves behind: the signal
 * the child dies of, its line on stderr and the backtrace in the log file. EXPECT_EXIT runs the
 * crashing code in a child, so the parent lives on to read the log from a scratch folder both
 * know. Handlers belong to the whole process, so the fixture saves them before each test and puts
 * them back after it. The crashing functions are kept out of line so that each has a frame of its
 * own to be found by name.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "foundation/CallStackText.h"
#include "foundation/GameProcessLib.h"
#include "foundation/LogFront.h"
#include "posix/CrashReporter.h"

namespace fs = std::filesystem;

// Exported (not static) so that the frame lines can name them.
__attribute__((noinline)) void CrashReporterTest_WriteToBadAddress(volatile int* p)
{
    *p = 1;
    // Emits no instruction, but keeps the compiler from moving memory accesses across this point.
    asm volatile("" ::: "memory");
}

// On x86 the trap is an undefined instruction, which reaches the process as SIGILL.
__attribute__((noinline)) void CrashReporterTest_Trap()
{
    __builtin_trap();
}

// Never true: keeps the recursion from being seen as endless by the compiler.
volatile int g_CrashReporterTest_StopDepth = -1;

// Uses up the stack quickly: the volatile array takes at least 512 bytes a call, so 8 MB are gone
// after at most 16384 calls. Adding pad[0] after the inner call leaves work to do on return, which
// keeps the recursion from being turned into a loop.
__attribute__((noinline)) int CrashReporterTest_Recurse(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth == g_CrashReporterTest_StopDepth)
        return 0;
    return CrashReporterTest_Recurse(depth + 1) + pad[0];
}

namespace
{
int OverflowRoutine(void* /*obj*/, int /*value*/)
{
    return CrashReporterTest_Recurse(0);
}

// m_Saved keeps its entries in this order, and its size and both loops over it use the count of 5.
// A signal added here needs all of them changed.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Keeps the process's own signal actions around each test.
class CrashReporterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // With no new action given, sigaction only reads the current one.
        for (int i = 0; i < 5; ++i)
            sigaction(kSignals[i], nullptr, &m_Saved[i]);
        // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
        // literal.
        char tmpl[] = "/tmp/crashlog_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Dir = tmpl;
    }
    void TearDown() override
    {
        for (int i = 0; i < 5; ++i)
            sigaction(kSignals[i], &m_Saved[i], nullptr);
        fs::remove_all(m_Dir);
    }

    // In the child: the log goes to the scratch folder, the reporter reports to it.
    void PrepareChild() const { PrepareChild(m_Dir); }
    static void PrepareChild(const std::string& dir)
    {
        GetLog()->SetLogPath((dir + "/").c_str(), "");
        GetLog()->SetLogFileName("crash.txt");
        // _exit skips the exit handlers the child inherited. Status 3 is no death by signal, so a
        // failed Install fails the test that expects one.
        if (!CrashReporter::Install())
            _exit(3);
        CrashReporter::SetLogSink(&LogCrashReport);
    }

    // If the file is missing this gives an empty text, and the searches in it fail.
    std::string LogText() const
    {
        std::ifstream in(m_Dir + "/crash.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    struct sigaction m_Saved[5];
    std::string m_Dir;
};

// pause returns after a handled signal, hence the loop.
void BlockingSink(const CrashInfo&)
{
    for (;;)
        pause();
}
} // namespace

TEST_F(CrashReporterTest, ActiveOnlyWhileAllHandlersAreOurs)
{
    ASSERT_TRUE(CrashReporter::Install());
    EXPECT_TRUE(CrashReporter::IsActive());
    // Taking away a single one of the handlers is enough to make the reporter inactive. A second
    // Install brings it back.
    signal(SIGBUS, SIG_DFL);
    EXPECT_FALSE(CrashReporter::IsActive());
    EXPECT_TRUE(CrashReporter::Install());
    EXPECT_TRUE(CrashReporter::IsActive());
}

TEST_F(CrashReporterTest, AccessViolationWritesItsBacktraceToTheLog)
{
    EXPECT_EXIT(
        {
            PrepareChild();
            // Not null: the sanitizer would catch a null store before the processor does.
            CrashReporterTest_WriteToBadAddress(reinterpret_cast<volatile int*>(0x10));
        },
        testing::KilledBySignal(SIGSEGV), "Crash: SIGSEGV code 0x00000000C0000005 address 0x0000000000000010");
    // The child is dead by now, so the text found here had reached the file before the signal
    // ended the process.
    const std::string log = LogText();
    EXPECT_NE(log.find("FATAL\tCrash: ACCESS_VIOLATION (0xC0000005), signal 11, address 0x10\r\n"
                       "Exception Call Stack:\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("CrashReporterTest_WriteToBadAddress"), std::string::npos) << log;
    EXPECT_NE(log.find("CrashReporterTest_AccessViolationWritesItsBacktraceToTheLog_Test::TestBody"),
              std::string::npos)
        << log;
}

TEST_F(CrashReporterTest, AbortAndIllegalInstructionAreNamed)
{
    EXPECT_EXIT(
        {
            PrepareChild();
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "Crash: SIGABRT code 0x00000000E0000002");
    EXPECT_NE(LogText().find("Crash: ABORT (0xE0000002), signal 6"), std::string::npos) << LogText();
    // Removes the first crash's text so that the searches below can only find the second one.
    fs::remove(m_Dir + "/crash.txt");

    EXPECT_EXIT(
        {
            PrepareChild();
            CrashReporterTest_Trap();
        },
        testing::KilledBySignal(SIGILL), "Crash: SIGILL");
    const std::string log = LogText();
    EXPECT_NE(log.find("Crash: ILLEGAL_INSTRUCTION (0xC000001D), signal 4"), std::string::npos) << log;
    EXPECT_NE(log.find("CrashReporterTest_Trap"), std::string::npos) << log;
}

TEST_F(CrashReporterTest, ASinkThatHangsCannotKeepTheProcessAlive)
{
    // The sink never returns, so the child can only end through SIGALRM, whose default action
    // kills it. The expected line on stderr shows that it is written even though the sink hangs.
    EXPECT_EXIT(
        {
            if (!CrashReporter::Install())
                _exit(3);
            CrashReporter::SetLogSink(&BlockingSink);
            raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGALRM), "Crash: SIGSEGV");
}

TEST_F(CrashReporterTest, SignalsMapToExceptionCodes)
{
    struct Case
    {
        int sig;
        int code;
        uint32_t exception;
    };
    // The signal alone does not decide: its si_code picks among several exceptions. SIGBUS gives
    // 0x80000002 for a misaligned access but 0xC0000006 for an address with no memory behind it.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGBUS, BUS_ADRALN, 0x80000002}, {SIGBUS, BUS_ADRERR, 0xC0000006},
        {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_FLTDIV, 0xC000008E}, {SIGFPE, FPE_FLTINV, 0xC0000090},
        {SIGILL, ILL_ILLOPN, 0xC000001D},   {SIGILL, ILL_PRVOPC, 0xC0000096}, {SIGABRT, SI_TKILL, 0xE0000002},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrashReporter::ExceptionCodeOfSignal(c.sig, c.code), c.exception) << c.sig << "/" << c.code;
}

TEST_F(CrashReporterTest, AStackOverflowOnAWorkerThreadIsReported)
{
    // A fresh process, so that the sanitizer runtime can be told to leave the
    // threads' alternate stacks to us: the crash reporter must bring its own.
    // The child is this program started again, running this test from its
    // start: it keeps the parent's scratch folder, found in its environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = getenv("ASAN_OPTIONS");
    // A copy is kept because the setenv below may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    // The option is added behind the existing ones with a colon: "a=1" becomes
    // "a=1:use_sigaltstack=0".
    setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "use_sigaltstack=0").c_str(), 1);
    // The last argument 0 means do not overwrite. The child runs this line again with a new m_Dir
    // of its own, and must keep the parent's folder it inherited.
    setenv("MS_CRASH_TEST_DIR", m_Dir.c_str(), 0);
    EXPECT_EXIT(
        {
            PrepareChild(getenv("MS_CRASH_TEST_DIR"));
            IThreadManager* threads = GetThreadManagerInterface();
            threads->CreateThread("Overflow", &OverflowRoutine, nullptr, 0);
            threads->StartAll();
            for (;;)
                pause();
        },
        testing::KilledBySignal(SIGSEGV), "Crash: SIGSEGV");
    // Both variables are put back so that later tests and their children do not inherit them. A
    // variable that was not set before is removed, not left empty.
    unsetenv("MS_CRASH_TEST_DIR");
    if (old)
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    const std::string log = LogText();
    EXPECT_NE(log.find("Crash: ACCESS_VIOLATION (0xC0000005), signal 11"), std::string::npos) << log;
    EXPECT_NE(log.find("CrashReporterTest_Recurse"), std::string::npos) << log;
}
