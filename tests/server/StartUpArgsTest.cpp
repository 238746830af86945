// The command line's rules: the map name, the decimal entries and where the
// two script registries are found.
#include <gtest/gtest.h>

#include <unistd.h>

#include "server/StartUpArgs.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

TEST(StartUpArgs, TheMapNameIsTheTextBeforeTheLastUnderscore)
{
    // Only the last underscore cuts, so a map name may hold underscores itself: "A_B_3" gives
    // "A_B". With no underscore at all the name is empty, not the whole text, the same result as
    // for "_7".
    const std::pair<std::string, std::string> cases[] = {
        {"Town_2", "Town"}, {"A_B_3", "A_B"}, {"Town", ""}, {"_7", ""}, {"Town_", "Town"}, {"", ""},
    };
    for (const auto& [arg, name] : cases)
        EXPECT_EQ(StartUpArgs::MapNameOf(arg), name) << arg;
}

TEST(StartUpArgs, ANumberEntryThatIsNoNumberIsZero)
{
    // The last case is a number, but above the int32_t maximum of 2147483647: it gives 0, neither
    // a clamped nor a wrapped value.
    const std::pair<std::string, int32_t> cases[] = {
        {"12", 12}, {"-3", -3}, {"0", 0}, {"", 0}, {"abc", 0}, {"99999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StartUpArgs::NumberOf(text), value) << text;
}

namespace
{
// Builds an argument vector as main receives it. The pointers borrow the strings of `args`, which
// must outlive the result and stay unchanged.
std::vector<const char*> Argv(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"MapServer"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return argv;
}
} // namespace

TEST(StartUpArgs, RegistriesAreReadOnlyWhenBothEntriesAreGiven)
{
    TempDir app;
    // Both named files must exist, as a given registry that is not found gives way to the default
    // one.
    app.Write("Mine.ini", "");
    app.Write("MyServer.ini", "");
    LogCapture capture;
    struct Case
    {
        const char* why;
        std::vector<std::string> args;
        std::string script;
        std::string serverScript;
    };
    const std::string p = app.Path();
    // The entry numbers are argv indexes, with the program at 0: "Mine.ini" is entry 6 and
    // "MyServer.ini" entry 7.
    const Case cases[] = {
        {"four arguments", {"M_1", "1", "0", "s"}, p + "Script.ini", p + "ServerScript.ini"},
        {"six arguments: entry 6 alone is ignored", {"M_1", "1", "0", "s", "x", "Mine.ini"}, p + "Script.ini",
         p + "ServerScript.ini"},
        {"both entries", {"M_1", "1", "0", "s", "x", "Mine.ini", "MyServer.ini"}, p + "Mine.ini",
         p + "MyServer.ini"},
    };
    for (const Case& c : cases)
    {
        const auto argv = Argv(c.args);
        // The closing null is not counted: four arguments make a vector of six and an argc of 5.
        const auto paths = StartUpArgs::ScriptRegistryPaths(static_cast<int>(argv.size() - 1), argv.data(), p);
        EXPECT_EQ(paths.Script, c.script) << c.why;
        EXPECT_EQ(paths.ServerScript, c.serverScript) << c.why;
    }
    // Script.ini does not exist in `app` either, so this also shows that falling back to the
    // defaults without a given entry logs nothing.
    EXPECT_TRUE(capture.Lines("Can't find script config file").empty());
}

TEST(StartUpArgs, ARegistryIsFoundBesideTheProgramNotInTheWorkingDirectory)
{
    TempDir app;
    TempDir work;
    app.Write("Sub/Only.ini", "");
    // Exists in the working directory alone, so a lookup relative to that directory would find it
    // and fail the "Here.ini" case.
    work.Write("Here.ini", "");
    app.Write("Abs.ini", "");
    const std::string absolute = app.Path() + "Abs.ini";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(work.Path().c_str()), 0);
    struct Case
    {
        std::string given;
        std::string found;
        bool logged;
    };
    // A backslash counts as a path separator. "Sub" exists but is a folder, and the empty entry
    // names no file: both get the default and a log line.
    const Case cases[] = {
        {"Sub/Only.ini", app.Path() + "Sub/Only.ini", false},
        {"Sub\\Only.ini", app.Path() + "Sub/Only.ini", false},
        {absolute, absolute, false},
        {"Here.ini", app.Path() + "Script.ini", true},
        {"Sub", app.Path() + "Script.ini", true},
        {"", app.Path() + "Script.ini", true},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the line count at 0 or 1.
        LogCapture capture;
        EXPECT_EQ(StartUpArgs::ResolveRegistry(c.given, app.Path(), StartUpArgs::kScriptIni), c.found) << c.given;
        const auto lines = capture.Lines("Can't find script config file:");
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u) << c.given;
        if (c.logged)
        {
            // The line names the path that was tried, not the default used in its place.
            EXPECT_NE(lines[0].find("Can't find script config file:" + app.Path() + c.given), std::string::npos)
                << lines[0];
        }
    }
    // The working directory belongs to the whole process, so later tests would inherit the change.
    ASSERT_EQ(chdir(cwd), 0);
}
