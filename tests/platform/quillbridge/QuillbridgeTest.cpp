// The event-shell front and our event-shell library.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CEventShellProxy.h"
#include "tests/common/TempDir.h"
#include "tests/platform/proxyprobe/ProbeFolder.h"

namespace
{
using Texts = std::vector<std::string>;

// Runs the probe's event-shell scenario beside the given library (none when
// empty); the folder stays for the test to look at the shell's log.
struct ShellRun
{
    // Owns the folder: a caller that keeps just Result gives the folder up at the end of that
    // statement, so a test that reads the shell's log must hold the whole ShellRun.
    std::unique_ptr<ProbeFolder> Folder;
    ChildResult Result;
};

// Whatever variant is chosen gets the one name the front loads. The port is fixed at 9000; the
// address varies because an empty one makes the shell's init fail.
ShellRun RunShell(const std::string& library, const std::string& address)
{
    std::vector<std::pair<std::string, std::string>> libs;
    if (!library.empty())
        libs.emplace_back(library, "Quillbridge.so");
    // The folder has to exist before the probe can run in it, so Result starts empty and is filled
    // afterwards.
    ShellRun run{std::make_unique<ProbeFolder>(libs), {}};
    run.Result = run.Folder->Run({"eventshell", address, "9000"});
    return run;
}

// The Info lines the probe printed.
Texts Infos(const ChildResult& r)
{
    return ProbeFolder::LogTexts(r.Out, 1);
}
} // namespace

TEST(EventShell, InitialisedShellSendsEventsToItsLog)
{
    ShellRun run = RunShell(BuiltLib("Quillbridge.so"), "127.0.0.1");
    const ChildResult& r = run.Result;
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    Texts debug = ProbeFolder::LogTexts(r.Out, 2);
    ASSERT_EQ(debug.size(), 1u);
    // Just the start is compared, as the error number that follows is not fixed by the test.
    EXPECT_EQ(debug[0].rfind("LoadLibrary Quillbridge LastError = ", 0), 0u);
    // The order matters: load, init with the values the probe passes, then the release that its
    // Deinit call brings about.
    EXPECT_EQ(Infos(r), (Texts{"Quillbridge Load Successed!!", "Quillbridge Load OK!!",
                               "Quillbridge Init IP = 127.0.0.1, Port = 9000, GroupID = 1, ServerID = 2, "
                               "HeartInterval = 60000",
                               "BillingInterface_Dll Init OK!!", "Quillbridge Release OK!!"}));
    EXPECT_EQ(ProbeFolder::Values(r.Out), (Texts{"init=1", "isInit=1", "loaded=1", "send=1", "sendEx=1",
                                                 "isInitAfter=0"}));
    // The probe asks for "C:\\ServerLog", yet the log is expected in a ServerLog directory inside
    // the probe's own folder.
    std::string log = TempDir::Read(run.Folder->Dir.Path() + "ServerLog/Quillbridge.log");
    EXPECT_NE(log.find("\tINIT\t127.0.0.1:9000\tgroup=1\tserver=2\theartbeat=60000\n"), std::string::npos) << log;
    // Event 7 with 3 bytes: "abc" is written as hex, 61 62 63, with a space after each byte. The
    // search text starts at a tab, so whatever stands before it on the line is not compared.
    EXPECT_NE(log.find("\tEVENT\t7\t3\t61 62 63 \n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tEVENTEX\tevt\t1\t3\t61 62 63 \t0\t0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tDEINIT\n"), std::string::npos) << log;
}

TEST(EventShell, AShellThatCannotStartIsReleased)
{
    // The empty address makes the library refuse to start. The front must then release it at once,
    // which is why loaded is already 0 and both sends give 0.
    ChildResult r = RunShell(BuiltLib("Quillbridge.so"), "").Result;
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 7), Texts{"Quillbridge Init Fail!! ReleaseDLL"});
    EXPECT_EQ(Infos(r).back(), "Quillbridge Release OK!!");
    EXPECT_EQ(ProbeFolder::Values(r.Out),
              (Texts{"init=0", "isInit=0", "loaded=0", "send=0", "sendEx=0", "isInitAfter=0"}));
}

TEST(EventShell, MissingLibraryOrEntries)
{
    // With no library beside the probe the load itself fails; the sends and the Deinit that follow
    // must still be harmless, as the exit code of 0 shows.
    ChildResult none = RunShell("", "127.0.0.1").Result;
    ASSERT_EQ(none.ExitCode, 0) << none.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(none.Out, 4), Texts{"Quillbridge Load Fail!!"});
    EXPECT_EQ(ProbeFolder::Values(none.Out),
              (Texts{"init=0", "isInit=0", "loaded=0", "send=0", "sendEx=0", "isInitAfter=0"}));

    // The deinit entry is required: the library loads, the lookup comes back empty, and the front
    // drops the library again before any init.
    ChildResult noDeinit = RunShell(TestLib("QuillbridgeNoDeinit", "Quillbridge.so"), "127.0.0.1").Result;
    ASSERT_EQ(noDeinit.ExitCode, 0) << noDeinit.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(noDeinit.Out, 7), Texts{"Quillbridge GetProcAddress return NULL!! ReleaseDLL"});
    EXPECT_EQ(ProbeFolder::Values(noDeinit.Out),
              (Texts{"init=0", "isInit=0", "loaded=0", "send=0", "sendEx=0", "isInitAfter=0"}));

    // SendEventEx may be missing: that call then gives 0.
    ChildResult noEx = RunShell(TestLib("QuillbridgeNoSendEventEx", "Quillbridge.so"), "127.0.0.1").Result;
    ASSERT_EQ(noEx.ExitCode, 0) << noEx.Err;
    EXPECT_EQ(ProbeFolder::Values(noEx.Out),
              (Texts{"init=1", "isInit=1", "loaded=1", "send=1", "sendEx=0", "isInitAfter=0"}));
}

TEST(EventShell, ThrowingEntriesAreLoggedAndTheLibraryStillGoes)
{
    // Both the init and the deinit entry of this variant throw. The front must catch each one: the
    // first makes init give 0, the second must not keep the release from finishing.
    ChildResult r = RunShell(TestLib("QuillbridgeThrowingInit", "Quillbridge.so"), "127.0.0.1").Result;
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 7), Texts{"CEventShellProxy::Init call EventShell_Init Exception = link refused"});
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 4),
              Texts{"CEventShellProxy::ReleaseDLL call EventShell_DeInit Exception = deinit broke"});
    // The release is the last Info line, so it was reached in spite of the exception from the
    // deinit entry.
    EXPECT_EQ(Infos(r).back(), "Quillbridge Release OK!!");
    // The library stays loaded after the failed init, until the release.
    EXPECT_EQ(ProbeFolder::Values(r.Out),
              (Texts{"init=0", "isInit=0", "loaded=1", "send=0", "sendEx=0", "isInitAfter=0"}));
}

TEST(EventShell, NothingIsLoadedUntilAsked)
{
    // Runs in the test process itself. The other tests start the shell in child processes, so this
    // instance has had no Init, and a send or a Deinit on it must neither fail nor load the
    // library.
    CEventShellProxy* shell = CEventShellProxy::GetInstance();
    EXPECT_EQ(shell, CEventShellProxy::GetInstance());
    EXPECT_FALSE(shell->IsLoaded());
    EXPECT_FALSE(shell->IsInit());
    EXPECT_EQ(shell->SendEvent(1, "a", 1), 0);
    shell->Deinit();
    EXPECT_FALSE(shell->IsLoaded());
}
