/*
 * Reads a registry of scripts, queues asks to run them and runs those asks under the interpreter
 * lock. Load fills a packet table and a class-name list, with one shared record per script and
 * function. The producers look a script up there and push an ask that copies its names and carries
 * the current load count. Process handles a pending reload first, then drains the queues in a
 * fixed order; RunQueue decodes packets, calls the function and books time and errors in the
 * record. ClearRegistry raises the load count, so an ask queued before it is matched by its names
 * again.
 */
#include "ScriptLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <sys/stat.h>

#include "CPythonScriptEx.h"
#include "MemIniFile.h"
#include "ProfileBracket.h"
#include "ServerCommon.h"
#include "foundation/CProfile.h"
#include "foundation/DateTime.h"
#include "foundation/FileList.h"
#include "foundation/LogFront.h"
#include "foundation/SysClock.h"
#include "foundation/TextHelpers.h"

namespace
{
std::string NowText()
{
    return FormatDateTimeStr(DateTimeNow());
}

// Changes A to Z alone, whatever the locale; bytes above 127 pass through as they are.
std::string LowerCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Registry files were written on Windows: "\" in a script name is a "/" here.
std::string SlashPath(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// True for a directory as well: it is enough that stat succeeds.
bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The argument tuple of a run: (value) or (object, value), as Py_BuildValue
// with "(i)" and "(ii)" makes it, without parsing a format at every run.
PyObject* IntTuple(int32_t first)
{
    PyObject* tuple = PyTuple_New(1);
    // A failed tuple leaves the item null too, so the one test below covers both failures.
    PyObject* item = tuple ? PyLong_FromLong(first) : nullptr;
    if (!item)
    {
        Py_XDECREF(tuple);
        return nullptr;
    }
    // The tuple takes the item's reference over, so the item is not released here.
    PyTuple_SET_ITEM(tuple, 0, item);
    return tuple;
}

PyObject* IntTuple(int32_t first, int32_t second)
{
    PyObject* tuple = PyTuple_New(2);
    // Each step runs only when the one before it worked, so a null b stands for a failure of any
    // of the three. The tuple does not own a yet at that point, which is why a is released by
    // hand.
    PyObject* a = tuple ? PyLong_FromLong(first) : nullptr;
    PyObject* b = a ? PyLong_FromLong(second) : nullptr;
    if (!b)
    {
        Py_XDECREF(a);
        Py_XDECREF(tuple);
        return nullptr;
    }
    PyTuple_SET_ITEM(tuple, 0, a);
    PyTuple_SET_ITEM(tuple, 1, b);
    return tuple;
}

// The ask that a queue's run pops into, taken from a few kept by the thread,
// so that its texts keep their room from one run to the next (a run may start
// another one inside a script, which takes another ask).
class SpareAsk
{
public:
    SpareAsk() : m_Ask(Take()) {}
    // Runs on every way out of a run, an exception included, and hands the ask back with the room
    // of its texts.
    ~SpareAsk() { Spares().push_back(std::move(m_Ask)); }
    SpareAsk(const SpareAsk&) = delete;
    SpareAsk& operator=(const SpareAsk&) = delete;

    tagScriptAsk& Get() { return *m_Ask; }

private:
    // One list per thread, so no lock is needed. It grows to the deepest nesting of runs: three
    // runs inside one another leave three spares behind.
    static std::vector<std::unique_ptr<tagScriptAsk>>& Spares()
    {
        thread_local std::vector<std::unique_ptr<tagScriptAsk>> spares;
        return spares;
    }
    static std::unique_ptr<tagScriptAsk> Take()
    {
        if (Spares().empty())
            return std::make_unique<tagScriptAsk>();
        std::unique_ptr<tagScriptAsk> ask = std::move(Spares().back());
        Spares().pop_back();
        return ask;
    }

    std::unique_ptr<tagScriptAsk> m_Ask;
};

// The lines of a text, split at "\r\n", "\n" or "\r"; a text that ends with a
// line break has no empty last line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '\r' || c == '\n')
        {
            lines.push_back(line);
            line.clear();
            // Steps over the second half of a "\r\n" pair: "a\r\nb" gives two lines, while
            // "a\n\nb" keeps its empty middle line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
} // namespace

ScriptLoader::ScriptLoader(int32_t kind)
    : m_Kind(kind),
      m_PackTable(static_cast<size_t>(kPackRange * kPackRange)),
      m_Scripts(true),
      m_ScriptList(false, 10),
      m_ClassScripts(false)
{
    // The pool of asks must outlive the loader's queues.
    tagScriptAsk::GetPool();
}

ScriptLoader::~ScriptLoader()
{
    ClearRegistry();
}

void ScriptLoader::ClearRegistry()
{
    // Asks still queued may name records about to go: the count tells them.
    ++m_LoadCount;
    // Both lists hold the same pointers as m_Scripts, so they are emptied before it. The cells of
    // m_PackTable keep theirs until Load blanks them.
    m_ScriptList.Clear();
    m_ClassScripts.Clear();
    m_Scripts.Clear();
}

std::string ScriptLoader::RecordKey(const std::string& script, const std::string& function)
{
    // "%s,%s", built without the formatter: every timed run looks its record up.
    std::string key;
    // The extra 1 is the comma. FindScript builds the same key in its own buffer, so the two must
    // change together.
    key.reserve(script.size() + 1 + function.size());
    key.append(script).push_back(',');
    key.append(function);
    return key;
}

void ScriptLoader::SetAsideProgramScripts(const std::string& programDir)
{
    std::string dir = programDir;
    // Trailing slashes go, but a bare "/" stays as it is.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::vector<std::string> files;
    ListFiles(dir, "*.*", files, false);
    for (const std::string& file : files)
    {
        size_t slash = file.rfind('/');
        size_t dot = file.rfind('.');
        // A dot before the last slash belongs to a directory: "/srv/a.b/tool" has no extension and
        // is passed over.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            continue;
        // "x.py" becomes "x.pybak" and "X.PYC" becomes "X.pycbak". Neither new ending matches here
        // again, so a second pass leaves those files alone.
        std::string ext = LowerCase(file.substr(dot));
        std::string newName;
        if (ext == ".py")
            newName = file.substr(0, dot) + ".pybak";
        else if (ext == ".pyc")
            newName = file.substr(0, dot) + ".pycbak";
        else
            continue;
        GetLog()->Info("FILE %s RENAME TO : %s", file.c_str(), newName.c_str());
        // A copy set aside earlier gives way to the file found now.
        if (FileExists(newName))
        {
            GetLog()->Info("DELETE FILE %s", newName.c_str());
            std::remove(newName.c_str());
        }
        std::rename(file.c_str(), newName.c_str());
    }
}

// Takes the record over: a duplicate is deleted here, so a caller must go on with the returned
// pointer and not with the one it passed. When two packets name the same script and function, both
// cells end up with the first one's record, and their times and errors add up there.
tagIniScript* ScriptLoader::AddRecord(tagIniScript* record)
{
    std::string key = RecordKey(record->Script, record->Function);
    tagIniScript* first = m_Scripts.Find(key);
    if (first)
    {
        // One record per script and function: the first one serves them all.
        delete record;
        return first;
    }
    m_Scripts.Add(key, record);
    m_ScriptList.Add(record, false);
    return record;
}

// Answers false at the first packet number out of range. What was registered before that point
// stays in place, and the sections after it are not read.
bool ScriptLoader::Load(const std::string& programDir, const std::string& iniFile, const std::string& scriptRoot)
{
    ClearRegistry();
    SetAsideProgramScripts(programDir);
    m_IniFile = iniFile;
    m_ScriptRoot = scriptRoot;

    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    host->AddNoTraceFile("IPY_GameWorld.py");
    host->AddNoTraceFile("random.py");
    host->AddNoTraceFile("IPY_GameServer.py");
    host->SetScriptPath(scriptRoot);

    // A registry file that does not exist reads as empty.
    MemIniFile ini;
    ini.Load(iniFile);
    std::vector<std::string> sections;
    ini.ReadSections(sections);

    // The old cells still point at records that ClearRegistry dropped, and their Registered flags
    // would make every pair look like a duplicate.
    for (tagPyMemIni& cell : m_PackTable)
        cell = tagPyMemIni();

    for (const std::string& section : sections)
    {
        // Root and name are joined without a separator, so the root has to end with its own slash;
        // m_ScriptRoot is used the same way for GameDebug.py and ZvConfig.py.
        std::string script = scriptRoot + SlashPath(ini.ReadString(section, "ScriptName", ""));
        std::string writer = ini.ReadString(section, "Writer", "");
        std::string releaser = ini.ReadString(section, "Releaser", "");
        int32_t packCount = ini.ReadInteger(section, "RegisterPackCount", 0);
        int32_t regType = ini.ReadInteger(section, "RegType", 0);
        std::string className = ini.ReadString(section, "ClassName", "");
        std::string funcName = ini.ReadString(section, "FuncName", "");
        // The section's registry record with what every kind of section has.
        auto newRecord = [&] {
            auto* record = new tagIniScript;
            record->Name = section;
            record->Script = script;
            record->Writer = writer;
            record->Releaser = releaser;
            record->PackCount = packCount;
            record->RegType = regType;
            return record;
        };

        // RegType 0 marks a section of packet handlers; any other value registers a single
        // function under a class name.
        if (regType == 0)
        {
            // Keys count from 1: with RegisterPackCount 2 the section is read for PacketCMD_1 and
            // PacketCMD_2. Without a count it registers nothing.
            for (int32_t n = 1; n <= packCount; ++n)
            {
                std::string groupText = ini.ReadString(section, FormatStr("PacketCMD_%d", n), "");
                std::string typeText = ini.ReadString(section, FormatStr("PacketSubCMD_%d", n), "");
                std::string function = ini.ReadString(section, FormatStr("PacketCallFunc_%d", n), "");
                int32_t group = MemIniFile::TextToInt(groupText, 0);
                int32_t type = MemIniFile::TextToInt(typeText, 0);
                // Has to come before Cell, since both numbers make up the index into m_PackTable.
                if (group < 0 || group >= kPackRange || type < 0 || type >= kPackRange)
                {
                    GetLog()->LogicError("封包:%s %s, 注册错误, 超出最大上限(256)", groupText.c_str(), typeText.c_str());
                    return false;
                }
                tagPyMemIni& cell = Cell(group, type);
                // The first registration of a pair wins. A duplicate costs only itself, while a
                // number out of range ends the whole load.
                if (cell.Registered)
                {
                    GetLog()->LogicError("封包:%s %s, 注册重复!", groupText.c_str(), typeText.c_str());
                    continue;
                }
                cell.Registered = true;
                cell.Script = script;
                cell.Function = function;
                cell.Writer = writer;
                cell.Releaser = releaser;

                tagIniScript* record = newRecord();
                record->Function = function;
                // The cell keeps its own writer and releaser, but its record may be one that an
                // earlier section made.
                cell.Record = AddRecord(record);
            }
            continue;
        }

        tagIniScript* record = newRecord();
        record->ClassName = className;
        record->Function = funcName;
        tagIniScript* kept = AddRecord(record);
        // The record is already filed by script and function, so a class name that is refused
        // loses only the way to it by class.
        if (!m_ClassScripts.Add(className, kept))
            AddErrorLog(FormatStr("%s MultiReg!", className.c_str()));
    }
    return true;
}

bool ScriptLoader::IsPackRegistered(BYTE group, BYTE type) const
{
    if (group >= kPackRange || type >= kPackRange)
        return false;
    // The table is flat: (group, type) sits at group * kPackRange + type, so with a range of 256
    // the pair (2, 5) is cell 517.
    return m_PackTable[static_cast<size_t>(group * kPackRange + type)].Registered;
}

// Null stands for a pair out of range only. A pair that nobody registered gets its blank cell, so
// the caller still has to look at Registered.
const tagPyMemIni* ScriptLoader::GetPackInfo(BYTE group, BYTE type) const
{
    if (group >= kPackRange || type >= kPackRange)
        return nullptr;
    return &m_PackTable[static_cast<size_t>(group * kPackRange + type)];
}

// Logs a miss itself and answers null; the Run methods below then queue nothing.
tagIniScript* ScriptLoader::FindClassScript(const std::string& className)
{
    tagIniScript* record = m_ClassScripts.Find(className);
    if (!record)
        GetLog()->Error("ScriptLoader::FindClassScript, curScript Name = %s", className.c_str());
    return record;
}

tagIniScript* ScriptLoader::FindScript(const std::string& script, const std::string& function)
{
    // "%s,%s" in a buffer kept by the thread: every timed run looks its record
    // up, and a path is longer than a text that needs no allocation.
    thread_local std::string key;
    key.assign(script).push_back(',');
    key.append(function);
    return m_Scripts.Find(key);
}

void ScriptLoader::AddErrorLog(const std::string& text)
{
    GetLog()->Output(0, text.c_str());
}

// --- Producers ---

void ScriptLoader::AddStateAsk(CThreadQueue<tagScriptAsk>& queue, const std::string& script,
                               const std::string& function, int32_t value, const char* queueName, bool clearWhenBusy,
                               tagIniScript* record)
{
    // With one ask still waiting, this call leaves the queue empty and queues nothing; the call
    // after it finds the queue empty and is accepted.
    if (clearWhenBusy && queue.Count() > 0)
    {
        // Work that was not drained since the last pass is dropped, and the
        // new work with it: a background queue never grows.
        GetLog()->Debug("ScriptLoader::AddStateAsk, %s, queue->Count() = %d", queueName, queue.Count());
        queue.Clear();
        return;
    }
    // State asks concern no object, so -1 fills the field. Call type 0 hands the script the value
    // alone.
    QueueAsk(queue, script, function, -1, value, nullptr, record);
}

void ScriptLoader::QueueAsk(CThreadQueue<tagScriptAsk>& queue, const std::string& script,
                            const std::string& function, int32_t object, int32_t value, const std::string* text,
                            tagIniScript* record)
{
    // Travels with the record pointer, so that RecordOf can tell later whether the pointer still
    // belongs to the loaded registry.
    const uint32_t load = m_LoadCount.load(std::memory_order_relaxed);
    queue.PushWith([&](tagScriptAsk& ask) {
        ask.Script = script;
        ask.Function = function;
        ask.Object = object;
        ask.Value = value;
        // The text is emptied when none is given, so that an ask used before cannot carry an old
        // packet along.
        if (text)
            ask.Text = *text;
        else
            ask.Text.clear();
        ask.Record = record;
        ask.RecordLoad = load;
    });
}

void ScriptLoader::AddPackAsk(int32_t playerIndex, int32_t value, BYTE group, BYTE type, const std::string& packet)
{
    // Guards the direct index into m_PackTable below as well as the pair's registration.
    if (!IsPackRegistered(group, type))
    {
        GetLog()->Info("(%d, %d) pack UnRegistered. %s", group, type,
                       FormatStr("%s : %d", "..\\ShareDefine\\ScriptLoader", 416).c_str());
        return;
    }
    const tagPyMemIni& cell = m_PackTable[static_cast<size_t>(group * kPackRange + type)];
    // The packet is copied into the ask's text as raw bytes and stays undecoded until RunQueue
    // takes it, because a decoded record holds one packet of its type at a time.
    QueueAsk(m_PlayerInputQueue, cell.Script, cell.Function, playerIndex, value, &packet, cell.Record);
}

void ScriptLoader::RunPlayerBackgroundScript(const std::string& className, int32_t value)
{
    // A background queue holds one ask at most between passes if only this method feeds it, since
    // a busy queue is cleared rather than extended.
    if (tagIniScript* record = FindClassScript(className))
        AddStateAsk(m_PlayerBackgroundQueue, record->Script, record->Function, value, "m_PlayerBackgroundQueue", true, record);
}

void ScriptLoader::RunPlayerMessageScript(int32_t object, const std::string& className, int32_t value)
{
    // Messages skip the busy check: each one is queued, and the object goes with it because call
    // type 2 passes (object, value).
    if (tagIniScript* record = FindClassScript(className))
        QueueAsk(m_PlayerMessageQueue, record->Script, record->Function, object, value, nullptr, record);
}

void ScriptLoader::RunNPCBackgroundScript(const std::string& className, int32_t value)
{
    tagIniScript* record = FindClassScript(className);
    if (!record)
    {
        GetLog()->LogicError("ScriptLoader::RunNPCBackgroundScript script %s not found!", className.c_str());
        return;
    }
    AddStateAsk(m_NPCBackgroundQueue, record->Script, record->Function, value, "m_NPCBackgroundQueue", true, record);
}

void ScriptLoader::RunNPCRefreshScript(const std::string& className, int32_t value)
{
    if (tagIniScript* record = FindClassScript(className))
        AddStateAsk(m_NPCRefreshBackgroundQueue, record->Script, record->Function, value,
                    "m_NPCRefreshBackgroundQueue", true, record);
}

void ScriptLoader::RunBossSummonScript(const std::string& className, int32_t value)
{
    if (tagIniScript* record = FindClassScript(className))
        AddStateAsk(m_BossSummonQueue, record->Script, record->Function, value, "m_BossSummonQueue", true, record);
}

void ScriptLoader::RunMapItemScript(const std::string& className, int32_t value)
{
    if (tagIniScript* record = FindClassScript(className))
        AddStateAsk(m_MapItemBackgroundQueue, record->Script, record->Function, value, "m_MapItemBackgroundQueue",
                    true);
}

void ScriptLoader::RunInitScript(const std::string& className, int32_t value)
{
    // Waiting asks are kept here, unlike in the background queues: a reload queues one init ask
    // per listed name in a row, and a busy check would throw them away.
    if (tagIniScript* record = FindClassScript(className))
        AddStateAsk(InitBackgroundQueue, record->Script, record->Function, value, "InitBackgroundQueue", false, record);
}

void ScriptLoader::RunGameSysScript(const std::string& className, int32_t value)
{
    if (tagIniScript* record = FindClassScript(className))
        AddStateAsk(GameSysQueue, record->Script, record->Function, value, "GameSysQueue", false, record);
}

void ScriptLoader::AddDebugAsk(const std::string& text, int32_t kind)
{
    // Kind 0 takes the text as the name of a function in GameDebug.py. Kind 1 and kinds from 10 up
    // take it as source to run; 2 to 9 and negative kinds are dropped.
    if (kind == 0)
    {
        AddStateAsk(m_DebugQueue, m_ScriptRoot + "GameDebug.py", text, 0, "m_DebugQueue", true);
        return;
    }
    if (kind != 1 && kind < 10)
        return;
    // A source ask names no function, so that a failure line cannot name
    // another script's function.
    static const std::string none;
    // The kind travels as the ask's value. It is never 0 here, which is how ProcessDebug tells
    // source from a function call.
    QueueAsk(m_DebugQueue, none, none, -1, kind, &text, nullptr);
}

// --- Processing ---

void ScriptLoader::SetReloadList(const std::vector<std::string>& names)
{
    // List and flag change under one lock, so Process cannot pair the flag with an older list. A
    // second call before the next pass replaces the first one's names.
    std::lock_guard<std::mutex> lock(m_ReloadLock);
    m_ReloadList = names;
    m_ReloadPending = true;
}

bool ScriptLoader::IsReloadPending()
{
    std::lock_guard<std::mutex> lock(m_ReloadLock);
    return m_ReloadPending;
}

int32_t ScriptLoader::Process(int32_t playerWork, int32_t npcWork, int32_t mapItemWork)
{
    // Held for the whole pass. InitPython and ProcessDebug take it again on the same thread, so
    // holds have to nest.
    CPythonScript::GILHold hold;
    m_PlayerWork = playerWork;
    m_NPCWork = npcWork;
    m_MapItemWork = mapItemWork;

    bool reload = false;
    std::vector<std::string> reloadList;
    // A look without the lock keeps the usual pass cheap; the flag is read again under the lock
    // before the list is copied.
    if (m_ReloadPending.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(m_ReloadLock);
        if (m_ReloadPending)
        {
            reload = true;
            reloadList = m_ReloadList;
        }
    }
    // Outside the lock on purpose: InitPython locks m_ReloadLock itself, and a std::mutex must not
    // be locked twice by one thread.
    if (reload)
    {
        // The scripts are loaded before their init asks are queued. Those asks run in this same
        // pass, since InitBackgroundQueue is drained first.
        InitPython();
        for (const std::string& name : reloadList)
            RunInitScript(name, static_cast<int32_t>(SysClock::GetTick()));
    }

    // A queue with nothing in it is passed over, unless the profiler records
    // the pass: its samples are taken for every queue, empty or not.
    const bool profiled = IsProfileEnabled();
    auto run = [&](CThreadQueue<tagScriptAsk>& queue, const char* sample, const char* name, int32_t workValue,
                   int32_t callType) {
        if (!profiled && queue.Count() == 0)
            return;
        ProfileBracket bracket(sample);
        RunQueue(queue, name, workValue, callType);
    };
    if (InitBackgroundQueue.Count() > 0)
        run(InitBackgroundQueue, "Init", "InitQueue", InitBackgroundQueue.Count(), 0);
    // Call type 1 marks packets: RunQueue checks the player, decodes the bytes and passes (object,
    // value). Type 2 passes the same pair without decoding, type 0 the value alone.
    run(m_PlayerInputQueue, "ProcessPlayerInput", "PlayerInput", m_PlayerInputQueue.Count(), 1);
    if (m_PlayerMessageQueue.Count() > 0)
        RunQueue(m_PlayerMessageQueue, "PlayerMessage", m_PlayerMessageQueue.Count(), 2);
    // A work value of 0 leaves this step out of the pass. Its asks stay queued, so the next
    // RunPlayerBackgroundScript finds the queue busy and clears it.
    if (playerWork != 0)
        run(m_PlayerBackgroundQueue, "ProcessPlayerState", "PlayerState", playerWork, 0);
    if (npcWork != 0)
        run(m_NPCBackgroundQueue, "ProcessNPCBackground", "NPCState", npcWork, 0);
    // Runs even when npcWork is 0, as the boss queue does; there the number reaches nothing but
    // the record's run note.
    run(m_NPCRefreshBackgroundQueue, "ProcessNPCRefreshBackground", "NPCRefreshState", npcWork, 0);
    run(m_BossSummonQueue, "ProcessNPCBoss", "NPCState", npcWork, 0);
    if (mapItemWork != 0)
        run(m_MapItemBackgroundQueue, "ProcessMapItem", "MapItemState", mapItemWork, 0);
    run(GameSysQueue, "ProcessGameSys", "GameWolrdState", 1, 0);
    if (m_DebugQueue.Count() > 0)
        ProcessDebug();
    return 1;
}

void ScriptLoader::MarkError(tagIniScript* record, const std::string& note)
{
    // Asks such as those for GameDebug.py may have no registry record, so null is accepted.
    if (!record)
        return;
    record->IsError = true;
    record->ErrorNote = note;
}

int32_t ScriptLoader::RunScript(CThreadQueue<tagScriptAsk>& queue, const char* queueName, int32_t workValue,
                                int32_t callType)
{
    // RunQueue does not take the interpreter lock itself; a caller that drains a queue outside
    // Process gets it here.
    CPythonScript::GILHold hold;
    RunQueue(queue, queueName, workValue, callType);
    return 1;
}

tagIniScript* ScriptLoader::RecordOf(const tagScriptAsk& ask)
{
    // An ask queued at load count 3 and popped at 4 must not touch its pointer. It is looked up by
    // its names instead, which gives the new registry's record, or null when the script is gone.
    if (ask.Record && ask.RecordLoad == m_LoadCount.load(std::memory_order_relaxed))
        return ask.Record;
    return FindScript(ask.Script, ask.Function);
}

void ScriptLoader::RunQueue(CThreadQueue<tagScriptAsk>& queue, const char* queueName, int32_t workValue,
                            int32_t callType)
{
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    SpareAsk spare;
    tagScriptAsk& ask = spare.Get();
    // Set right after a timed run: the next run's time then starts where that
    // one's ended, from the same reading of the clock, and so counts this
    // run's own pop and lookup too (well under a microsecond).
    bool lapped = false;
    // The count is read afresh each round, so asks that a script adds to this queue while it runs
    // are taken in the same call.
    while (queue.Count() > 0)
    {
        // True only when the round just before ended in a timed run. A round that leaves by
        // continue keeps lapped false, so the next timed run starts the clock anew.
        const bool chained = lapped;
        lapped = false;
        tagIniScript* record = nullptr;
        try
        {
            if (!queue.PacketPop(&ask))
                continue;
            // Drops the ask of a player the hook turns down, before anything is built for it. With
            // no hook bound, every player passes.
            if (callType == 1 && m_PlayerCheckHook && !m_PlayerCheckHook(ask.Object))
                continue;

            PyObject* args = callType == 0 ? IntTuple(ask.Value) : IntTuple(ask.Object, ask.Value);
            if (callType == 1)
            {
                // Points into the ask's text, so it is good until the next pop writes over the
                // ask.
                const BYTE* bytes = reinterpret_cast<const BYTE*>(ask.Text.data());
                int32_t length = static_cast<int32_t>(ask.Text.size());
                bool decoded;
                // Each kind of loader decodes with its own packet catalogue, because the same pair
                // may mean a different record in the other one.
                if (m_Kind == kClientLoader)
                {
                    decoded = m_PythonPacketParse.OnRecvPacket(ask.Object, bytes, length) != 0;
                }
                else
                {
                    decoded = m_ServerPythonPacketParse.OnRecvPacket(ask.Object, bytes, length) != 0;
                    if (!decoded)
                        GetLog()->SystemError("m_ServerPythonPacketParse.OnRecvPacket, %s",
                                              ServerPythonPacketParse::PacketHexStr(bytes, length).c_str());
                }
                // A refused packet costs only itself: the hook gets its bytes and the loop goes on
                // with the next ask.
                if (!decoded)
                {
                    Py_XDECREF(args);
                    if (m_PackErrorHook)
                        m_PackErrorHook(ask.Object, bytes, length);
                    continue;
                }
            }

            // Read once for each ask, so that statistics switched on while the script runs cannot
            // take a lap from a timer that was not started.
            const bool timed = m_StatisticsOn.load(std::memory_order_relaxed);
            if (timed)
            {
                record = RecordOf(ask);
                // Ends this run of the queue; the ask just popped is gone, and the ones behind it
                // wait for the next run.
                if (!record)
                {
                    Py_XDECREF(args);
                    AddErrorLog(FormatStr("Can'tFindFile : %s, %s", ask.Script.c_str(), ask.Function.c_str()));
                    return;
                }
                if (record->IsError && !m_ContinueOnError.load(std::memory_order_relaxed))
                {
                    // A script that failed holds its queue until the next reload.
                    Py_XDECREF(args);
                    return;
                }
                // "%d = %s", written again only when it would say something else.
                if (record->NoteQueue != queueName || record->NoteValue != workValue || record->LastRunNote.empty())
                {
                    // Gives a note such as "40 = PlayerState": the work value, then the queue it
                    // ran from.
                    record->LastRunNote = std::to_string(workValue);
                    record->LastRunNote.append(" = ").append(queueName);
                    record->NoteValue = workValue;
                    record->NoteQueue = queueName;
                }
                if (!chained)
                    m_RunTimer.Start();
            }
            else if (ask.Record && ask.RecordLoad == m_LoadCount.load(std::memory_order_relaxed))
            {
                // Not for the statistics: only the way to the function.
                record = ask.Record;
            }

            // Emptied so that an error text cannot name the trace point of an earlier run.
            SetTracePoint("");
            // The ways out before the call release args themselves; from the call on, this method
            // does not touch them again.
            PyObject* result;
            {
                ProfileBracket sample(ask.Function.c_str());
                // With the record, through the handle it keeps; else by the names.
                result = record ? host->CallFunctionHeld(record->CallHandle, ask.Script, ask.Function, args)
                                : host->CallFunctionHeld(ask.Script, ask.Function, args);
            }
            if (!result)
            {
                // An untimed ask may have come here without a record, so the failure is looked up
                // by name now, at a cost that good runs are spared.
                if (!record)
                    record = FindScript(ask.Script, ask.Function);
                MarkError(record, FormatStr("Script Error,time = %s", NowText().c_str()));
            }
            // Failed runs count too: their time and number are booked like those of a good one.
            if (timed && record)
            {
                record->ProcessTime = m_RunTimer.Lap();
                lapped = true;
                record->TotalTime += record->ProcessTime;
                record->RunCount += 1;
            }
            if (!result)
                AddErrorLog(FormatStr("Func : %s , %s Failed!", ask.Script.c_str(), ask.Function.c_str()));
            Py_XDECREF(result);
        }
        catch (const std::exception& e)
        {
            // Unlike a null result, after which the loop goes on, an exception ends this run of
            // the queue. The asks behind it wait for the next one.
            std::string text = FormatStr("ScriptLoader::RunScript, Func: %s, Script: %s, %s Error. Msg = %s(%s)",
                                         GetTracePoint().c_str(), ask.Script.c_str(), ask.Function.c_str(), e.what(),
                                         strerror(errno));
            if (m_ScriptErrorHook)
                m_ScriptErrorHook(ask, text);
            GetLog()->SystemError("%s", text.c_str());
            AddErrorLog(text);
            for (const std::string& line : host->GetTraceList())
            {
                AddErrorLog(line);
                GetLog()->Error("%s", line.c_str());
            }
            if (!record)
                record = FindScript(ask.Script, ask.Function);
            MarkError(record, FormatStr("%s, %s", NowText().c_str(), text.c_str()));
            return;
        }
    }
}

void ScriptLoader::ProcessDebug()
{
    CPythonScript::GILHold hold;
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    tagScriptAsk ask;
    while (m_DebugQueue.Count() > 0)
    {
        if (!m_DebugQueue.PacketPop(&ask))
            continue;
        SetTracePoint("");
        bool ok;
        // Value 0 comes from AddDebugAsk's first branch and names a function; any other value
        // carries source in the text.
        if (ask.Value == 0)
        {
            PyObject* result = host->CallFunction(ask.Script, ask.Function, nullptr);
            ok = result != nullptr;
            Py_XDECREF(result);
        }
        else
        {
            std::vector<std::string> lines = SplitLines(ask.Text);
            // A command without a line under its header is dropped, and the
            // rest of the debug queue waits for the next pass.
            if (lines.size() <= 1)
                return;
            // The first line is a header and is not run: "head\nx = 1" gives the source "x = 1\n".
            std::string source;
            for (size_t i = 1; i < lines.size(); ++i)
                source += lines[i] + "\n";
            ok = host->RunString(source);
        }
        if (!ok)
            AddErrorLog(FormatStr("Func : %s , %s Failed!", ask.Script.c_str(), ask.Function.c_str()));
    }
}

void ScriptLoader::InitPython()
{
    CPythonScript::GILHold hold;
    {
        // The flag is lowered before the scripts load, so a reload asked for during the loading
        // stays pending for the next pass. The block frees the lock before that slow work starts.
        std::lock_guard<std::mutex> lock(m_ReloadLock);
        m_ReloadPending = false;
    }
    // Lets the scripts that had failed run again, which also frees the queues they held. Their
    // error notes stay.
    for (int i = 0; i < m_ScriptList.GetCount(); ++i)
        m_ScriptList.GetAt(i)->IsError = false;

    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    host->LoadAllScripts();

    std::string file = m_ScriptRoot + "ZvConfig.py";
    std::string function = "InitPython";
    // A registry section with the class name InitPython replaces the default file and function.
    // Without one, the miss is logged and ZvConfig.py is used.
    if (tagIniScript* record = FindClassScript("InitPython"))
    {
        file = record->Script;
        function = record->Function;
    }
    GetLog()->Debug("InitPython file:%s", file.c_str());
    GetLog()->Debug("InitPython func:%s", function.c_str());
    PyObject* result = host->CallFunction(file, function, nullptr);
    // A failed start function is logged and goes no further: the scripts stay loaded and the pass
    // continues.
    if (!result)
        AddErrorLog(host->GetErrorText());
    Py_XDECREF(result);
}

void ScriptLoader::LogScriptState()
{
    auto line = [](const tagIniScript* r) {
        GetLog()->Info("-->IsError = %d\tProcessTime = %0.2f\tTotalTime = %0.2f\tRunCount = %d\tScriptPath = %s",
                       r->IsError ? 1 : 0, r->ProcessTime, r->TotalTime, r->RunCount, r->Script.c_str());
    };
    GetLog()->Info("-----------------ScriptLoader::LogScriptState");
    GetLog()->Info("-----------------script Counnt = %d", m_Scripts.GetCount());
    for (int i = 0; i < m_Scripts.GetCount(); ++i)
        line(m_Scripts.GetAt(i));
    // These records are in m_Scripts as well, so each class script is logged a second time here.
    GetLog()->Info("-----------------m_ClassScripts Counnt = %d", m_ClassScripts.GetCount());
    for (int i = 0; i < m_ClassScripts.GetCount(); ++i)
        line(m_ClassScripts.GetAt(i));
}

ScriptLoader* GetClientScriptLoader()
{
    // Made at the first call, which C++ keeps to one thread even when several arrive together.
    static ScriptLoader loader(ScriptLoader::kClientLoader);
    return &loader;
}

ScriptLoader* GetServerScriptLoader()
{
    // The client loader is made first, so the server loader is destroyed first.
    GetClientScriptLoader();
    static ScriptLoader loader(ScriptLoader::kServerLoader);
    return &loader;
}
