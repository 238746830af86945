// The configuration front and our ini reader library.
#include <gtest/gtest.h>

#include "foundation/ConfigProxy.h"
#include "tests/common/TempDir.h"
#include "tests/platform/proxyprobe/ProbeFolder.h"

// Checks an ini reader obtained through CreateConfig, first inside the test process and then in a
// child program run from a folder prepared for each case. The first test opens one section at a
// time and passes a default with every read, so a default coming back shows that the key was
// absent or its text unusable. The other two tests run the child with the library absent,
// incomplete or whole, and judge it by exit code, printed values and error text.
TEST(RmConfig, ReadsTheKeysOfTheOpenedSection)
{
    TempDir dir;
    // The wanted section header is in lower case while Open asks for mixed case, and [Other] holds
    // an earlier IsOpen=0, so a reader that ignored sections would answer false below.
    std::string path = dir.Write("ErrorLogEventNotice.ini",
                                 "; operations settings\r\n"
                                 "[Other]\r\n"
                                 "IsOpen=0\r\n"
                                 "[errorlogeventnotice]\r\n"
                                 "  IsOpen = 1  \r\n"
                                 "EventID=4711\r\n"
                                 "Interval=-30\r\n"
                                 "ZoneName=\"East Zone\"\r\n"
                                 "# a comment\r\n"
                                 "SessionID=\r\n"
                                 "eventid=9\r\n"
                                 "Big=2147483648\r\n"
                                 "Half=12abc\r\n"
                                 "Flag=maybe\r\n"
                                 "Yes=TRUE\r\n"
                                 "no line here\r\n");
    IConfig* config = CreateConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->Open(path.c_str(), "ErrorLogEventNotice"));
    EXPECT_TRUE(config->ReadBool("ISOPEN", false));
    EXPECT_TRUE(config->ReadBool("Yes", false));
    EXPECT_FALSE(config->ReadBool("Flag", false));
    EXPECT_TRUE(config->ReadBool("Missing", true));
    EXPECT_EQ(config->ReadInt("EventID", 22222), 4711); // the first of two wins
    EXPECT_EQ(config->ReadInt("Interval", 60000), -30);
    // 2147483648 is one above the largest 32-bit int, so the default 7 comes back instead of a
    // wrapped number.
    EXPECT_EQ(config->ReadInt("Big", 7), 7);
    // Digits followed by letters are rejected as a whole; the leading 12 is not used.
    EXPECT_EQ(config->ReadInt("Half", 7), 7);
    EXPECT_EQ(config->ReadInt("Missing", 60000), 60000);
    EXPECT_EQ(config->ReadString("ZoneName", ""), "East Zone");
    // A key that is present with nothing after the equals sign counts as found, so the default is
    // not used.
    EXPECT_EQ(config->ReadString("SessionID", "x"), "");
    EXPECT_EQ(config->ReadString("Secret", "none"), "none");

    // Another section of the same file; then a file that is not there.
    ASSERT_TRUE(config->Open(path.c_str(), "Other"));
    EXPECT_FALSE(config->ReadBool("IsOpen", true));
    EXPECT_FALSE(config->Open((dir.Path() + "missing.ini").c_str(), "Other"));
    // [Other] says IsOpen=0, so true can only be the default: the failed Open left nothing of the
    // earlier section readable.
    EXPECT_TRUE(config->ReadBool("IsOpen", true));
    config->Close();
    EXPECT_EQ(config->ReadInt("EventID", 5), 5);
    // Each call makes a reader of its own.
    EXPECT_NE(CreateConfig(), config);
}

TEST(RmConfig, AMissingLibraryOrEntryEndsTheProcess)
{
    struct Case
    {
        // Library to put in the folder under the name RmConfig.so; an empty string puts none
        // there.
        std::string library;
        std::string report;
    };
    const Case cases[] = {
        {"", "Error report: Can't find RmConfig.so!!!Fail to start server!!!"},
        {TestLib("RmConfigOnlyFreeConfig", "RmConfig.so"),
         "Error report: Can't find CreateConfig function in RmConfig module!!!Fail to start server!!!"},
        {TestLib("RmConfigOnlyCreateConfig", "RmConfig.so"),
         "Error report: Can't find FreeConfig function in RmConfig module!!!Fail to start server!!!"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::pair<std::string, std::string>> libs;
        if (!c.library.empty())
            libs.emplace_back(c.library, "RmConfig.so");
        ProbeFolder folder(libs);
        ChildResult r = folder.Run({"config", "a.ini", "S", "K"});
        EXPECT_EQ(r.ExitCode, 1) << c.report;
        EXPECT_NE(r.Err.find(c.report), std::string::npos) << r.Err;
        // No value was printed, so the process ended before the probe got as far as its open=
        // line.
        EXPECT_EQ(ProbeFolder::Values(r.Out), std::vector<std::string>{}) << c.report;
    }
}

TEST(RmConfig, TheProgramReadsBesideItsOwnLibrary)
{
    ProbeFolder folder({{BuiltLib("RmConfig.so"), "RmConfig.so"}});
    std::string path = folder.Dir.Write("a.ini", "[S]\nK=value\n");
    ChildResult r = folder.Run({"config", path, "S", "K"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::Values(r.Out), (std::vector<std::string>{"open=1", "value=value"}));
}
