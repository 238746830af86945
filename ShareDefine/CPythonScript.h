#pragma once
// The embedded interpreter: starts CPython inside the server, points its module
// search path at the script tree, keeps the imported script modules, reloads
// them on request, calls a script function or runs a text of source, and turns
// the interpreter's pending exception into a readable text. Every message goes
// to the logger and, for errors, to the error hook that the server shell sets.
//
// The interpreter lock: all script work runs on the game-logic thread, but the
// interpreter starts on the main thread during start-up. Every operation of the
// host that touches the interpreter holds the lock through GILHold, and so must
// any other code that builds arguments or reads results. A GILHold on a thread
// that already holds the lock costs nothing, so the logic thread may hold one
// around a whole pass; the constructor releases the lock when it is done.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "ScriptFunctionCache.h"
#include "tagMethodTable.h"
#include "tagModuleDict.h"

class CPythonScript
{
public:
    // Receives every error message line ("[source][#n time] : message").
    using ErrorHook = std::function<void(const std::string& line)>;
    // Receives every trace line.
    using TraceSink = std::function<void(const std::string& line)>;
    // Run once, right before this host starts the interpreter: the place where
    // built-in modules are appended to the interpreter's table of built-ins
    // (PyImport_AppendInittab). Not run when the interpreter was already up.
    using PreInitHook = void (*)();

    // Holds the interpreter lock for the current thread for one block. Nested
    // holds are free. A thread keeps its interpreter thread state for its whole
    // life, so per-thread settings (the trace function) survive between holds.
    class GILHold
    {
    public:
        GILHold();
        ~GILHold();
        GILHold(const GILHold&) = delete;
        GILHold& operator=(const GILHold&) = delete;

    private:
        bool m_Taken;
    };

    CPythonScript();
    virtual ~CPythonScript();
    CPythonScript(const CPythonScript&) = delete;
    CPythonScript& operator=(const CPythonScript&) = delete;

    static void SetPreInitHook(PreInitHook hook);

    void AddLog(const std::string& source, const std::string& message, bool isError);
    void AddMethod(const char* name, PyCFunction routine, const char* doc);
    void InitModule(const char* name);

    void SetScriptPath(const std::string& directory);
    std::string GetSitePackagesPath();
    void LoadAllScripts();
    bool LoadFromFile(const std::string& file);
    bool Reload(tagModuleDict* entry, const std::string& file);
    bool CheckScriptName(const std::string& file);
    std::string GetScriptFileExt(const std::string& file);

    // Both return a new reference, or null after the failure was logged.
    PyObject* RunFunction(const std::string& file, const std::string& function, PyObject* args);
    // RunFunction, then releases one reference of args (when not null).
    PyObject* CallFunction(const std::string& file, const std::string& function, PyObject* args);
    // The same for a caller that holds the interpreter lock already (the
    // queues' pass holds it once for all its runs).
    PyObject* RunFunctionHeld(const std::string& file, const std::string& function, PyObject* args);
    PyObject* CallFunctionHeld(const std::string& file, const std::string& function, PyObject* args);
    // The same, reaching the function through a handle that the caller keeps
    // for it (filled on the first call, and again whenever it has gone stale),
    // so that a call looks up no name.
    PyObject* CallFunctionHeld(ScriptFunctionCache::tagHandle& handle, const std::string& file,
                               const std::string& function, PyObject* args);
    bool RunString(const std::string& source);
    std::string GetErrorText();

    void SetErrorHook(ErrorHook hook) { m_ErrorHook = std::move(hook); }

    // What the host holds, for the server shell and for tests.
    bool IsInitialisedHere() const { return m_InitialisedHere; }
    const std::string& GetInterpreterPath() const { return m_PythonPath; }
    const std::string& GetScriptPath() const { return m_ScriptPath; }
    bool IsScriptPathSet() const { return m_PathSet; }
    // The cache entry of a script file (path in any case), or null.
    tagModuleDict* FindModule(const std::string& file);

protected:
    // Texts the host and its tracing share: str() of an object as UTF-8 (a
    // bytes object as it stands), a path's file name, ASCII lower case.
    static std::string ObjectText(PyObject* obj);
    static std::string ExtractFileName(const std::string& path);
    static std::string LowerCase(const std::string& text);

    // Brings the calling thread's trace function in line with the tracing
    // switch; called with the interpreter lock held before script code runs.
    void SyncTrace();

    std::string m_ScriptPath;
    int32_t m_MsgCount = 0;
    bool m_InitialisedHere = false;
    std::string m_PythonPath;
    // The tracing switch: written by the console (main thread) and by scripts,
    // read by the trace function on the logic thread.
    std::atomic<bool> m_IsTracing{false};
    // Deleted by the destructor only when no interpreter runs on to point into them.
    AList<tagMethodTable> m_MethodTables;
    tagMethodTable* m_CurMethodTable = nullptr;
    AIndexListPro<std::string, tagModuleDict> m_ModuleCache;
    // Guards the no-trace list, the trace output list and the trace sink.
    std::mutex m_TraceLock;
    std::vector<std::string> m_NoTraceFiles;
    std::vector<std::string> m_TraceList;
    bool m_PathSet = false;
    ErrorHook m_ErrorHook;
    TraceSink m_TraceSink;
    // The trace function that SyncTrace installs; set by the tracing host.
    Py_tracefunc m_TraceFunc = nullptr;

private:
    // A script path as callers name it, resolved to its file and cache entry.
    struct tagResolvedFile
    {
        std::string Path;
        tagModuleDict* Entry;
    };

    tagModuleDict* FindModuleKey(const std::string& lowerPath);
    // The cache entry of a file and function, made on the first call (the
    // file resolved, imported when it was not yet); null after a logged failure.
    ScriptFunctionCache::tagEntry* FindFunctionEntry(const std::string& file, const std::string& function);
    // Calls the entry's function (looked up again when its module changed).
    PyObject* RunFunctionEntry(ScriptFunctionCache::tagEntry& function, const std::string& name, PyObject* args);

    std::unordered_map<std::string, tagResolvedFile> m_ResolvedFiles;
    // The functions called so far, by file and function name.
    ScriptFunctionCache m_Functions;
};
