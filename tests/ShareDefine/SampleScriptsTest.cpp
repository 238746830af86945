/*
 * Runs the sample scripts through a client loader and then a server loader, and checks that their
 * records end without an error. The fixture puts the script root at the front of Python's search
 * path and sets aside modules of the same names, then restores both. Each half loads a registry,
 * queues work, makes one Process pass and only then reads the records.
 */
#include <gtest/gtest.h>

#include "ShareDefine/ScriptLoader.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// The sample map's registries and scripts, as copied beside the executable.
class SampleScripts : public ::testing::Test
{
protected:
    static std::string Root() { return std::string(MS_BIN_DIR) + "/Script/"; }

    void SetUp() override
    {
        CPythonScriptEx::Touch();
        // Other tests may hold modules of the same names: set them aside.
        ASSERT_TRUE(CPythonScriptEx::GetInstance()->RunString(
            "import sys\n"
            "_sample_names = ('ZvConfig', 'GameWorld', 'Console', 'Player', 'Calendar')\n"
            "_sample_stash = dict((n, sys.modules.pop(n)) for n in _sample_names if n in sys.modules)\n"
            "sys.path.insert(0, r'" +
            Root() + "')\n"));
    }
    // Relies on the Python variables that SetUp left behind. The sample modules are removed before
    // the stash goes back, because a name that was not stashed would otherwise stay loaded for
    // later tests; the None default allows for modules that were not imported.
    void TearDown() override
    {
        CPythonScriptEx::GetInstance()->RunString("import sys\n"
                                                  "for n in _sample_names:\n"
                                                  "    sys.modules.pop(n, None)\n"
                                                  "sys.modules.update(_sample_stash)\n"
                                                  "sys.path.remove(r'" +
                                                  Root() + "')\n");
    }

    TempDir m_ProgramDir;
};

int ReadDayRecord(const BYTE*, int32_t length)
{
    return length == 32 ? 32 : 0;
}
} // namespace

TEST_F(SampleScripts, EveryRegisteredFunctionRunsWithoutError)
{
    ScriptLoader client(ScriptLoader::kClientLoader);
    ASSERT_TRUE(client.Load(m_ProgramDir.Path(), std::string(MS_BIN_DIR) + "/Script.ini", Root()));
    client.SetStatisticsOn(true);
    EXPECT_EQ(client.GetClassScriptCount(), 6);

    // InitGameWorld has no Run call of its own here: the reload list makes the pass below run it.
    client.SetReloadList({"InitGameWorld"});
    client.RunGameSysScript("GameWorldProcess", 1);
    client.RunGameSysScript("OnCMD", 2);
    client.RunPlayerMessageScript(3, "PlayerLogin", 4);
    client.RunPlayerMessageScript(3, "PlayerDisconnect", 5);
    client.Process(1, 1, 1);
    for (int i = 0; i < client.GetScriptCount(); ++i)
    {
        const tagIniScript* record = client.GetScriptAt(i);
        EXPECT_FALSE(record->IsError) << record->ClassName;
        // InitPython belongs to the reload and is left out of the count; the other records must
        // have run exactly once.
        if (record->ClassName != "InitPython")
        {
            EXPECT_EQ(record->RunCount, 1) << record->ClassName;
        }
    }
    std::string log = LogFileText();
    EXPECT_NE(log.find("OUTPUT\tkind 0\tsample scripts loaded"), std::string::npos);
    EXPECT_NE(log.find("OUTPUT\tkind 0\tplayer login 3"), std::string::npos);

    ScriptLoader server(ScriptLoader::kServerLoader);
    ASSERT_TRUE(server.Load(m_ProgramDir.Path(), std::string(MS_BIN_DIR) + "/ServerScript.ini", Root()));
    server.SetStatisticsOn(true);
    // Two bindings are needed: the registry names the script function for the pair, and the reader
    // decodes the bytes.
    ASSERT_TRUE(server.IsPackRegistered(1, 1));
    ServerPythonPacketParse::RegisterReader(1, 1, "OnMOnDay", &ReadDayRecord);
    std::string day(32, '\0');
    // The decoder takes the pair from the packet itself, so the first two bytes must agree with
    // the pair given to AddPackAsk.
    day[0] = 1;
    day[1] = 1;
    server.AddPackAsk(-1, 1000, 1, 1, day);
    server.Process(1, 1, 1);
    // The reader table is shared by the whole process, so the pair is unbound for the tests that
    // follow.
    ServerPythonPacketParse::RegisterReader(1, 1, nullptr, nullptr);
    const tagIniScript* onDay = server.FindScript(Root() + "Calendar.py", "OnDay");
    ASSERT_NE(onDay, nullptr);
    EXPECT_EQ(onDay->RunCount, 1);
    EXPECT_FALSE(onDay->IsError);
}
