// The scripts' hold on the script host (_IPY_Script): the call trace read back
// as one text, a reload that waits for the registry's next pass, the settings
// table applied again; None serves as the object, which is never read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/CConfigEx.h"
#include "posix/ProgramPath.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/TempDir.h"

namespace
{
std::string Script(const std::string& source)
{
    return RunPython("import IPY_Script as S\nimport _IPY_Script as M\n" + source);
}

// The text as a Python byte string: bytes.fromhex('...').
std::string PyBytes(const std::string& text)
{
    std::string hex;
    for (unsigned char c : text)
    {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    return "bytes.fromhex('" + hex + "')";
}
} // namespace

TEST(IPY_Script, TheTraceComesBackAsOneTextOfItsLines)
{
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    {
        // The host keeps the lines of the last trace: another test's trace
        // is emptied by a start and an end with no script run between.
        CPythonScript::GILHold hold;
        host->BeginTrace();
        host->EndTrace();
    }
    ASSERT_EQ(Script("def marker_one():\n    return 1\n"
                     "def marker_two():\n    return 2\n"
                     "s = S.IPY_Script()\n"
                     "# No trace lines are held.\n"
                     "assert s.EndTrace() == b''\n"
                     "s.StartTrace()\n"
                     "marker_one()\n"
                     "# A second start empties the list again.\n"
                     "s.StartTrace()\n"
                     "marker_two()\n"
                     "out = s.OutputTrace()\n"
                     "assert b'marker_two' in out and b'marker_one' not in out, out\n"
                     "assert out.endswith(b'\\r\\n'), out\n"),
              "");
    EXPECT_TRUE(host->IsTracing()) << "OutputTrace leaves the trace running";
    ASSERT_EQ(Script("end = s.EndTrace()\n"
                     "assert end.startswith(out)\n"
                     "marker_one()\n"
                     "# The list keeps its lines after the end, and takes no more.\n"
                     "assert s.OutputTrace() == end\n"
                     "assert b'marker_one' not in end\n"),
              "");
    EXPECT_FALSE(host->IsTracing());
    // The text is the host's list, every line followed by a line break.
    std::string lines;
    for (const std::string& line : host->GetTraceList())
        lines += line + "\r\n";
    EXPECT_FALSE(host->GetTraceList().empty());
    EXPECT_EQ(Script("assert end == " + PyBytes(lines) + "\n"), "");
}

TEST(IPY_Script, NoneServesAsTheObjectButIsNeverDestroyed)
{
    EXPECT_EQ(Script("M.IPY_Script_StartTrace(None)\n"
                     "len('traced')\n"
                     "end = M.IPY_Script_EndTrace(None)\n"
                     "assert end != b''\n"
                     "assert M.IPY_Script_OutputTrace(None) == S.IPY_Script().OutputTrace() == end\n"
                     "try:\n"
                     "    M.delete_IPY_Script(None)\n"
                     "except RuntimeError as e:\n"
                     "    assert e.args == (0,), e.args\n"
                     "else:\n"
                     "    raise AssertionError('None was destroyed')\n"
                     "import IPY_GameServerToMapServer as G\n"
                     "try:\n"
                     "    M.IPY_Script_RefreshScript(G.IPY_MOnDay())\n"
                     "except TypeError as e:\n"
                     "    assert str(e) == \"in method 'IPY_Script_RefreshScript', argument 1 of type 'IPY_Script *'\", e\n"
                     "else:\n"
                     "    raise AssertionError('another object was taken')\n"
                     "# What the script made, it may destroy once.\n"
                     "s = S.IPY_Script()\n"
                     "M.delete_IPY_Script(s)\n"
                     "assert not s.this.own()\n"),
              "");
    EXPECT_FALSE(CPythonScriptEx::GetInstance()->IsTracing());
}

TEST(IPY_Script, ARefreshReloadsOnceAtTheRegistrysNextPass)
{
    TempDir scripts;
    TempDir programDir;
    scripts.Write("script_control.py", "import __main__\n"
                                       "def OnReloadEvent(tick):\n"
                                       "    __main__.reloaded.append('Event')\n"
                                       "def OnReloadQuery(tick):\n"
                                       "    __main__.reloaded.append('Query')\n");
    const std::string registry = "[Event]\nScriptName=script_control.py\nRegType=1\nClassName=ReloadEvent\n"
                                 "FuncName=OnReloadEvent\n"
                                 "[Query]\nScriptName=script_control.py\nRegType=1\nClassName=ReloadQuery\n"
                                 "FuncName=OnReloadQuery\n";
    ScriptLoader* loader = GetClientScriptLoader();
    ASSERT_TRUE(loader->Load(programDir.Path(), scripts.Write("Script.ini", registry), scripts.Path()));
    // Only the process's first registry load puts its folder on the search
    // path: the folder goes there here, and leaves with the module.
    struct OnSearchPath
    {
        std::string Dir;
        ~OnSearchPath()
        {
            RunPython("import sys\n"
                      "if r'" + Dir + "' in sys.path:\n"
                      "    sys.path.remove(r'" + Dir + "')\n"
                      "sys.modules.pop('script_control', None)\n");
        }
    } onPath{scripts.Path()};
    ASSERT_EQ(RunPython("import sys\nsys.path.insert(0, r'" + onPath.Dir + "')\n"), "");
    ASSERT_EQ(PutTestPathsFirst(), "");
    ASSERT_FALSE(loader->IsReloadPending());

    // Two requests during one script: each returns at once, nothing reloads yet.
    ASSERT_EQ(Script("reloaded = []\n"
                     "assert S.IPY_Script().RefreshScript() is None\n"
                     "M.IPY_Script_RefreshScript(None)\n"
                     "assert reloaded == []\n"),
              "");
    EXPECT_TRUE(loader->IsReloadPending());
    loader->Process(0, 0, 0);
    EXPECT_FALSE(loader->IsReloadPending());
    // One reload: the reload class scripts the registry holds ran once, in order.
    EXPECT_EQ(RunPython("assert reloaded == ['Event', 'Query'], reloaded\n"), "");
    EXPECT_FALSE(GetServerScriptLoader()->IsReloadPending());
}

TEST(IPY_Script, ApplySettingAppliesTheCurrentMapsTable)
{
    WorldFixture world;
    CConfigEx* config = world.Manager()->GetConfigEx();
    ASSERT_TRUE(config->LoadFromFile(GetProgramDir() + "MapServerSetting.txt"));
    ASSERT_TRUE(config->SelectConfig(SampleMapName()));
    PlayerManager* players = world.Manager()->GetPlayerManager();
    players->SetLoginReserve(99);
    players->SetIdlePlayerTick(1);
    ASSERT_EQ(Script("assert S.IPY_Script().ApplySetting() is None\n"), "");
    EXPECT_EQ(players->GetLoginReserve(), 5);
    EXPECT_EQ(players->GetIdlePlayerTick(), 5000);
}
