/*
 * Checks the script loader's work queues from the producer's call to the Python function that
 * runs. Producers put asks into one queue for each kind of work, and Process drains the queues in
 * a fixed order, decoding packets and marking scripts that fail. The test script Work.py notes its
 * calls in a list, and most tests compare that list's text with the expected order. The fixture
 * loads a small registry and empties the list before each test. The last test works on the pool of
 * asks and on the queue class directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// Python calls QueueFromScript as a plain function with no loader argument, so it finds the loader
// here. SetUp fills the pointer and TearDown clears it, so a script may call Queue only while a
// test of the fixture runs.
ScriptLoader* g_Loader = nullptr;

// LoaderHelper.Queue(className, value): a script queues game-system work.
PyObject* QueueFromScript(PyObject*, PyObject* args)
{
    const char* name = nullptr;
    int value = 0;
    // The format "yi" wants a bytes object and an int; a str is refused. On a mismatch
    // PyArg_ParseTuple has already set the Python exception, and returning null passes it on to
    // the script.
    if (!PyArg_ParseTuple(args, "yi", &name, &value))
        return nullptr;
    g_Loader->RunGameSysScript(name, value);
    Py_RETURN_NONE;
}

// The packet readers that the tests bind: a 4-byte client record (3, 7) and a
// 12-byte GameServer record (2, 1); each keeps the last packet it read.
std::string g_ClientRecord;
int g_ClientReads = 0;
int ReadClientRecord(const BYTE* data, int32_t length)
{
    // Counted before the length check, so a refused packet counts as a read as well. The tests use
    // this to tell a packet that failed to decode from one that was never decoded.
    ++g_ClientReads;
    g_ClientRecord.clear();
    if (length != 4)
        return 0;
    g_ClientRecord.assign(reinterpret_cast<const char*>(data), 4);
    return 4;
}
int ReadServerRecord(const BYTE*, int32_t length)
{
    return length == 12 ? 12 : 0;
}

// The first two sections bind packet pairs, the others bind a class name to a function. Both pairs
// and the class PlayerLogin lead to Player in Work.py and share one record, so a run through one
// of them shows in the counters of all three.
const char* kRegistry = "[Work]\n"
                        "ScriptName=Work.py\n"
                        "RegisterPackCount=1\n"
                        "PacketCMD_1=3\n"
                        "PacketSubCMD_1=7\n"
                        "PacketCallFunc_1=Player\n"
                        "[ServerWork]\n"
                        "ScriptName=Work.py\n"
                        "RegisterPackCount=1\n"
                        "PacketCMD_1=2\n"
                        "PacketSubCMD_1=1\n"
                        "PacketCallFunc_1=Player\n"
                        "[Record]\nScriptName=Work.py\nRegType=1\nClassName=Record\nFuncName=Record\n"
                        "[Other]\nScriptName=Work.py\nRegType=1\nClassName=Other\nFuncName=Other\n"
                        "[Fail]\nScriptName=Work.py\nRegType=1\nClassName=Fail\nFuncName=Fail\n"
                        "[Requeue]\nScriptName=Work.py\nRegType=1\nClassName=Requeue\nFuncName=Requeue\n"
                        "[Login]\nScriptName=Work.py\nRegType=1\nClassName=PlayerLogin\nFuncName=Player\n";

class ScriptQueues : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CPythonScriptEx* host = CPythonScriptEx::GetInstance();
        // GoogleTest calls this again when the tests are repeated in one process, while the module
        // and the readers need to be made only once.
        static bool made = false;
        if (!made)
        {
            made = true;
            host->AddMethod("Queue", QueueFromScript, "");
            host->InitModule("LoaderHelper");
            PythonPacketParse::RegisterReader(3, 7, "OnCTestRecord", &ReadClientRecord);
            ServerPythonPacketParse::RegisterReader(2, 1, "OnMTeamRefresh", &ReadServerRecord);
        }
    }

    void SetUp() override
    {
        g_Loader = &m_Loader;
        g_ClientReads = 0;
        ASSERT_TRUE(Load(m_Loader, kRegistry));
        m_Loader.SetStatisticsOn(true);
        // The lines below work on Python objects directly, which is allowed only while the
        // interpreter lock is held.
        CPythonScript::GILHold hold;
        // The scripts are found through the search path, whoever set it.
        std::vector<std::string> path = SysPath();
        if (std::find(path.begin(), path.end(), Root()) == path.end())
        {
            // PyList_Insert takes a reference of its own, so the new string is released
            // afterwards. The path list from PySys_GetObject is borrowed and must not be released.
            PyObject* item = PyUnicode_FromString(Root().c_str());
            PyList_Insert(PySys_GetObject("path"), 0, item);
            Py_DECREF(item);
        }
        // The Work module stays loaded between tests, so its list still holds the calls of the
        // test before until Reset empties it.
        PyObject* result = CPythonScriptEx::GetInstance()->CallFunction(WorkFile(), "Reset", nullptr);
        ASSERT_NE(result, nullptr);
        Py_DECREF(result);
    }
    void TearDown() override { g_Loader = nullptr; }

    // Writes the text as Script.ini in the test's own directory and loads that. A second call
    // within a test replaces the file and the loader's records, so record pointers taken earlier
    // must be looked up again.
    bool Load(ScriptLoader& loader, const std::string& text)
    {
        return loader.Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", text), Root() + "/");
    }
    static std::string Root() { return ScriptsDir() + "/queue"; }
    static std::string WorkFile() { return Root() + "/Work.py"; }

    // Work.calls as its text.
    static std::string Calls()
    {
        CPythonScript::GILHold hold;
        PyObject* module = PyImport_ImportModule("Work");
        PyObject* calls = module ? PyObject_GetAttrString(module, "calls") : nullptr;
        PyObject* repr = calls ? PyObject_Repr(calls) : nullptr;
        std::string text = repr ? PyUnicode_AsUTF8(repr) : "<none>";
        Py_XDECREF(repr);
        Py_XDECREF(calls);
        Py_XDECREF(module);
        PyErr_Clear();
        return text;
    }

    TempDir m_Dir;
    TempDir m_ProgramDir;
    ScriptLoader m_Loader{ScriptLoader::kClientLoader};
};
} // namespace

TEST_F(ScriptQueues, EveryQueueRunsInItsOrderWithItsArguments)
{
    // The values 1 to 9 number the expected order of running, which is far from the order of
    // queueing. The debug ask carries no number and comes last.
    m_Loader.RunGameSysScript("Record", 9);
    m_Loader.AddDebugAsk("Hello", 0);
    m_Loader.RunMapItemScript("Record", 8);
    m_Loader.RunBossSummonScript("Record", 7);
    m_Loader.RunNPCRefreshScript("Record", 6);
    m_Loader.RunNPCBackgroundScript("Record", 5);
    m_Loader.RunPlayerBackgroundScript("Record", 4);
    m_Loader.RunPlayerMessageScript(33, "PlayerLogin", 3);
    // The packet has an explicit length, as binary data may hold zero bytes. Player 22 and value 2
    // reach the script as ('Player', 22, 2), while the bytes go to the reader.
    m_Loader.AddPackAsk(22, 2, 3, 7, std::string("\x03\x07\xAA\xBB", 4));
    m_Loader.RunInitScript("Record", 1);

    EXPECT_EQ(m_Loader.Process(1, 1, 1), 1);
    EXPECT_EQ(Calls(), "[('Record', 1), ('Player', 22, 2), ('Player', 33, 3), ('Record', 4), ('Record', 5), "
                       "('Record', 6), ('Record', 7), ('Record', 8), ('Record', 9), ('Hello',)]");
    EXPECT_EQ(g_ClientRecord, std::string("\x03\x07\xAA\xBB", 4));
    EXPECT_EQ(m_Loader.m_PythonPacketParse.PlayerKey, 22);
}

TEST_F(ScriptQueues, AWorkValueOfZeroSkipsItsQueueForThePass)
{
    m_Loader.RunPlayerBackgroundScript("Record", 1);
    m_Loader.RunNPCBackgroundScript("Record", 2);
    m_Loader.RunNPCRefreshScript("Record", 3);
    m_Loader.RunBossSummonScript("Record", 4);
    m_Loader.RunMapItemScript("Record", 5);
    // With the three work values at 0, the player, NPC and map item background queues keep their
    // asks. NPC refresh and boss summon work runs all the same, and the boss run, being the later
    // one, leaves the note checked below.
    m_Loader.Process(0, 0, 0);
    EXPECT_EQ(Calls(), "[('Record', 3), ('Record', 4)]");
    EXPECT_EQ(m_Loader.m_PlayerBackgroundQueue.Count(), 1);
    EXPECT_EQ(m_Loader.m_NPCBackgroundQueue.Count(), 1);
    EXPECT_EQ(m_Loader.m_MapItemBackgroundQueue.Count(), 1);
    // The work value the pass hands over is the one the statistics note.
    EXPECT_EQ(m_Loader.FindClassScript("Record")->LastRunNote, "0 = NPCState");
    // Map item work is the last of the three to run and notes 30, so the third argument is its
    // work value.
    m_Loader.Process(10, 20, 30);
    EXPECT_EQ(m_Loader.FindClassScript("Record")->LastRunNote, "30 = MapItemState");
    EXPECT_EQ(Calls(), "[('Record', 3), ('Record', 4), ('Record', 1), ('Record', 2), ('Record', 5)]");
}

TEST_F(ScriptQueues, ABusyBackgroundQueueIsClearedAndTheNewWorkDropped)
{
    LogCapture log;
    m_Loader.RunNPCBackgroundScript("Record", 1);
    // Finds the first ask still waiting, empties the queue and is dropped itself, so the count is
    // 0 and not 1. The third ask then finds an empty queue and stays.
    m_Loader.RunNPCBackgroundScript("Record", 2);
    EXPECT_EQ(m_Loader.m_NPCBackgroundQueue.Count(), 0);
    EXPECT_TRUE(HasLine(log, lsDebug, "ScriptLoader::AddStateAsk, m_NPCBackgroundQueue, queue->Count() = 1"));
    m_Loader.RunNPCBackgroundScript("Record", 3);
    EXPECT_EQ(m_Loader.m_NPCBackgroundQueue.Count(), 1);

    // Game-system work is never cleared: three calls, three runs, in order.
    m_Loader.RunGameSysScript("Record", 7);
    m_Loader.RunGameSysScript("Other", 8);
    m_Loader.RunGameSysScript("Record", 9);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Record', 3), ('Record', 7), ('Other', 8), ('Record', 9)]");
}

TEST_F(ScriptQueues, AMissingClassQueuesNothing)
{
    LogCapture log;
    // The class is looked up when the work is queued, so the error is logged without a Process
    // call.
    m_Loader.RunNPCBackgroundScript("NoSuchClass", 1);
    m_Loader.RunGameSysScript("NoSuchClass", 1);
    m_Loader.RunPlayerMessageScript(1, "NoSuchClass", 1);
    EXPECT_TRUE(HasLine(log, lsLogicError, "ScriptLoader::RunNPCBackgroundScript script NoSuchClass not found!"));
    EXPECT_EQ(m_Loader.m_NPCBackgroundQueue.Count(), 0);
    EXPECT_EQ(m_Loader.GameSysQueue.Count(), 0);
    EXPECT_EQ(m_Loader.m_PlayerMessageQueue.Count(), 0);
}

TEST_F(ScriptQueues, WorkQueuedBeforeARegistryLoadRunsWithTheNewRecords)
{
    // The asks name records of the registry they were queued under; the load
    // deletes those, and the runs must find the new ones.
    m_Loader.RunGameSysScript("Record", 1);
    m_Loader.AddPackAsk(3, 4, 3, 7, std::string("\x03\x07\x01\x02", 4));
    ASSERT_TRUE(Load(m_Loader, kRegistry));
    m_Loader.SetStatisticsOn(true);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Player', 3, 4), ('Record', 1)]");
    // The record is fetched anew after the load. Its count began at 0, so a count of 1 shows that
    // the old ask ran through the new record.
    EXPECT_EQ(m_Loader.FindClassScript("Record")->RunCount, 1);
    EXPECT_EQ(m_Loader.FindScript(WorkFile(), "Player")->RunCount, 1);

    // And the queues' own asks serve again, each with what its producer set.
    m_Loader.RunPlayerMessageScript(8, "PlayerLogin", 9);
    m_Loader.RunGameSysScript("Other", 2);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Player', 3, 4), ('Record', 1), ('Player', 8, 9), ('Other', 2)]");
}

TEST_F(ScriptQueues, WorkQueuedByAScriptRunsInTheSamePass)
{
    // The script queues itself through LoaderHelper.Queue with a value one lower each time. The
    // pass takes asks until the queue is empty, which gives 2, 1 and 0 in a single call.
    m_Loader.RunGameSysScript("Requeue", 2);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Requeue', 2), ('Requeue', 1), ('Requeue', 0)]");
    EXPECT_EQ(m_Loader.GameSysQueue.Count(), 0);
}

TEST_F(ScriptQueues, PacketAsksAreCheckedDecodedAndReported)
{
    LogCapture log;
    // The pair is checked against the registry when the packet is added, so an unregistered one is
    // logged and does not enter the queue.
    m_Loader.AddPackAsk(1, 0, 9, 9, std::string("\x09\x09", 2));
    EXPECT_TRUE(HasLine(log, lsInfo, "(9, 9) pack UnRegistered. ..\\ShareDefine\\ScriptLoader : 416"));
    EXPECT_EQ(m_Loader.m_PlayerInputQueue.Count(), 0);

    std::vector<int32_t> failed;
    m_Loader.SetPackErrorHook([&](int32_t player, const BYTE* data, int32_t length) {
        failed.push_back(player);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)),
                  std::string("\x03\x07\x01", 3));
    });
    m_Loader.SetPlayerCheckHook([](int32_t player) { return player != 5; });
    m_Loader.AddPackAsk(5, 100, 3, 7, std::string("\x03\x07\x01\x02", 4)); // player leaving: dropped
    m_Loader.AddPackAsk(6, 200, 3, 7, std::string("\x03\x07\x01", 3));     // does not decode
    m_Loader.AddPackAsk(7, 300, 3, 7, std::string("\x03\x07\x05\x06", 4));
    // An ask passes the player check, then the decoder, then reaches the script. Player 5 stops at
    // the first step, player 6 at the second, and only player 7 gets a script call; the error hook
    // hears of player 6 alone.
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Player', 7, 300)]");
    EXPECT_EQ(failed, std::vector<int32_t>{6});
    // The dropped packet was never decoded.
    EXPECT_EQ(g_ClientReads, 2);
}

TEST_F(ScriptQueues, TheServerLoaderDecodesWithTheServerReaderAndLogsARefusedPacket)
{
    ScriptLoader server(ScriptLoader::kServerLoader);
    ASSERT_TRUE(Load(server, kRegistry));
    LogCapture log;
    std::vector<int32_t> failed;
    server.SetPackErrorHook([&](int32_t player, const BYTE*, int32_t) { failed.push_back(player); });
    // Twelve bytes of 2 with the second one replaced by 1 make a packet that starts with the pair
    // (2, 1) and has the length the reader wants.
    server.AddPackAsk(1, 11, 2, 1, std::string(12, '\x02').replace(1, 1, "\x01"));
    server.AddPackAsk(2, 22, 2, 1, std::string("\x02\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 11));
    // A client packet type means nothing to the server reader.
    server.AddPackAsk(3, 33, 3, 7, std::string("\x03\x07\x00\x00", 4));
    // The order of the three packets matters. An unknown pair answers with the result of the
    // packet before it, so player 3 is refused here because player 2's packet failed just before;
    // right after player 1's packet the same bytes would count as decoded.
    server.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Player', 1, 11)]");
    EXPECT_EQ(failed, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(HasLine(log, lsSystemError,
                        "m_ServerPythonPacketParse.OnRecvPacket, 02 01 00 00 00 00 00 00 00 00 00 "));
    EXPECT_EQ(g_ClientReads, 0);
}

TEST_F(ScriptQueues, AFailedScriptHoldsItsQueueUntilTheNextReload)
{
    m_Loader.RunGameSysScript("Fail", 1);
    m_Loader.Process(1, 1, 1);
    tagIniScript* fail = m_Loader.FindClassScript("Fail");
    ASSERT_TRUE(fail->IsError);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the time that follows it varies.
    EXPECT_EQ(fail->ErrorNote.rfind("Script Error,time = ", 0), 0u);
    EXPECT_NE(LogFileText().find("OUTPUT\tkind 0\tFunc : " + WorkFile() + " , Fail Failed!"), std::string::npos);

    // A1, B1, A2 with A failed before: A1 is dropped, B1 and A2 wait.
    m_Loader.RunGameSysScript("Fail", 2);
    m_Loader.RunGameSysScript("Record", 3);
    m_Loader.RunGameSysScript("Fail", 4);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Fail', 1)]");
    EXPECT_EQ(m_Loader.GameSysQueue.Count(), 2);
    // This pass starts with value 3, which runs, and then takes value 4, which is dropped because
    // Fail is still marked. The queue is empty although Fail has run only once.
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Fail', 1), ('Record', 3)]");
    EXPECT_EQ(m_Loader.GameSysQueue.Count(), 0);

    // With continue on error every ask runs.
    m_Loader.SetContinueOnError(true);
    m_Loader.RunGameSysScript("Fail", 5);
    m_Loader.RunGameSysScript("Record", 6);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Fail', 1), ('Record', 3), ('Fail', 5), ('Record', 6)]");
}

TEST_F(ScriptQueues, WithoutStatisticsAFailureIsStillMarked)
{
    m_Loader.SetStatisticsOn(false);
    m_Loader.RunGameSysScript("Fail", 1);
    m_Loader.RunGameSysScript("Fail", 2);
    m_Loader.Process(1, 1, 1);
    // Not looked up before a run, so the marked script runs again.
    EXPECT_EQ(Calls(), "[('Fail', 1), ('Fail', 2)]");
    // The error mark is set with or without statistics; the run counter moves only when they are
    // on.
    EXPECT_TRUE(m_Loader.FindClassScript("Fail")->IsError);
    EXPECT_EQ(m_Loader.FindClassScript("Fail")->RunCount, 0);
}

TEST_F(ScriptQueues, StatisticsCountAndTimeEveryRun)
{
    m_Loader.RunGameSysScript("Record", 1);
    m_Loader.RunGameSysScript("Record", 2);
    m_Loader.Process(1, 1, 1);
    tagIniScript* record = m_Loader.FindClassScript("Record");
    EXPECT_EQ(record->RunCount, 2);
    EXPECT_EQ(record->LastRunNote, "1 = GameWolrdState");
    // A run may be too short for the clock to show, so the times are checked only against lower
    // bounds.
    EXPECT_GE(record->ProcessTime, 0.0);
    EXPECT_GE(record->TotalTime, record->ProcessTime);
    EXPECT_FALSE(record->IsError);

    // Work for a script that the registry does not hold ends the queue's run.
    m_Loader.AddStateAsk(m_Loader.GameSysQueue, Root() + "/Nowhere.py", "Nothing", 0, "GameSysQueue", false);
    // AddStateAsk above takes a script path and a function and skips the lookup by class, which is
    // how an unregistered script gets into the queue. This ask stands behind it.
    m_Loader.RunGameSysScript("Record", 3);
    m_Loader.Process(1, 1, 1);
    EXPECT_NE(LogFileText().find("OUTPUT\tkind 0\tCan'tFindFile : " + Root() + "/Nowhere.py, Nothing"),
              std::string::npos);
    EXPECT_EQ(m_Loader.GameSysQueue.Count(), 1);
    // The unregistered ask was taken by the pass before, so the waiting one runs now. The record
    // pointer still holds, as no registry was loaded in between.
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(record->RunCount, 3);
}

TEST_F(ScriptQueues, AProgramExceptionEndsTheRunAndIsReported)
{
    LogCapture log;
    std::vector<std::string> reported;
    m_Loader.SetScriptErrorHook([&](const tagScriptAsk& ask, const std::string& text) {
        EXPECT_EQ(ask.Object, 4);
        reported.push_back(text);
    });
    // The return type has to be written out: the body has no return statement, so the lambda would
    // otherwise return void and not fit a hook that answers bool.
    m_Loader.SetPlayerCheckHook([](int32_t) -> bool { throw std::runtime_error("check failed"); });
    CPythonScriptEx::GetInstance()->BeginTrace();
    m_Loader.AddPackAsk(4, 1, 3, 7, std::string("\x03\x07\x01\x02", 4));
    m_Loader.AddPackAsk(5, 1, 3, 7, std::string("\x03\x07\x01\x02", 4));
    // Sets the name that the report gives after "Func:". It is set while the trace is on, between
    // BeginTrace and EndTrace.
    SetTracePoint("IPY_Test::Method");
    m_Loader.Process(1, 1, 1);
    CPythonScriptEx::GetInstance()->EndTrace();

    ASSERT_EQ(reported.size(), 1u);
    // Only the start is compared, up to the bracket after the exception's message.
    EXPECT_EQ(reported[0].rfind("ScriptLoader::RunScript, Func: IPY_Test::Method, Script: " + WorkFile() +
                                    ", Player Error. Msg = check failed(",
                                0),
              0u)
        << reported[0];
    // The same text goes to three places: the hook, the log and the record's error note.
    EXPECT_TRUE(HasLine(log, lsSystemError, reported[0]));
    tagIniScript* record = m_Loader.FindScript(WorkFile(), "Player");
    EXPECT_TRUE(record->IsError);
    EXPECT_NE(record->ErrorNote.find(reported[0]), std::string::npos);
    // The ask of player 4 was used up by the exception, and that of player 5 waits for the next
    // pass. The check comes before the script, so the call list stays empty.
    EXPECT_EQ(m_Loader.m_PlayerInputQueue.Count(), 1);
    EXPECT_EQ(Calls(), "[]");
}

TEST_F(ScriptQueues, DebugAsksRunAFunctionOrSourceLines)
{
    // Kind 0 names a function of GameDebug.py. Kinds 1 and 10 carry source whose first line is a
    // heading and is not run, with either line ending. Kind 5 queues nothing, so the count is 3.
    // The function ask has to come first, since it would empty a queue that already holds work.
    m_Loader.AddDebugAsk("Hello", 0);
    m_Loader.AddDebugAsk("Administrator Cmd\r\nimport Work\r\nWork.calls.append(('Admin', 1))", 1);
    m_Loader.AddDebugAsk("Header\nimport Work\nWork.calls.append(('Ten', 10))\n", 10);
    m_Loader.AddDebugAsk("ignored", 5);
    EXPECT_EQ(m_Loader.m_DebugQueue.Count(), 3);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Hello',), ('Admin', 1), ('Ten', 10)]");

    // A command of one line is dropped and the rest waits for the next pass.
    m_Loader.AddDebugAsk("Administrator Cmd\r\n", 1);
    m_Loader.AddDebugAsk("Header\nimport Work\nWork.calls.append(('Later',))", 1);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(m_Loader.m_DebugQueue.Count(), 1);
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(Calls(), "[('Hello',), ('Admin', 1), ('Ten', 10), ('Later',)]");

    // Failures are reported and the queue goes on.
    m_Loader.AddDebugAsk("Broken", 0);
    m_Loader.AddDebugAsk("Header\nraise KeyError('x')", 1);
    m_Loader.AddDebugAsk("Header\nimport GameDebug\nGameDebug.Hello()", 1);
    m_Loader.Process(1, 1, 1);
    std::string text = LogFileText();
    EXPECT_NE(text.find("OUTPUT\tkind 0\tFunc : " + Root() + "/GameDebug.py , Broken Failed!"), std::string::npos);
    // Source lines have neither a script file nor a function name, so both places in the message
    // are empty.
    EXPECT_NE(text.find("OUTPUT\tkind 0\tFunc :  ,  Failed!"), std::string::npos);
    EXPECT_EQ(Calls(), "[('Hello',), ('Admin', 1), ('Ten', 10), ('Later',), ('Hello',)]");

    // A function ask finding the queue busy empties it, like any background work.
    m_Loader.AddDebugAsk("Header\nimport Work\nWork.calls.append(('Lost',))", 1);
    m_Loader.AddDebugAsk("Hello", 0);
    EXPECT_EQ(m_Loader.m_DebugQueue.Count(), 0);
}

TEST_F(ScriptQueues, AReloadRunsTheInitialisationScriptThenTheReloadList)
{
    LogCapture log;
    // Leaves a marked script behind, so that the check after the reload can show the mark is taken
    // away.
    m_Loader.RunGameSysScript("Fail", 1);
    m_Loader.Process(1, 1, 1);
    ASSERT_TRUE(m_Loader.FindClassScript("Fail")->IsError);

    // Set by the console thread, taken by the next pass.
    std::thread console([&] { m_Loader.SetReloadList({"Record", "Other"}); });
    // Joining first makes sure that the list is set before the pending flag is read.
    console.join();
    EXPECT_TRUE(m_Loader.IsReloadPending());
    m_Loader.Process(1, 1, 1);
    EXPECT_FALSE(m_Loader.IsReloadPending());
    EXPECT_FALSE(m_Loader.FindClassScript("Fail")->IsError);
    // No "InitPython" class: ZvConfig.py of the script root, after the lookup's line.
    EXPECT_TRUE(HasLine(log, lsError, "ScriptLoader::FindClassScript, curScript Name = InitPython"));
    EXPECT_TRUE(HasLine(log, lsDebug, "InitPython file:" + Root() + "/ZvConfig.py"));
    EXPECT_TRUE(HasLine(log, lsDebug, "InitPython func:InitPython"));
    std::string calls = Calls();
    EXPECT_NE(calls.find("('ZvInit',)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("('Other', "), std::string::npos) << calls;
    // Positions in the text stand for the order of the calls. A missing Record would give npos,
    // the largest value, and fail the second comparison; a missing Other would not, which is why
    // its presence is checked on its own above.
    EXPECT_LT(calls.find("('ZvInit',)"), calls.find("('Record', "));
    EXPECT_LT(calls.find("('Record', "), calls.find("('Other', "));

    // A registry with the class uses its script and function.
    ASSERT_TRUE(Load(m_Loader, std::string(kRegistry) +
                                   "[Init]\nScriptName=Work.py\nRegType=1\nClassName=InitPython\n"
                                   "FuncName=InitFromClass\n"));
    // An empty list still asks for a reload, so the initialisation function runs with nothing
    // after it.
    m_Loader.SetReloadList({});
    m_Loader.Process(1, 1, 1);
    EXPECT_NE(Calls().find("('InitFromClass',)"), std::string::npos);
}

TEST_F(ScriptQueues, TheStateDumpListsEveryRecordAndClass)
{
    LogCapture log;
    m_Loader.RunGameSysScript("Record", 1);
    m_Loader.Process(1, 1, 1);
    m_Loader.LogScriptState();
    EXPECT_TRUE(HasLine(log, lsInfo, "-----------------ScriptLoader::LogScriptState"));
    // Records: the two packet entries share Work.py's Player; five classes,
    // "PlayerLogin" served by that same record.
    EXPECT_TRUE(HasLine(log, lsInfo, "-----------------script Counnt = 5"));
    EXPECT_TRUE(HasLine(log, lsInfo, "-----------------m_ClassScripts Counnt = 5"));
    int recordLines = 0;
    for (const auto& line : log.Lines())
        if (line.second.rfind("-->IsError = ", 0) == 0)
            ++recordLines;
    // Records and classes are listed in lines of the same form, 5 + 5 = 10.
    EXPECT_EQ(recordLines, 10);
    bool found = false;
    // Times differ from run to run, so the line is matched by its start and by the part from the
    // run count on. Only Record has run, so only its record can show a count of 1.
    for (const auto& line : log.Lines())
        if (line.second.rfind("-->IsError = 0\tProcessTime = ", 0) == 0 &&
            line.second.find("\tRunCount = 1\tScriptPath = " + WorkFile()) != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(ScriptQueues, ProducersOnManyThreadsLoseNoWork)
{
    const int kThreads = 4;
    const int kEach = 200;
    // Holds the producers back until all of them exist, so that they push at the same time and not
    // one after the other.
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    // The lambda copies t because the loop changes it. The rest is captured by reference, so the
    // threads must be joined before these locals go away.
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                m_Loader.RunPlayerMessageScript(t, "PlayerLogin", i);
        });
    go = true;
    // The logic thread drains while the producers fill, until all is run.
    int runs = 0;
    // The limit on passes lets the test end with a failure, and not hang, should an ask be lost.
    for (int pass = 0; pass < 100000 && runs < kThreads * kEach; ++pass)
    {
        m_Loader.Process(1, 1, 1);
        CPythonScript::GILHold hold;
        PyObject* module = PyImport_ImportModule("Work");
        PyObject* calls = PyObject_GetAttrString(module, "calls");
        runs = static_cast<int>(PyList_Size(calls));
        Py_DECREF(calls);
        Py_DECREF(module);
    }
    for (std::thread& p : producers)
        p.join();
    // Takes whatever is left if the loop stopped at its limit. With the producers joined nothing
    // can be added after this pass, so the count must be exactly 4 * 200 = 800.
    m_Loader.Process(1, 1, 1);
    EXPECT_EQ(m_Loader.FindScript(WorkFile(), "Player")->RunCount, kThreads * kEach);
    EXPECT_EQ(m_Loader.m_PlayerMessageQueue.Count(), 0);
}

// Covers the life of an ask: taken from the shared pool, pushed to a queue, emptied by PacketPop
// and given back. The pool belongs to the whole process and its fill depends on the tests before,
// so the test first takes all free asks and then checks changes in the counts.
TEST(ScriptAskPool, AsksComeFromThePoolAndGoBackOnce)
{
    LogCapture log;
    AAutoQueue<tagScriptAsk>& pool = tagScriptAsk::GetPool();
    // Drain the free asks so that the next take must grow the pool.
    std::vector<tagScriptAsk*> taken;
    while (pool.EmptyCount() > 0)
        taken.push_back(tagScriptAsk::GetAsk());
    // Count includes the asks in use. The next take finds none free, so the pool grows by 10 and
    // hands one out, leaving 9.
    int before = pool.Count();
    tagScriptAsk* ask = tagScriptAsk::GetAsk();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->InUse);
    EXPECT_EQ(pool.Count(), before + 10);
    EXPECT_EQ(pool.EmptyCount(), 9);

    tagScriptAsk::Free(ask);
    EXPECT_FALSE(ask->InUse);
    EXPECT_EQ(pool.EmptyCount(), 10);
    // A second Free is logged and changes nothing. Were the ask entered twice, the count would be
    // 11 and two takers could get the same object.
    tagScriptAsk::Free(ask);
    EXPECT_TRUE(HasLine(log, lsSystemError, "tagScriptAsk::Free ask->IsUsed == false"));
    EXPECT_EQ(pool.EmptyCount(), 10);
    tagScriptAsk::Free(nullptr);

    // A queue hands its front ask's contents over and gives the ask back.
    CThreadQueue<tagScriptAsk> queue;
    tagScriptAsk* queued = tagScriptAsk::GetAsk();
    queued->Script = "s.py";
    queued->Function = "f";
    queued->Object = 3;
    queued->Value = 4;
    // The length is given because the text starts with a zero byte and would otherwise come out
    // empty.
    queued->Text = std::string("\x00\x01", 2);
    queue.Push(queued);
    EXPECT_EQ(queue.Front(), queued);
    tagScriptAsk out;
    // The contents are moved to the caller's object before the ask returns to the pool. After this
    // call the queued pointer is no longer the producer's to fill or free.
    ASSERT_TRUE(queue.PacketPop(&out));
    EXPECT_EQ(out.Script, "s.py");
    EXPECT_EQ(out.Function, "f");
    EXPECT_EQ(out.Object, 3);
    EXPECT_EQ(out.Value, 4);
    EXPECT_EQ(out.Text, std::string("\x00\x01", 2));
    EXPECT_FALSE(queued->InUse);
    EXPECT_FALSE(queue.PacketPop(&out));

    // A null element is reported and dropped.
    queue.Push(nullptr);
    EXPECT_FALSE(queue.PacketPop(&out));
    EXPECT_TRUE(HasLine(log, lsError, "CThreadQueue<T>::PacketPop(T * Packet)  m_Queue->Pop()== NULL"));
    EXPECT_EQ(queue.Count(), 0);
    // The null stands behind a real ask, so Clear has to deal with both kinds to bring the count
    // to 0.
    queue.Push(tagScriptAsk::GetAsk());
    queue.Push(nullptr);
    queue.Clear();
    EXPECT_TRUE(HasLine(log, lsError, "CThreadQueue<T>::Clear()  m_Queue->Pop()== NULL"));
    EXPECT_EQ(queue.Count(), 0);

    // Gives back the asks taken at the start so that later tests find them free; the pool keeps
    // the size it has grown to.
    for (tagScriptAsk* t : taken)
        tagScriptAsk::Free(t);
}
