#pragma once
// A script registry and its script work queues.
//
// The registry, read from "Script.ini" (client packets and every class script)
// or "ServerScript.ini" (GameServer packets), tells which script function
// handles which packet and which function runs under a class name. Game code
// queues script work on the loader from any thread; once per world copy in
// every pass the game-logic thread runs the queues in a fixed order, decoding
// a queued packet just before its script runs, timing each run and marking a
// script that fails.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CThreadQueue.h"
#include "PythonPacketParse.h"
#include "ServerPythonPacketParse.h"
#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/CTimeCount.h"
#include "tagIniScript.h"
#include "tagPyMemIni.h"
#include "tagScriptAsk.h"

class ScriptLoader
{
public:
    // Loader kinds.
    static constexpr int32_t kClientLoader = 1;
    static constexpr int32_t kServerLoader = 2;
    // Group and type numbers run from 0 to 254.
    static constexpr int kPackRange = 255;

    // A queued packet that could not be decoded (the session's packet error).
    using PackErrorHook = std::function<void(int32_t playerIndex, const BYTE* data, int32_t length)>;
    // A run that raised a program exception.
    using ScriptErrorHook = std::function<void(const tagScriptAsk& ask, const std::string& text)>;
    // Whether a player's queued packet may still run; false drops it.
    using PlayerCheckHook = std::function<bool(int32_t playerIndex)>;

    explicit ScriptLoader(int32_t kind);
    ~ScriptLoader();
    ScriptLoader(const ScriptLoader&) = delete;
    ScriptLoader& operator=(const ScriptLoader&) = delete;

    // --- The registry ---

    // Replaces the registry with the file's content. Sets the program
    // directory's "*.py" and "*.pyc" files aside as backups first. False when a
    // packet number is out of range (what came before it stays registered).
    bool Load(const std::string& programDir, const std::string& iniFile, const std::string& scriptRoot);
    bool IsPackRegistered(BYTE group, BYTE type) const;
    // The class script of that name, or null (logged).
    tagIniScript* FindClassScript(const std::string& className);
    // The loader's error output.
    void AddErrorLog(const std::string& text);

    // What the registry holds, for the server shell and for tests.
    int32_t GetKind() const { return m_Kind; }
    const tagPyMemIni* GetPackInfo(BYTE group, BYTE type) const;
    int GetScriptCount() const { return m_ScriptList.GetCount(); }
    tagIniScript* GetScriptAt(int index) const { return m_ScriptList.GetAt(index); }
    // The record of a script and function, or null.
    tagIniScript* FindScript(const std::string& script, const std::string& function);
    int GetClassScriptCount() const { return m_ClassScripts.GetCount(); }
    const std::string& GetIniFile() const { return m_IniFile; }
    const std::string& GetScriptRoot() const { return m_ScriptRoot; }

    // --- Producers: any thread ---

    void AddPackAsk(int32_t playerIndex, int32_t value, BYTE group, BYTE type, const std::string& packet);
    void RunPlayerBackgroundScript(const std::string& className, int32_t value);
    void RunPlayerMessageScript(int32_t object, const std::string& className, int32_t value);
    void RunNPCBackgroundScript(const std::string& className, int32_t value);
    void RunNPCRefreshScript(const std::string& className, int32_t value);
    void RunBossSummonScript(const std::string& className, int32_t value);
    void RunMapItemScript(const std::string& className, int32_t value);
    // Kind 0: the function of "GameDebug.py" named by the text; kind 1 or 10
    // and above: a header line and Python source lines; other kinds nothing.
    void AddDebugAsk(const std::string& text, int32_t kind);
    void RunInitScript(const std::string& className, int32_t value);
    void RunGameSysScript(const std::string& className, int32_t value);
    // record: the registry record of script and function, when the caller
    // has it in hand (the run then needs no lookup to reach it).
    void AddStateAsk(CThreadQueue<tagScriptAsk>& queue, const std::string& script, const std::string& function,
                     int32_t value, const char* queueName, bool clearWhenBusy, tagIniScript* record = nullptr);

    // --- Processing: the game-logic thread ---

    int32_t Process(int32_t playerWork, int32_t npcWork, int32_t mapItemWork);
    int32_t RunScript(CThreadQueue<tagScriptAsk>& queue, const char* queueName, int32_t workValue, int32_t callType);
    void ProcessDebug();
    // Reloads every script and runs the initialisation script.
    void InitPython();

    // --- Switches and hooks ---

    // Class names to queue on InitBackgroundQueue after the reload that the
    // next pass runs (the main thread sets it, the logic thread takes it).
    void SetReloadList(const std::vector<std::string>& names);
    bool IsReloadPending();
    void SetContinueOnError(bool on) { m_ContinueOnError = on; }
    bool GetContinueOnError() const { return m_ContinueOnError; }
    void SetStatisticsOn(bool on) { m_StatisticsOn = on; }
    void SetPackErrorHook(PackErrorHook hook) { m_PackErrorHook = std::move(hook); }
    void SetScriptErrorHook(ScriptErrorHook hook) { m_ScriptErrorHook = std::move(hook); }
    void SetPlayerCheckHook(PlayerCheckHook hook) { m_PlayerCheckHook = std::move(hook); }

    // The run statistics of every record, to the log.
    void LogScriptState();

    // The decoders of queued packets (kind 1 uses the first, kind 2 the second).
    PythonPacketParse m_PythonPacketParse;
    ServerPythonPacketParse m_ServerPythonPacketParse;

    // The ten queues, in the order of their members.
    CThreadQueue<tagScriptAsk> m_PlayerInputQueue;
    CThreadQueue<tagScriptAsk> m_PlayerBackgroundQueue;
    CThreadQueue<tagScriptAsk> m_PlayerMessageQueue;
    CThreadQueue<tagScriptAsk> m_NPCBackgroundQueue;
    CThreadQueue<tagScriptAsk> m_NPCRefreshBackgroundQueue;
    CThreadQueue<tagScriptAsk> m_BossSummonQueue;
    CThreadQueue<tagScriptAsk> m_MapItemBackgroundQueue;
    CThreadQueue<tagScriptAsk> m_DebugQueue;
    CThreadQueue<tagScriptAsk> InitBackgroundQueue;
    CThreadQueue<tagScriptAsk> GameSysQueue;

private:
    void ClearRegistry();
    // Queues one of the queue's own asks; text null: no text.
    void QueueAsk(CThreadQueue<tagScriptAsk>& queue, const std::string& script, const std::string& function,
                  int32_t object, int32_t value, const std::string* text, tagIniScript* record);
    // RunScript for a caller that holds the interpreter lock (the pass).
    void RunQueue(CThreadQueue<tagScriptAsk>& queue, const char* queueName, int32_t workValue, int32_t callType);
    // The record of a popped ask: the one its producer had in hand while the
    // registry is still the one it came from, else looked up (null: none).
    tagIniScript* RecordOf(const tagScriptAsk& ask);
    void SetAsideProgramScripts(const std::string& programDir);
    // Adds a record to the keyed index and the record list; a record whose
    // script and function are registered already is deleted, and the first
    // one is returned in its place.
    tagIniScript* AddRecord(tagIniScript* record);
    static std::string RecordKey(const std::string& script, const std::string& function);
    tagPyMemIni& Cell(int group, int type) { return m_PackTable[static_cast<size_t>(group * kPackRange + type)]; }
    // Marks the script and function of a failed run.
    void MarkError(tagIniScript* record, const std::string& note);

    int32_t m_Kind;
    // Counts the registry's loads (and its clearing at the end).
    std::atomic<uint32_t> m_LoadCount{1};
    CTimeCount m_RunTimer;
    // tagPyMemIni[255][255]: group, then type.
    std::vector<tagPyMemIni> m_PackTable;
    // Every record, keyed "script,function"; it owns them.
    AIndexListPro<std::string, tagIniScript> m_Scripts;
    // Every record in registration order.
    AList<tagIniScript> m_ScriptList;
    // The class scripts by class name.
    AIndexListPro<std::string, tagIniScript> m_ClassScripts;
    std::string m_IniFile;
    std::string m_ScriptRoot;

    int32_t m_PlayerWork = 0;
    int32_t m_NPCWork = 0;
    int32_t m_MapItemWork = 0;

    std::mutex m_ReloadLock;
    std::vector<std::string> m_ReloadList;
    // Written under the lock; a pass peeks at it without.
    std::atomic<bool> m_ReloadPending{false};
    // Set by the shell and the settings (main thread), read by the logic thread.
    std::atomic<bool> m_StatisticsOn{false};
    std::atomic<bool> m_ContinueOnError{false};

    PackErrorHook m_PackErrorHook;
    ScriptErrorHook m_ScriptErrorHook;
    PlayerCheckHook m_PlayerCheckHook;
};

// The two process-wide loaders: client packets and class scripts ("Script.ini"),
// and GameServer packets ("ServerScript.ini").
ScriptLoader* GetClientScriptLoader();
ScriptLoader* GetServerScriptLoader();
