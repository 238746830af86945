#include "CPythonScript.h"

#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

#include "CPythonScriptEx.h"
#include "foundation/DateTime.h"
#include "foundation/FileList.h"
#include "foundation/LogFront.h"
#include "foundation/TextHelpers.h"

namespace
{
CPythonScript::PreInitHook g_PreInitHook = nullptr;

// A thread keeps the interpreter thread state it was first given, so that its
// trace function and its frames survive between two holds of the lock. The
// generation tells a state of an interpreter that has since been finalised.
thread_local PyThreadState* t_ThreadState = nullptr;
thread_local unsigned t_Generation = 0;
std::atomic<unsigned> g_Generation{1};

// Takes the interpreter lock for this thread unless it holds it already.
bool TakeInterpreterLock()
{
    if (!Py_IsInitialized() || PyGILState_Check())
        return false;
    if (t_ThreadState && t_Generation == g_Generation.load())
    {
        PyEval_RestoreThread(t_ThreadState);
        return true;
    }
    // The first hold on this thread: the state made here is never released.
    PyGILState_Ensure();
    t_ThreadState = PyThreadState_Get();
    t_Generation = g_Generation.load();
    return true;
}

std::string ExecutablePath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

// The directory part, ending in "/" (empty when the path has none).
std::string ExtractFilePath(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with its extension (from the last "." of the file name) replaced.
std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ToLower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The part after the last "/", or the whole text.
std::string FileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The module name of a script file: its file name up to the first ".".
std::string ModuleNameOf(const std::string& file)
{
    std::string name = FileNameOf(file);
    name = name.substr(0, name.find('.'));
    return name.empty() ? file : name;
}

// The text of an interpreter object (its str()) as UTF-8; a bytes object as it stands.
std::string TextOf(PyObject* obj)
{
    if (!obj)
        return std::string();
    if (PyBytes_Check(obj))
        return std::string(PyBytes_AS_STRING(obj), static_cast<size_t>(PyBytes_GET_SIZE(obj)));
    PyObject* str = PyObject_Str(obj);
    if (!str)
    {
        PyErr_Clear();
        return std::string();
    }
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(str, &size);
    std::string out = text ? std::string(text, static_cast<size_t>(size)) : std::string();
    if (!text)
        PyErr_Clear();
    Py_DECREF(str);
    return out;
}

// "Msg" of the module "LogUI": a script's message for the log.
PyObject* LogUIMsg(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "y", &text))
        return nullptr;
    CPythonScriptEx::GetInstance()->AddLog("Alert", FormatStr("%s", text), false);
    return PyBytes_FromString("sts.c_str()");
}
} // namespace

std::string CPythonScript::ObjectText(PyObject* obj)
{
    return TextOf(obj);
}

std::string CPythonScript::ExtractFileName(const std::string& path)
{
    return FileNameOf(path);
}

std::string CPythonScript::LowerCase(const std::string& text)
{
    return ToLower(text);
}

CPythonScript::GILHold::GILHold() : m_Taken(TakeInterpreterLock())
{
}

CPythonScript::GILHold::~GILHold()
{
    if (m_Taken)
        PyEval_SaveThread();
}

void CPythonScript::SetPreInitHook(PreInitHook hook)
{
    g_PreInitHook = hook;
}

CPythonScript::CPythonScript() : m_MethodTables(false, 10), m_ModuleCache(true)
{
    m_CurMethodTable = new tagMethodTable;
    m_MethodTables.Add(m_CurMethodTable, false);

    bool taken = false;
    if (Py_IsInitialized())
    {
        taken = TakeInterpreterLock();
    }
    else
    {
        m_InitialisedHere = true;
        if (g_PreInitHook)
            g_PreInitHook();
        PyConfig config;
        PyConfig_InitPythonConfig(&config);
        // The server owns its signals: the shell maps SIGINT, SIGTERM and
        // SIGHUP to its own shutdown paths.
        config.install_signal_handlers = 0;
        PyConfig_SetBytesString(&config, &config.program_name, ExecutablePath().c_str());
        Py_InitializeFromConfig(&config);
        PyConfig_Clear(&config);
        if (!Py_IsInitialized())
        {
            AddLog("Sys", "python init fail!", true);
            return;
        }
        // The main thread keeps the state the interpreter started with.
        t_ThreadState = PyThreadState_Get();
        t_Generation = g_Generation.load();
        taken = true;
    }

    AddMethod("Msg", LogUIMsg, "Message Handle");
    InitModule("LogUI");
    wchar_t* path = Py_GetPath();
    char* bytes = path ? Py_EncodeLocale(path, nullptr) : nullptr;
    m_PythonPath = bytes ? bytes : "";
    if (bytes)
        PyMem_Free(bytes);
    if (taken)
        PyEval_SaveThread();
}

CPythonScript::~CPythonScript()
{
    if (Py_IsInitialized())
    {
        bool taken = TakeInterpreterLock();
        m_Functions.Clear();
        for (int i = 0; i < m_ModuleCache.GetCount(); ++i)
        {
            tagModuleDict* entry = m_ModuleCache.GetAt(i);
            if (entry)
            {
                Py_CLEAR(entry->Module);
                entry->Dict = nullptr;
            }
        }
        m_ModuleCache.Clear();
        if (m_InitialisedHere)
        {
            Py_Finalize();
            ++g_Generation;
            t_ThreadState = nullptr;
        }
        else if (taken)
        {
            PyEval_SaveThread();
        }
    }
    m_ModuleCache.Clear();
    m_CurMethodTable = nullptr;
    // A module made from a table ("LogUI") stays in the interpreter, in
    // sys.modules and wherever a script imported it, and points into the
    // table: while the interpreter runs on after this host, its tables stay.
    if (!Py_IsInitialized())
    {
        for (int i = 0; i < m_MethodTables.GetCount(); ++i)
            delete m_MethodTables.GetAt(i);
    }
    m_MethodTables.Clear();
}

void CPythonScript::AddLog(const std::string& source, const std::string& message, bool isError)
{
    if (isError)
        GetLog()->OutputError(0, message.c_str());
    else
        GetLog()->Output(0, message.c_str());
    std::string line = FormatStr("[%s][#%d %s] : %s", source.c_str(), m_MsgCount, FormatTimeStr(DateTimeNow()).c_str(),
                                 message.c_str());
    if (isError && m_ErrorHook)
        m_ErrorHook(line);
    ++m_MsgCount;
}

void CPythonScript::AddMethod(const char* name, PyCFunction routine, const char* doc)
{
    tagMethodTable* table = m_CurMethodTable;
    table->Texts.emplace_back(name ? name : "");
    const char* storedName = table->Texts.back().c_str();
    table->Texts.emplace_back(doc ? doc : "");
    const char* storedDoc = table->Texts.back().c_str();
    table->Methods.push_back(PyMethodDef{storedName, routine, METH_VARARGS, storedDoc});
}

void CPythonScript::InitModule(const char* name)
{
    GILHold hold;
    tagMethodTable* table = m_CurMethodTable;
    table->Methods.push_back(PyMethodDef{nullptr, nullptr, METH_VARARGS, nullptr});
    table->ModuleName = name ? name : "";
    table->Def = PyModuleDef{PyModuleDef_HEAD_INIT, table->ModuleName.c_str(), nullptr, -1, table->Methods.data(),
                             nullptr, nullptr, nullptr, nullptr};

    // A module made here is entered in sys.modules, so that "import" finds it.
    PyObject* module = PyModule_Create(&table->Def);
    if (module)
    {
        PyObject* modules = PyImport_GetModuleDict();
        if (PyDict_SetItemString(modules, table->ModuleName.c_str(), module) != 0)
            Py_CLEAR(module);
        else
            Py_DECREF(module);
    }

    // The used table stays in the list: the interpreter keeps pointing into it.
    m_CurMethodTable = new tagMethodTable;
    m_MethodTables.Add(m_CurMethodTable, false);

    if (!module)
    {
        PyErr_Clear();
        AddLog("SysNameSpace", "python init can't find module!", true);
    }
}

void CPythonScript::SetScriptPath(const std::string& directory)
{
    if (m_PathSet)
        return;
    m_PathSet = true;

    m_ScriptPath = directory;
    while (m_ScriptPath.size() > 1 && m_ScriptPath.back() == '/')
        m_ScriptPath.pop_back();

    std::vector<std::string> subDirs;
    GetSubDirList(m_ScriptPath, subDirs, true);

    std::string searchPath = m_PythonPath + ":" + m_ScriptPath;
    for (const std::string& dir : subDirs)
        searchPath += ":" + dir;
    std::string sitePackages = GetSitePackagesPath();
    if (!sitePackages.empty())
        searchPath += ":" + sitePackages;

    // sys.path replaced by the entries of the search path, in order.
    GILHold hold;
    std::vector<std::string> entries;
    SplitStr(searchPath, ":", entries);
    PyObject* list = PyList_New(0);
    if (!list)
    {
        PyErr_Clear();
        return;
    }
    for (const std::string& entry : entries)
    {
        if (entry.empty())
            continue;
        PyObject* item = PyUnicode_DecodeFSDefaultAndSize(entry.data(), static_cast<Py_ssize_t>(entry.size()));
        if (!item || PyList_Append(list, item) != 0)
            PyErr_Clear();
        Py_XDECREF(item);
    }
    if (PySys_SetObject("path", list) != 0)
        PyErr_Clear();
    Py_DECREF(list);
}

std::string CPythonScript::GetSitePackagesPath()
{
    // The standard library of the installed interpreter, as the interpreter's
    // own default path names it: "<prefix>/lib/python3.11".
    static const std::string libMarker = FormatStr("/lib/python%d.%d", PY_MAJOR_VERSION, PY_MINOR_VERSION);

    std::string current;
    {
        GILHold hold;
        wchar_t* path = Py_GetPath();
        char* bytes = path ? Py_EncodeLocale(path, nullptr) : nullptr;
        current = bytes ? bytes : "";
        if (bytes)
            PyMem_Free(bytes);
    }
    std::vector<std::string> entries;
    SplitStr(current, ":", entries);
    for (const std::string& entry : entries)
    {
        size_t at = entry.find(libMarker);
        if (at == std::string::npos)
            continue;
        // The upstream layout keeps installed packages in "site-packages"
        // under the standard library; Debian's keeps them in
        // "<prefix>/lib/python3/dist-packages".
        std::string candidate = entry + "/site-packages";
        if (IsDirectory(candidate))
            return candidate;
        std::string debianCandidate = entry.substr(0, at) + FormatStr("/lib/python%d/dist-packages", PY_MAJOR_VERSION);
        if (IsDirectory(debianCandidate))
            return debianCandidate;
        GetLog()->SystemError("%s not found!", candidate.c_str());
        return std::string();
    }
    GetLog()->SystemError("%s", "Python Lib Path not found!");
    return std::string();
}

void CPythonScript::LoadAllScripts()
{
    if (!m_PathSet)
        return;
    m_ResolvedFiles.clear();
    {
        GILHold hold;
        m_Functions.Clear();
    }
    std::vector<std::string> files;
    ListFiles(m_ScriptPath, ".py", files, true);
    GILHold hold;
    for (int i = static_cast<int>(files.size()) - 1; i >= 0; --i)
        LoadFromFile(files[static_cast<size_t>(i)]);
}

bool CPythonScript::LoadFromFile(const std::string& file)
{
    GILHold hold;
    try
    {
        m_MsgCount = 0;
        if (!CheckScriptName(file))
            AddLog(file,
                   FormatStr("文件 %s 读取有可能失败, 请检查python脚本名称是否和目录名相同(如果相同, 则执行不了)!",
                             file.c_str()),
                   true);

        std::string moduleName = ModuleNameOf(file);
        std::string key = LowerCase(file);
        tagModuleDict* entry = FindModuleKey(key);
        if (!entry)
        {
            entry = new tagModuleDict;
            entry->Name = key;
            m_ModuleCache.Add(key, entry);
        }
        else if (entry->Module)
        {
            return Reload(entry, file);
        }

        // Imported by its module name through the search path, not by its path.
        PyObject* module = PyImport_ImportModule(moduleName.c_str());
        if (module)
        {
            Py_XDECREF(entry->Module);
            entry->Module = module;
            entry->Dict = PyModule_GetDict(module);
            return true;
        }
        AddLog(file, GetErrorText(), true);
        return false;
    }
    catch (const std::exception& e)
    {
        AddLog(file, FormatStr("%s(%s) failed:Exception %s", "CPythonScript::LoadFromFile", file.c_str(), e.what()),
               true);
        return false;
    }
}

bool CPythonScript::CheckScriptName(const std::string& file)
{
    std::string dir = ExtractFilePath(file);
    std::string part = "/";
    part.append(ModuleNameOf(file));
    part.push_back('/');
    return dir.find(part) == std::string::npos;
}

bool CPythonScript::Reload(tagModuleDict* entry, const std::string& file)
{
    if (!entry || !entry->Module)
        return LoadFromFile(file);
    if (file.find("PyGameData.py") != std::string::npos)
    {
        GetLog()->Info("%s no reload !!!", file.c_str());
        return true;
    }
    GILHold hold;
    // Function objects of the old module are let go: the next call finds the
    // reloaded ones.
    m_Functions.Forget();
    PyObject* module = PyImport_ReloadModule(entry->Module);
    if (module)
    {
        Py_DECREF(entry->Module);
        entry->Module = module;
        entry->Dict = PyModule_GetDict(module);
        m_MsgCount = 0;
        return true;
    }
    AddLog(file, FormatStr("Reload file : %s fail. %s", file.c_str(), GetErrorText().c_str()), true);
    return false;
}

std::string CPythonScript::GetScriptFileExt(const std::string& file)
{
    static const char* const exts[] = {".py", ".pyo", ".pyc"};
    for (const char* ext : exts)
        if (IsRegularFile(ChangeFileExt(file, ext)))
            return ext;
    return std::string();
}

PyObject* CPythonScript::RunFunction(const std::string& file, const std::string& function, PyObject* args)
{
    GILHold hold;
    return RunFunctionHeld(file, function, args);
}

PyObject* CPythonScript::RunFunctionHeld(const std::string& file, const std::string& function, PyObject* args)
{
    ScriptFunctionCache::tagEntry* cached = FindFunctionEntry(file, function);
    return cached ? RunFunctionEntry(*cached, function, args) : nullptr;
}

ScriptFunctionCache::tagEntry* CPythonScript::FindFunctionEntry(const std::string& file, const std::string& function)
{
    ScriptFunctionCache::tagEntry* cached = m_Functions.Find(file, function);
    if (!cached)
    {
        // Which file a script path names is worked out on its first call and
        // kept until all scripts are loaded again: probing the disk on every
        // call would cost more than the call itself.
        auto resolved = m_ResolvedFiles.find(file);
        if (resolved == m_ResolvedFiles.end())
        {
            std::string path = file;
            std::string ext = GetScriptFileExt(file);
            if (!ext.empty())
                path = ChangeFileExt(file, ext);

            std::string key = LowerCase(path);
            tagModuleDict* found = FindModuleKey(key);
            if (!found)
            {
                LoadFromFile(path);
                found = FindModuleKey(key);
            }
            if (!found)
            {
                AddLog(path, "dict is NULL!", true);
                return nullptr;
            }
            // Cache entries live as long as the host, so the pointer stays good.
            resolved = m_ResolvedFiles.emplace(file, tagResolvedFile{path, found}).first;
        }
        cached = m_Functions.Add(file, function, resolved->second.Path, resolved->second.Entry);
        if (!cached)
        {
            AddLog(resolved->second.Path, FormatStr("Function : %s Run Fail : %s", function.c_str(),
                                                    GetErrorText().c_str()),
                   true);
            return nullptr;
        }
    }
    return cached;
}

PyObject* CPythonScript::RunFunctionEntry(ScriptFunctionCache::tagEntry& function, const std::string& name,
                                          PyObject* args)
{
    ScriptFunctionCache::tagEntry* const cached = &function;
    const std::string& path = cached->Path;
    tagModuleDict* entry = cached->Module;
    if (!entry->Module)
    {
        AddLog(path, "Can Not Find File!", true);
        return nullptr;
    }
    PyObject* dict = entry->Dict ? entry->Dict : PyModule_GetDict(entry->Module);
    if (!dict)
    {
        AddLog(path, FormatStr("Function : %s Run Fail,can't Find pDict : %s", name.c_str(), GetErrorText().c_str()),
               true);
        return nullptr;
    }
    // The function object found by the last call, while the dictionary has
    // not changed since; else one lookup of the name, as always.
    PyObject* callable = ScriptFunctionCache::KeptCallable(*cached, dict);
    if (!callable)
    {
        callable = PyDict_GetItem(dict, cached->Name);
        if (!callable || !PyCallable_Check(callable))
        {
            AddLog(path, FormatStr("Function : %s Run Fail : %s", name.c_str(), GetErrorText().c_str()), true);
            PyObject* keys = PyDict_Keys(dict);
            if (keys)
            {
                for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys); ++i)
                    AddLog(path, ObjectText(PyList_GET_ITEM(keys, i)), true);
                Py_DECREF(keys);
            }
            PyErr_Clear();
            return nullptr;
        }
        ScriptFunctionCache::Keep(*cached, dict, callable);
    }

    SyncTrace();
    // The function may drop itself from its module (a reload) while it runs.
    Py_INCREF(callable);
    PyObject* result = PyObject_CallObject(callable, args);
    Py_DECREF(callable);
    if (!result)
        AddLog(path, GetErrorText(), true);
    return result;
}

PyObject* CPythonScript::CallFunction(const std::string& file, const std::string& function, PyObject* args)
{
    GILHold hold;
    return CallFunctionHeld(file, function, args);
}

PyObject* CPythonScript::CallFunctionHeld(const std::string& file, const std::string& function, PyObject* args)
{
    PyObject* result = RunFunctionHeld(file, function, args);
    Py_XDECREF(args);
    return result;
}

PyObject* CPythonScript::CallFunctionHeld(ScriptFunctionCache::tagHandle& handle, const std::string& file,
                                          const std::string& function, PyObject* args)
{
    ScriptFunctionCache::tagEntry* cached = m_Functions.Resolve(handle);
    if (!cached)
    {
        cached = FindFunctionEntry(file, function);
        if (cached)
            handle = m_Functions.MakeHandle(cached);
    }
    PyObject* result = cached ? RunFunctionEntry(*cached, function, args) : nullptr;
    Py_XDECREF(args);
    return result;
}

bool CPythonScript::RunString(const std::string& source)
{
    std::string text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n')
            continue;
        text += source[i];
    }

    GILHold hold;
    PyObject* mainModule = PyImport_AddModule("__main__");
    if (!mainModule)
    {
        PyErr_Clear();
        AddLog("Custom String", "RunString AddModule __main__ Fail!", true);
        return false;
    }
    PyObject* globals = PyModule_GetDict(mainModule);
    PyObject* result = nullptr;
    if (globals)
    {
        SyncTrace();
        result = PyRun_StringFlags(text.c_str(), Py_file_input, globals, globals, nullptr);
    }
    if (!result)
    {
        AddLog("Custom String", GetErrorText(), true);
        return false;
    }
    Py_DECREF(result);
    return true;
}

std::string CPythonScript::GetErrorText()
{
    GILHold hold;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // An exception raised from C may come without its instance: make one, so
    // that a pending error is never reported as none.
    if (type)
        PyErr_NormalizeException(&type, &value, &traceback);
    if (!value)
    {
        Py_XDECREF(type);
        Py_XDECREF(traceback);
        return "NoError Or Unknown";
    }

    std::string typeName;
    if (type && PyType_Check(type))
        typeName = reinterpret_cast<PyTypeObject*>(type)->tp_name;
    std::string text = FormatStr("Error Message:\r\n%s:%s", typeName.c_str(), ObjectText(value).c_str());

    if (traceback && PyTraceBack_Check(traceback))
    {
        text += "\r\nTraceback:\r\n";
        for (PyObject* tb = traceback; tb && PyTraceBack_Check(tb);
             tb = reinterpret_cast<PyObject*>(reinterpret_cast<PyTracebackObject*>(tb)->tb_next))
        {
            PyFrameObject* frame = reinterpret_cast<PyTracebackObject*>(tb)->tb_frame;
            PyCodeObject* code = frame ? PyFrame_GetCode(frame) : nullptr;
            // The line number is worked out on request.
            long line = 0;
            PyObject* lineObj = PyObject_GetAttrString(tb, "tb_lineno");
            if (lineObj)
            {
                line = PyLong_AsLong(lineObj);
                Py_DECREF(lineObj);
            }
            PyErr_Clear();
            text += FormatStr("%s: %s(# %d)\r\n", code ? ObjectText(code->co_name).c_str() : "",
                              code ? ObjectText(code->co_filename).c_str() : "", static_cast<int>(line));
            Py_XDECREF(code);
        }
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return text;
}

tagModuleDict* CPythonScript::FindModule(const std::string& file)
{
    return FindModuleKey(LowerCase(file));
}

tagModuleDict* CPythonScript::FindModuleKey(const std::string& lowerPath)
{
    return m_ModuleCache.Find(lowerPath);
}

void CPythonScript::SyncTrace()
{
    if (!m_TraceFunc)
        return;
    PyThreadState* state = PyThreadState_Get();
    bool wanted = m_IsTracing.load(std::memory_order_relaxed);
    bool installed = state->c_tracefunc == m_TraceFunc;
    if (wanted && !installed)
        PyEval_SetTrace(m_TraceFunc, nullptr);
    else if (!wanted && installed)
        PyEval_SetTrace(nullptr, nullptr);
}
