// The world facade and the record views of _IPY_GameWorld1. Most checks run
// in py/game_world.py in the embedded interpreter; here the map is made
// current and what the calls changed, logged and named is checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameLogic/CGameLogic.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/tagBMChangeMapAsk.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/Base64.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/DateTime.h"
#include "foundation/GameDataLib.h"
#include "foundation/IMapFileLoader.h"
#include "foundation/PlayerDefine.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/GameLogic/GameWorld/PeerSocket.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// The sample map with three copies; copy 1 is current.
class GameWorldFacade : public ::testing::Test
{
protected:
    // The order matters: the logic factory before the world, the map before its copies, the copies
    // before one is made current, and the import last. After that W stays bound in the interpreter
    // for the snippets of the test.
    void SetUp() override
    {
        // The factory has to be in place while the fixture below is built, because it is taken
        // away again right after. The flag must therefore be set before SetUp runs.
        if (m_WithLogic)
            CGameLogic::InstallFactory();
        m_World = std::make_unique<WorldFixture>();
        GameWorldManager::SetGameLogicFactory(nullptr);
        m_World->LoadSampleMap();
        // The cast is unchecked. It holds because with this flag the map's logic object came from
        // the CGameLogic factory.
        if (m_WithLogic)
            static_cast<CGameLogic*>(Manager()->GetGameLogic())->Init("", "");
        Manager()->CreateGameWorlds(3);
        // The copies have the indexes 0, 1 and 2. With the middle one current, a call that lands
        // on the first or the last copy by mistake can be told from one that acts on the current
        // copy.
        Manager()->SetCurGameWorldIndex(1);
        ASSERT_EQ(RunPython("import IPY_GameWorld1 as W\n"), "");
    }
    // Names bound by the snippets live on in the interpreter. A test that keeps a proxy under a
    // name not listed here has to drop it itself, as some below do.
    void TearDown() override
    {
        // Proxies kept by a snippet go before the map does.
        RunPython("gw = ask = info = obj = player = players = speaker = None\n");
        m_World.reset();
    }

    GameWorldManager* Manager() { return m_World->Manager(); }
    // Runs the named function of the Python test script; as with RunPython, an empty answer means
    // that it passed.
    std::string Run(const char* func) { return RunScriptTest("game_world", func); }

    // Runs one snippet and answers the trace point it left.
    std::string TraceOf(const std::string& source)
    {
        // The trace point is shared state that keeps the last name set. Emptying it first means
        // that a name left by an earlier call can't pass for one set by this snippet.
        SetTracePoint("");
        const std::string error = RunPython(source);
        // A failed snippet is reported but doesn't stop the helper, so the trace point is still
        // answered. With several calls in a snippet, the answer is the last name that was set.
        EXPECT_EQ(error, "") << source;
        return GetTracePoint();
    }

    // The log is kept for the whole test, so the lines add up from step to step unless the test
    // clears it.
    std::vector<std::string> AssertLines() { return m_Log.Lines("assert fail: "); }

    // The map gets its logic object, as the start-up makes it.
    bool m_WithLogic = false;
    std::unique_ptr<WorldFixture> m_World;
    LogCapture m_Log;
};

// The save body of a player named Abc with account AcC, in Base64: its mirror
// is "Abc@0" of account "acc_0", ID 100000000.
std::string MirrorBody()
{
    // The fields written are 4 + 65 + 33 = 102 bytes; the resize fills the rest up to 902 with
    // zeros. Base64 text holds no quote or backslash, so the body can be pasted straight into a
    // Python bytes literal.
    std::string body = Bytes().u32(4242).text("AcC", 65).text("Abc", 33);
    body.resize(846 + 56, '\0');
    return Base64EncodeStr(body);
}

// A snippet that must fail the way an interface assertion or a missing map does.
std::string Fails(const std::string& call)
{
    // The failure message doesn't repeat the call, so a call may hold single quotes, such as b''.
    // It must still fit on one line, because it is the whole body of the try.
    return "try:\n"
           "    " + call + "\n"
           "except RuntimeError as e:\n"
           "    assert e.args == (0,), e.args\n"
           "else:\n"
           "    raise AssertionError('no failure')\n";
}
} // namespace

TEST_F(GameWorldFacade, TheModuleIsRegisteredAfterTheDefinitionsAndBeforePlayerDefine)
{
    // The list of registered modules is filtered down to these four names and compared as a list.
    // Other modules may stand between them, but their order must match and none may be missing or
    // doubled.
    EXPECT_EQ(RunPython("import sys\n"
                        "assert '_IPY_GameWorld1' in sys.builtin_module_names\n"
                        "names = ['_IPY_ClientToServer', '_IPY_GameDefine', '_IPY_GameWorld1', '_IPY_PlayerDefine']\n"
                        "assert [n for n in registered_order if n in names] == names, registered_order\n"),
              "");
}

TEST_F(GameWorldFacade, ScriptsMarkTheMapInitialised)
{
    // Only a connecting or initialising server starts running.
    const struct
    {
        int32_t before;
        int32_t after;
    } cases[] = {{mssNone, mssNone}, {mssConnecting, mssRunning}, {mssIniting, mssRunning}, {mssDisconnect, mssDisconnect}};
    // The rows share one map, so the flag and the state are both set anew in every round;
    // otherwise an InitOK left from the round before would satisfy the last check.
    for (const auto& c : cases)
    {
        Manager()->SetInitOK(false);
        Manager()->SetServerState(c.before);
        EXPECT_EQ(Run("test_marks_the_map_initialised"), "") << c.before;
        EXPECT_EQ(Manager()->GetServerState(), c.after) << c.before;
        // The flag is set in all four rows, also where the state stays as it was. The two are
        // independent results of the same call.
        EXPECT_TRUE(Manager()->GetInitOK());
    }
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::BalanceServer_MapServerInitOK");
}

TEST_F(GameWorldFacade, MapValuesReachTheScript)
{
    // 0xFFFFFFF0 is 4294967280; less 2^32 that is the -16 the script sees. Scripts that compare
    // ticks therefore have to expect negative values.
    Manager()->SetTick(0xFFFFFFF0u);
    const int lineID = GameData_GetMapFileLoader()->GetLineID(Manager()->GetRealMapID(), 1);
    // Written exactly as Python prints a tuple, with a blank after each comma, because it is
    // compared with repr().
    const std::string expected = "(" + std::to_string(Manager()->GetMapID()) + ", " +
                                 std::to_string(Manager()->GetRealMapID()) + ", " + std::to_string(lineID) + ")";
    // The tick is the 32-bit stamp of the pass, signed for the script.
    EXPECT_EQ(RunPython("gw = W.IPY_GameWorld()\n"
                        "assert gw.GetTick() == -16, gw.GetTick()\n"
                        "assert gw.GetGameWorldCount() == 3\n"
                        "assert isinstance(gw.GetHighResolutionTick(), float)\n"
                        "ids = (gw.GetMapID(), gw.GetRealMapID(), gw.GetLineID())\n"
                        "assert repr(ids) == '" + expected + "', ids\n"),
              "");
    // The line is looked up from the copy's index, which names itself.
    EXPECT_EQ(TraceOf("gw.GetLineID()"), "IPY_GameWorld::GetCurGameWorldIndex");
    EXPECT_EQ(TraceOf("gw.GetTick()"), "IPY_GameWorld::GetTick");
}

TEST_F(GameWorldFacade, CopyValues)
{
    EXPECT_EQ(Run("test_copy_values_on_the_current_copy"), "");
    // The script wrote through the view of the current copy, so the value must be found in copy 1
    // when read from C++.
    EXPECT_EQ(Manager()->GetGameWorldByIndex(1)->GetCloseFBTick(), -7);
    EXPECT_EQ(Run("test_tick_table"), "");
}

TEST_F(GameWorldFacade, BoundViewsActOnTheirCopy)
{
    // The views are bound to copies 2 and 0 while copy 1 is the current one. The two different
    // open states below show that each write reached its own copy.
    EXPECT_EQ(Run("test_bound_views"), "");
    EXPECT_EQ(Manager()->GetGameWorldByIndex(2)->GetOpenState(), 4);
    EXPECT_EQ(Manager()->GetGameWorldByIndex(0)->GetOpenState(), 2);
    EXPECT_TRUE(AssertLines().empty());
}

TEST_F(GameWorldFacade, WithoutACopyTheCopyMethodsFailNamingTheLookUp)
{
    // -1 stands for no current copy. The view bound to 7 fails the same way although it doesn't
    // depend on the current index, because the map has just the copies 0 to 2.
    Manager()->SetCurGameWorldIndex(-1);
    const char* calls[] = {"W.IPY_GameWorld().GetOpenState()", "W.IPY_GameWorld().SetPropertyID(1)",
                           "W.IPY_GameWorld(7).GetCurGameWorldIndex()", "W.IPY_GameWorld().Clear()",
                           "W.IPY_GameWorld().GetLineID()"};
    for (const char* call : calls)
        EXPECT_EQ(TraceOf(Fails(call)), "IPY_GameWorld::GetCurrentGameWorld") << call;
    // One line for each of the five calls. The condition in the text is the same for all of them,
    // so it is the trace point that tells where the failure arose: in the shared look-up, not in
    // the method called.
    EXPECT_EQ(AssertLines(), std::vector<std::string>(5, "assert fail: (curGameWorld)"));
    EXPECT_EQ(m_Log.Texts(lsFatal).size(), 5u);

    // The copies by pool index check their own look-up.
    EXPECT_EQ(TraceOf(Fails("W.IPY_GameWorld().GetOpenStateByFbIndex(3)")), "IPY_GameWorld::GetOpenStateByFbIndex");
    EXPECT_EQ(TraceOf(Fails("W.IPY_GameWorld().SetFBFirstOpenByFbIndex(-1, 0)")),
              "IPY_GameWorld::SetFBFirstOpenByFbIndex");
    // The five lines from above plus one for each of the two calls by pool index, 3 being just
    // past the last copy and -1 just before the first.
    EXPECT_EQ(AssertLines().size(), 7u);
    // A bound view needs no current copy; the map's methods need none either.
    EXPECT_EQ(TraceOf("assert W.IPY_GameWorld(0).GetCurGameWorldIndex() == 0\n"
                      "assert W.IPY_GameWorld().GetGameWorldCount() == 3\n"),
              "IPY_GameWorld::GetGameWorldCount");
}

TEST_F(GameWorldFacade, WithoutAMapEveryMapMethodFailsSilently)
{
    // Bound while the map is still current, because making a bound view needs the map. The first
    // call in the list below shows that failure.
    ASSERT_EQ(RunPython("gw = W.IPY_GameWorld(1)\n"), "");
    GetGameWorldUniverse()->SetCurGameWorldManager(nullptr);
    // The bound copy does not help: the map is needed for the look-up too.
    for (const char* call : {"W.IPY_GameWorld(0)", "W.IPY_GameWorld().GetTick()", "gw.SetInitOK(True)",
                             "W.IPY_GameWorld().GetOpenState()", "gw.GetBMChangeMapAskAt(0)"})
        EXPECT_EQ(RunPython(Fails(call)), "") << call;
    // An unbound view can be made; it acts once a map is current again.
    EXPECT_EQ(RunPython("gw = W.IPY_GameWorld()\n"), "");
    // The map must be put back before the unbound view is used. That view looks up its copy at the
    // time of the call, so it finds copy 1 although there was no map when it was made.
    GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
    EXPECT_EQ(RunPython("assert gw.GetCurGameWorldIndex() == 1\n"), "");
    // A missing map raises the same RuntimeError(0) as a failed assertion but writes no assertion
    // line, so the log alone doesn't reveal it.
    EXPECT_TRUE(AssertLines().empty());
}

TEST_F(GameWorldFacade, ObjectsAndThePlayerListOfTheCopy)
{
    // The proxies are compared by "this", the object they point to, since each call may hand out a
    // new Python proxy. An index past the last copy answers None here instead of raising, unlike
    // the open state by pool index. The proxies are dropped at the end of the snippet.
    ASSERT_EQ(RunPython("import IPY_GameObj\n"
                        "gw = W.IPY_GameWorld()\n"
                        "player = gw.CreateMirrorPlayer(b'" + MirrorBody() + "', 10, 10)\n"
                        "assert type(player).__name__ == 'IPY_Player', type(player)\n"
                        "players = gw.GetMapCopyPlayerManager()\n"
                        "assert players.GetPlayerCount() == 1\n"
                        "assert players.FindPlayerByID(100000000).this == player.this\n"
                        "assert gw.GetMapCopyPlayerManagerByFbIndex(1).this == players.this\n"
                        "assert gw.GetMapCopyPlayerManagerByFbIndex(0).this != players.this\n"
                        "assert gw.GetMapCopyPlayerManagerByFbIndex(3) is None\n"
                        "player = players = None\n"),
              "");
    // The player comes as its map-object view, a view of its own.
    EXPECT_EQ(TraceOf("obj = gw.GetObj(100000000, 1)\n"
                      "assert type(obj).__name__ == 'IPY_GameObj', type(obj)\n"
                      "assert obj.this == gw.GetObj(100000000, 1).this\n"
                      "assert obj.this != gw.GetMapCopyPlayerManager().FindPlayerByID(100000000).this\n"
                      "assert (obj.GetPosX(), obj.GetPosY()) == (10, 10)\n"
                      "obj = None\n"
                      "assert gw.GetObj(100000001, 1) is None\n"),
              "IPY_GameWorld::GetCurrentGameWorld");
    // Type 2 with an unknown ID also answers None, but leaves GetObj's own name, where the search
    // for a player above ended with the name of the copy look-up.
    EXPECT_EQ(TraceOf("assert gw.GetObj(5, 2) is None\n"), "IPY_GameWorld::GetObj");

    // Another type answers None without looking for a copy.
    Manager()->SetCurGameWorldIndex(-1);
    // Type 3 is answered before the copy look-up, so it gives None even with no current copy. The
    // look-up by pool index doesn't need a current copy either.
    EXPECT_EQ(TraceOf("assert gw.GetObj(100000000, 3) is None\n"
                      "assert gw.GetMapCopyPlayerManagerByFbIndex(1) is not None\n"),
              "IPY_GameWorld::GetMapCopyPlayerManagerByFbIndex");
    EXPECT_TRUE(AssertLines().empty());
    // The empty body of the last call isn't what fails: with a current copy it just answers None,
    // as a later test shows. The copy is looked up first.
    for (const char* call : {"gw.GetObj(100000000, 1)", "gw.GetObj(1, 2)", "gw.GetMapCopyPlayerManager()",
                             "gw.CreateMirrorPlayer(b'', 1, 1)"})
        EXPECT_EQ(TraceOf(Fails(call)), "IPY_GameWorld::GetCurrentGameWorld") << call;
    EXPECT_EQ(AssertLines().size(), 4u);
}

TEST_F(GameWorldFacade, SetCurGameWorldIndexTakesMinusOneUpToTheLastCopy)
{
    const struct
    {
        int index;
        int after;
        bool logged;
    } cases[] = {{-1, -1, false}, {2, 2, false}, {0, 0, false}, {3, 0, true}, {-2, 0, true}};
    // The rows build on each other: a refused index leaves the current one alone, so 3 and -2 both
    // end at the 0 set by the row before them. Reordering the rows changes what they must expect.
    for (const auto& c : cases)
    {
        // Cleared in every round, so that each row is judged by its own lines and an accepted
        // index must leave none.
        m_Log.Clear();
        EXPECT_EQ(TraceOf("W.IPY_GameWorld().SetCurGameWorldIndex(" + std::to_string(c.index) + ")"),
                  "IPY_GameWorld::SetCurGameWorldIndex");
        EXPECT_EQ(Manager()->GetCurGameWorldIndex(), c.after) << c.index;
        // An accepted index expects an empty list, so a stray line fails the row as well as a
        // missing one. The trace point is named in both cases.
        const std::vector<std::string> expected =
            c.logged ? std::vector<std::string>{"IPY_GameWorld::SetCurGameWorldIndex index(" + std::to_string(c.index) +
                                                ") <-1 || index > GameWorldCount(3)"}
                     : std::vector<std::string>{};
        EXPECT_EQ(m_Log.Lines("SetCurGameWorldIndex"), expected) << c.index;
    }
}

TEST_F(GameWorldFacade, OnCloseFBClosesTheMapsCurrentCopyEvenOnABoundView)
{
    // Both copies start open with the same state, so the values below show which of them was
    // closed.
    Manager()->GetGameWorldByIndex(1)->SetOpenState(3);
    Manager()->GetGameWorldByIndex(2)->SetOpenState(3);
    EXPECT_EQ(RunPython("W.IPY_GameWorld(2).OnCloseFB()\n"), "");
    // The view is bound to copy 2, yet copy 1 is closed because it is the current one. To close a
    // given copy, a caller has to make it current first.
    EXPECT_EQ(Manager()->GetGameWorldByIndex(1)->GetOpenState(), 0);
    EXPECT_EQ(Manager()->GetGameWorldByIndex(2)->GetOpenState(), 3);
    EXPECT_EQ(m_Log.Count("GameWorld fbIndex = 1 index = 1 close"), 1);
}

TEST_F(GameWorldFacade, MapLists)
{
    EXPECT_EQ(Run("test_map_lists"), "");
    EXPECT_EQ(Run("test_country_records"), "");
    EXPECT_EQ(Run("test_kept_values"), "");
    // The Python functions leave these values behind in the map; reading them here shows that they
    // reached it and were not just kept in the view.
    EXPECT_EQ(Manager()->GetExpRate(), 15000);
    EXPECT_TRUE(Manager()->GetNeedSavePlayerBackupFile());
}

TEST_F(GameWorldFacade, TheConsoleLineReachesTheScript)
{
    // The two bytes above 0x7F come back as they are, because the script gets bytes and not a
    // decoded text.
    Manager()->SetCurrentCMD("give 7 \xd2\xbb");
    EXPECT_EQ(RunPython("assert W.IPY_GameWorld().GetCurrentCMD() == b'give 7 \\xd2\\xbb'\n"), "");
}

TEST_F(GameWorldFacade, CharTrim) { EXPECT_EQ(Run("test_char_trim"), ""); }

TEST_F(GameWorldFacade, SomeMethodsNameNoTracePoint)
{
    const char* calls[] = {"gw.GetLineNO()", "gw.GetDebugLevel()", "gw.BeginPyNetTrafficMonitor(3)",
                           "gw.EndPyNetTrafficMonitor(3)", "gw.EventReport_SetEventReportParam(b'app', b'key')"};
    ASSERT_EQ(RunPython("gw = W.IPY_GameWorld()\n"), "");
    for (const char* call : calls)
    {
        // A marker no method uses: if it is still there after the call, the call set no name. It
        // is put back for each call so that one failure doesn't spoil the rest.
        SetTracePoint("before");
        EXPECT_EQ(RunPython(call), "") << call;
        EXPECT_EQ(GetTracePoint(), "before") << call;
    }
}

// The facades and values that have no game object of their own name no call,
// whatever they act on.
TEST_F(GameWorldFacade, TheViewsWithoutAnObjectNameNoCall)
{
    ASSERT_EQ(RunPython("import IPY_GameMap, IPY_GameObj, IPY_RoleItem, IPY_Script, IPY_SingleItem\n"
                        "gw = W.IPY_GameWorld()\n"
                        "script, trucks = gw.GetScript(), gw.GetAllFbNPCManager()\n"
                        "factory, point = IPY_SingleItem.IPY_ItemFactory(), IPY_GameMap.IPY_TPoint()\n"
                        "goods, params = IPY_RoleItem.IPY_SellItemList(), W.IPY_NotifyCodeList()\n"),
              "");
    const char* calls[] = {"script.OutputTrace()",     "trucks.GetTruckCount()", "trucks.Clear()",
                           "factory.CreateItem(-1)",    "point.SetPosX(3)",       "point.GetPosY()",
                           "goods.AddItem(1, 2)",       "goods.GetInstance()",    "params.AddInt(7)",
                           "params.AddStr(b'ab')",      "params.Clear()"};
    // These calls change the objects they act on, such as clearing the trucks or moving the point,
    // and still leave the marker alone. A crash log that shows a trace point may thus mean a call
    // made before one of these.
    for (const char* call : calls)
    {
        SetTracePoint("before");
        EXPECT_EQ(RunPython(call), "") << call;
        EXPECT_EQ(GetTracePoint(), "before") << call;
    }
    // These names are not among those that TearDown drops, so they go here, while the map still
    // exists.
    RunPython("script = trucks = factory = point = goods = params = None\n");
}

TEST_F(GameWorldFacade, TheTrafficMonitorCountsByKind)
{
    ASSERT_EQ(RunPython("gw = W.IPY_GameWorld()\n"
                        "gw.BeginPyNetTrafficMonitor(3)\n"),
              "");
    // The traffic is added from C++ between begin and end: 100 for the client and 20 for the inner
    // side. Kind 3 counts both, so the first end answers 120; the second finds the count already
    // closed and answers 0.
    Manager()->GetNetTraffic()->AddTraffic(100, nttClient);
    Manager()->GetNetTraffic()->AddTraffic(20, nttInner);
    EXPECT_EQ(RunPython("assert gw.EndPyNetTrafficMonitor(3) == 120\n"
                        "assert gw.EndPyNetTrafficMonitor(3) == 0\n"),
              "");
    // Another kind is refused by the monitor with its own line.
    EXPECT_EQ(RunPython("assert gw.EndPyNetTrafficMonitor(4) == 0\n"), "");
    EXPECT_EQ(m_Log.Count("invalid traffic type = 4"), 1);
}

TEST_F(GameWorldFacade, TimersWithoutTheLibraryGiveTheirDefaults)
{
    EXPECT_EQ(Run("test_timers_without_the_library"), "");
    // Checked before the next script function runs, since its calls would put other names in the
    // trace point.
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::GetTmpTimeCorrect");
    EXPECT_EQ(Run("test_register_timer_overloads"), "");
}

TEST_F(GameWorldFacade, EmbeddedFacades)
{
    EXPECT_EQ(Run("test_embedded_facades_live_in_the_view"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::GetScript");
}

TEST_F(GameWorldFacade, MapServerInfoRecords)
{
    EXPECT_EQ(Run("test_map_server_info_records"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_DBMapServerInfo::GetLogIndex");
    // Read back through the map's own manager: the time the script set is in the record itself,
    // under the key of ID 7 and "Online".
    EXPECT_EQ(Manager()->GetDBMapServerInfoManager()->GetDBMapServerInfo(7, "Online")->GetTime(), 123);
}

TEST_F(GameWorldFacade, PublishedMissions)
{
    EXPECT_EQ(Run("test_published_missions"), "");
    // The script ends with the list cleared, and the map's own count confirms it.
    EXPECT_EQ(Manager()->GetDBMissionPubManager()->GetCount(), 0);
    // The kept proxy of a cleared entry is refused before any method runs.
    EXPECT_TRUE(AssertLines().empty());
}

TEST_F(GameWorldFacade, ChangeMapAsks)
{
    // The ask is filled and queued from C++, so the script function has just one to find.
    // Neighbouring fields get different values, which lets a getter that reads the wrong one show.
    tagBMChangeMapAsk ask;
    ask.Type = 7;
    ask.PlayerID = 1001;
    ask.MapID = 102;
    ask.PosX = 30;
    ask.PosY = 40;
    ask.ChangeMapType = 1;
    ask.CopyMapID = 2;
    ask.Country = 3;
    ask.TeamID = 0xFFFFFFFEu;
    ask.TeamLV = 5;
    ask.FamilyID = 66;
    // The length is kept beside the text and set by hand; it must match the two bytes of "hi".
    ask.MsgLen = 2;
    ask.Msg = "hi";
    Manager()->AddBMChangeMapAsk(ask);
    EXPECT_EQ(Run("test_change_map_asks"), "");
    // The script function leaves the queue empty, seen here from the map's side.
    EXPECT_EQ(Manager()->GetBMChangeMapAskCount(), 0);
}

TEST_F(GameWorldFacade, UnboundRecordViewsFailTheirAssertion)
{
    EXPECT_EQ(Run("test_unbound_views"), "");
    // Five unbound views, five lines with the same condition. The trace point names the last
    // method called, which shows that a method sets its name before its assertion fails.
    EXPECT_EQ(AssertLines(), std::vector<std::string>(5, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_BMChangeMapAsk::GetMsg");
}

namespace
{
// The same map linked to a peer that plays the GameServer.
class GameWorldRequests : public GameWorldFacade
{
protected:
    // Set in the constructor because the test framework builds the fixture before it calls SetUp,
    // where the flag is read.
    GameWorldRequests() { m_WithLogic = true; }

    void SetUp() override
    {
        // The map comes first, then the link. The peer already listens at this point, so the
        // connection can be made before it is accepted, all in one thread.
        GameWorldFacade::SetUp();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
        ASSERT_EQ(RunPython("gw = W.IPY_GameWorld()\n"), "");
    }
    void TearDown() override
    {
        // The link is stopped before the map is destroyed, the reverse of the order in SetUp.
        m_Process->Stop();
        GameWorldFacade::TearDown();
    }

    // A packet frame for the GameServer (session 0, index 0xFFFF, header
    // bytes 0): u32 length, frame type 0, the 9-byte head, the data.
    static std::string Frame(BYTE kind, const std::string& data)
    {
        // The length leaves out its own four bytes. It counts the type byte, the 9-byte head (4 +
        // 2 + 1 + 1 + 1) and the data, so a frame without data says 10.
        return Bytes().u32(static_cast<uint32_t>(10 + data.size())).u8(0).u32(0).u16(0xFFFF).u8(kind).u8(0).u8(0).raw(data);
    }
    // Nothing came before: a heartbeat is sent and must be the next frame.
    void ExpectNothingBefore(const char* what)
    {
        // Frames arrive in the order they were sent, so anything sent earlier would be read in
        // place of the heartbeat. This proves that nothing was sent without waiting for a timeout.
        // The heartbeat sets the trace point, so a test must check its own before this or expect
        // the heartbeat's name.
        ASSERT_EQ(RunPython("gw.SendHeartBeat()\n"), "");
        EXPECT_EQ(m_Peer.ReadFrame(), Frame(7, "")) << what;
    }

    PeerSocket m_Peer;
    // The process object comes from a global getter and isn't owned here; the fixture just starts
    // and stops it.
    IGameServerProcess* m_Process = nullptr;
};

// A map-server info record in its typed envelope (type 0x26, 44 bytes).
std::string SavedInfo(uint32_t logID, const std::string& msg, uint32_t value, double time)
{
    // The 44 counts what follows it: 4 + 4 + 20 + 4 + 8 + 4. The message always takes its 20
    // bytes, so the length is the same for each record.
    return Bytes().u8(0x26).u16(44).u32(0).u32(logID).text(msg, 20).u32(value).f64(time).u32(0);
}
} // namespace

TEST_F(GameWorldRequests, RecordsToTheGameServer)
{
    // The arguments are wider than the fields they go into, and the high bits are dropped without
    // an error: 0x10203 becomes 0x0203, 0x1FF becomes 0xFF and the answer 0x102 becomes 2. The -1
    // goes out as 0xFFFFFFFF.
    EXPECT_EQ(RunPython("gw.SendToSubjectMapInit(0x01020304)\n"
                        "gw.GameServer_AddGameWorldDrop(-1, 0x10203, 0x1FF)\n"
                        "gw.SendGameServerMsg(b'\\xc4\\xe3 up')\n"
                        "gw.RouteServer_ChangeMapAnswer(9, 0x102, b'no')\n"),
              "");
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(8).u8(4).u32(0x01020304).u8(0)));
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(4).u8(2).u32(0xFFFFFFFF).u16(0x0203).u8(0xFF)));
    // The length counts bytes, not characters: two bytes above 0x7F, a blank, "u" and "p" make 5.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(1).u8(7).u16(5).raw("\xc4\xe3 up")));
    // The route answer goes out under packet kind 2, where the three records before it use kind 6.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(2, Bytes().u8(13).u32(9).u8(2).u8(2).raw("no")));
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::RouteServer_ChangeMapAnswer");
}

TEST_F(GameWorldRequests, TheGeneralPackTakesNoMoreThanTheDataHolds)
{
    SetTracePoint("before");
    // Zero bytes inside the data are data.
    EXPECT_EQ(RunPython("gw.SendGameServerGeneralPack(3, b'\\x00\\x01\\x02\\x03')\n"
                        "gw.SendGameServerGeneralPack(0, None)\n"),
              "");
    // The data has four bytes and the call asked for three, so the length rules and the fourth
    // byte stays behind.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(1).u8(22).u32(3).raw(std::string("\0\1\2", 3))));
    // None with a length of 0 is accepted and still sends a packet, one that carries just its
    // length.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(1).u8(22).u32(0)));
    // This must come before the heartbeat further down, which would set a name.
    EXPECT_EQ(GetTracePoint(), "before");

    // A length past the data is refused: nothing is read beyond it or sent.
    EXPECT_EQ(RunPython("gw.SendGameServerGeneralPack(5, b'ab')\n"
                        "gw.SendGameServerGeneralPack(1, None)\n"
                        "gw.SendGameServerGeneralPack(0xFFFFFFFF, b'ab')\n"),
              "");
    ExpectNothingBefore("refused general packs");
    EXPECT_EQ(m_Log.Lines("IPY_GameWorld::SendGameServerGeneralPack refused").size(), 3u);
    // A text is no byte string.
    EXPECT_EQ(RunPython("try:\n"
                        "    gw.SendGameServerGeneralPack(1, 'a')\n"
                        "except TypeError as e:\n"
                        "    assert \"argument 3 of type 'char *'\" in str(e), str(e)\n"
                        "else:\n"
                        "    raise AssertionError('a text was taken')\n"),
              "");
}

TEST_F(GameWorldRequests, MapServerInfoRecordsAreSavedInTheirEnvelope)
{
    // Asking for an unknown key creates its record, so the two calls for ID 3 add records that are
    // saved with value 0 and time 0. They are made in the order B, A to show that saving goes by
    // key and not by creation.
    EXPECT_EQ(RunPython("infos = gw.GetDBMapServerInfoManager()\n"
                        "info = infos.GetDBMapServerInfo(7, b'Online')\n"
                        "info.SetValue(5)\n"
                        "info.SetTime(2)\n"
                        "info.DataServer_SaveInfo()\n"
                        "infos.GetDBMapServerInfo(3, b'B')\n"
                        "infos.GetDBMapServerInfo(3, b'A')\n"
                        "infos.DataServer_SaveAllInfo()\n"),
              "");
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(2, SavedInfo(7, "Online", 5, 2.0)));
    // Every record, in the order of the keys "3_A", "3_B", "7_Online".
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(2, SavedInfo(3, "A", 0, 0.0)));
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(2, SavedInfo(3, "B", 0, 0.0)));
    // The record saved alone before is sent again: saving everything doesn't skip what has already
    // been saved.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(2, SavedInfo(7, "Online", 5, 2.0)));
    EXPECT_EQ(GetTracePoint(), "IPY_DBMapServerInfoManager::DataServer_SaveAllInfo");
}

TEST_F(GameWorldRequests, TalkTraceOfAMirrorPlayer)
{
    // The clock is fixed because its value is written into the trace, which is compared byte by
    // byte. The source is global, so it is taken back right after the script, before any check.
    SetDateTimeSource([] { return 45000.25; });
    EXPECT_EQ(RunPython("speaker = gw.CreateMirrorPlayer(b'" + MirrorBody() + "', 10, 10)\n"
                        "assert str(getattr(speaker, 'this', speaker)).endswith('_p_IPY_Player'), speaker\n"
                        "gw.DataServer_TalkTrace(b'world!', speaker, None, b'hello')\n"
                        "speaker = None\n"),
              "");
    SetDateTimeSource(nullptr);
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::DataServer_TalkTrace");
    // The channel is cut to five bytes; the listener's fields stay zero.
    const std::string trace = Bytes()
                                  .u8(0x23).u16(228)
                                  .u32(0).f64(45000.25).raw("world")
                                  .u32(100000000).text("acc_0", 65).text("Abc@0", 33)
                                  .u32(0).text("", 65).text("", 33)
                                  .u16(5).raw("hello");
    // The 228 in the trace counts the bytes behind it: 12 for the zero and the time, 5 for the
    // channel, 102 each for speaker and listener, and 7 for the counted text.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(2, trace));
    // Dropping the Python name didn't remove the mirror player; it stays in the copy's list, which
    // holds it on its own.
    EXPECT_EQ(Manager()->GetGameWorldByIndex(1)->GetMapCopyPlayerManager()->GetPlayerCount(), 1);
    // A body that holds no player makes none.
    EXPECT_EQ(RunPython("assert gw.CreateMirrorPlayer(b'', 1, 1) is None\n"), "");
}

TEST_F(GameWorldRequests, TalkTraceNeedsASpeaker)
{
    EXPECT_EQ(RunPython("gw.DataServer_TalkTrace(b'world', None, None, b'hi')\n"), "");
    // A missing speaker raises no error in the script. The call returns as usual and nothing goes
    // out, so the peer's next frame is the heartbeat.
    ExpectNothingBefore("a trace without a speaker");
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::SendHeartBeat");
}

TEST_F(GameWorldRequests, EventsWithoutTheEventShellAreLoggedInHex)
{
    SetTracePoint("before");
    // The third call claims 3 bytes of a 2-byte string. It answers False like the others, but for
    // its length and before the shell is looked at, so it leaves a "refused" line and no "NotInit"
    // line.
    EXPECT_EQ(RunPython("assert gw.EventShell_SendEvent(12, b'\\x01\\x00\\xab', 3) is False\n"
                        "assert gw.EventShell_SendEventEx(b'Login', 2, b'\\xff', 1) is False\n"
                        "assert gw.EventShell_SendEvent(12, b'ab', 3) is False\n"),
              "");
    // Every byte is written as two hex digits and a blank, so the lines end with a blank that
    // belongs to the expected text. The zero byte in the middle doesn't end the data.
    EXPECT_EQ(m_Log.Lines("EventShellDLL NotInit"),
              (std::vector<std::string>{"PySendEvent But EventShellDLL NotInit ! EventID 12 DataLen3  Data01 00 AB ",
                                        "PySendEventEx But EventShellDLL NotInit ! EventStr Login,DataLen=1  Data:FF "}));
    EXPECT_EQ(m_Log.Lines("IPY_GameWorld::EventShell_SendEvent refused").size(), 1u);
    EXPECT_EQ(GetTracePoint(), "before");
    // Without the event shell the server log record goes to the database side.
    SetDateTimeSource([] { return 45000.25; });
    EXPECT_EQ(RunPython("gw.DataServer_Rec(3, 10, 20, b'abc')\n"), "");
    SetDateTimeSource(nullptr);
    const std::string rec = Bytes()
                                .u8(20).u16(3).f64(45000.25).u16(static_cast<uint16_t>(Manager()->GetRealMapID()))
                                .u32(0).u32(10).u32(20).u16(3).raw("abc").u8(0);
    // This record travels in a frame of type 1, which has no 9-byte head: the length is the type
    // byte plus the 31 bytes of the record, 32.
    EXPECT_EQ(m_Peer.ReadFrame(), Bytes().u32(static_cast<uint32_t>(1 + rec.size())).u8(1).raw(rec).b);
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::DataServer_Rec");
}

TEST_F(GameWorldRequests, WithTheEventShellTheEventsGoToItAndTheServerLogRecordDoesNot)
{
    TempDir dir;
    CEventShellProxy* shell = CEventShellProxy::GetInstance();
    // The shell is one object for the whole process. Once started here it would change the outcome
    // of other tests, so it has to be ended within this one.
    ASSERT_TRUE(shell->Init(dir.Path().c_str(), "127.0.0.1", 9, 1, 2, 30));
    const std::string result = RunPython("assert gw.EventShell_SendEvent(12, b'\\x01\\x00\\xab', 3) is True\n"
                                         "assert gw.EventShell_SendEventEx(b'Login', 2, b'\\xff\\x01', 1) is True\n"
                                         "gw.DataServer_Rec(3, 10, 20, b'abc')\n");
    // The script's result is kept and judged after this line, so a failed snippet can't leave the
    // shell running. Ending it also writes the last log line counted below.
    shell->Deinit();
    EXPECT_EQ(result, "");
    // With the shell running, the record is dropped and this line is logged in its place, while
    // the call still names itself.
    EXPECT_EQ(m_Log.Lines("Don't Call"),
              std::vector<std::string>{"EventShellDLL is useable.Don't Call IPY_GameWorld::DataServer_Rec again"});
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::DataServer_Rec");
    ExpectNothingBefore("the server log record");
    // The shell's own log: its start, the two events (the second with the
    // script's length and the two zeros the facade adds) and its end.
    std::vector<std::string> events;
    std::string text = TempDir::Read(dir.Path() + "Quillbridge.log");
    // Each log line has a prefix up to its first tab, which is cut off. The search then jumps to
    // the line's end, so further tabs stay part of the event: of "x, tab, EVENT, tab, 12" the text
    // "EVENT, tab, 12" is kept. A last line without a newline is taken to the end of the text, and
    // the next search ends the loop.
    for (size_t pos = 0; (pos = text.find('\t', pos)) != std::string::npos;)
    {
        const size_t end = text.find('\n', pos);
        events.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], "EVENT\t12\t3\t01 00 AB ");
    // The script gave two bytes but a length of 1, so FF alone is logged.
    EXPECT_EQ(events[2], "EVENTEX\tLogin\t2\t1\tFF \t0\t0");
    EXPECT_EQ(events[3], "DEINIT");
}

TEST_F(GameWorldRequests, QueueCounts)
{
    // The peer has sent nothing, so the receive count is exactly 0, while for the send queue just
    // the lower bound is checked.
    EXPECT_EQ(RunPython("assert gw.GetSendPacketQueueCnt() >= 0\n"
                        "assert gw.GetRecvPacketQueueCnt() == 0\n"),
              "");
}

TEST_F(GameWorldRequests, TheScriptsReportTheMapPrepared)
{
    // The state must be one from which the server may start running; from mssNone the report would
    // leave it unchanged.
    Manager()->SetServerState(mssIniting);
    EXPECT_EQ(RunPython("gw.SetInitOK(True)\n"
                        "gw.BalanceServer_MapServerInitOK()\n"),
              "");
    EXPECT_EQ(Manager()->GetServerState(), mssRunning);
    // The prepared record of map 101 with the dungeon type of copy 1.
    const std::string prepared = Bytes().u8(2).u32(101).text("", 5).u8(0).text("", 12);
    // A frame of type 1 again: the record is 1 + 4 + 5 + 1 + 12 = 23 bytes, so the length says 24.
    EXPECT_EQ(m_Peer.ReadFrame(), Bytes().u32(static_cast<uint32_t>(1 + prepared.size())).u8(1).raw(prepared).b);
}

TEST_F(GameWorldRequests, TheDungeonViewRegistersItsCopy)
{
    // The view of copy 2's dungeon still registers the current copy 1.
    EXPECT_EQ(RunPython("import IPY_GameFB\n"
                        "fb = W.IPY_GameWorld().GetGameFBByFbIndex(2)\n"
                        "fb.GameServer_RegisterFBInfo(0x10005, b'fb')\n"
                        "fb.GameServer_FbInfoRefresh(-1)\n"
                        "fb.SendToFamilyVSListMapFamilyWarEnd(9)\n"
                        "fb = None\n"),
              "");
    const uint32_t mapID = static_cast<uint32_t>(Manager()->GetMapID());
    const uint16_t line = static_cast<uint16_t>(Manager()->GetGameLogic()->GetLineID());
    // Looked up with index 1, the current copy, although the script used the dungeon view of copy
    // 2. It goes out as 32 bits behind the 16-bit line of the game logic; the two are separate
    // values.
    const uint32_t copyLine = static_cast<uint32_t>(GameData_GetMapFileLoader()->GetLineID(Manager()->GetRealMapID(), 1));
    // The property 0x10005 is cut to its low 16 bits and goes out as 5; in the refresh after it,
    // -1 goes out as 0xFFFF.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(1).u8(5).u32(mapID).u16(line).u32(copyLine).u16(5).u16(2).raw("fb")));
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(1).u8(6).u32(mapID).u16(line).u32(copyLine).u16(0xFFFF)));
    // The copy has no family war: both families are 0.
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(6, Bytes().u8(8).u8(3).u32(9).u32(0).u32(0)));
    EXPECT_EQ(GetTracePoint(), "IPY_GameFB::SendToFamilyVSListMapFamilyWarEnd");
}
