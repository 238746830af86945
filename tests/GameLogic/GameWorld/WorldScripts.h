#pragma once
// The client script registry loaded with the world's class scripts and the
// classes that a reload of all scripts queues, all bound to a test script that
// records each call with its values. A test may leave some class scripts out
// of the registry, and may act from within the calls that pass their name
// and ID on to the hook module "WorldHooks" (React).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "tests/common/TempDir.h"

class WorldScripts
{
public:
    explicit WorldScripts(const std::vector<std::string>& without = {})
    {
        MakeHooks();
        std::string ini;
        for (const char* name : {"InitNPC", "InitPlayer", "InitItem", "InitGameWorld", "GameWorldProcess", "ReloadQuests",
                                 "ReloadEvent", "ReloadItem", "ReloadSkill", "ReloadNPC", "ReloadGMCmd", "ReloadAttack",
                                 "ReloadFBLogic", "ReloadCMDS", "ReloadQuery", "FlyObjAttack", "FlyObjBombOnArrive",
                                 "NPCAppearWarn"})
        {
            if (std::find(without.begin(), without.end(), name) != without.end())
                continue;
            ini += std::string("[") + name + "]\nScriptName=WorldCalls.py\nRegType=1\nClassName=" + name +
                   "\nFuncName=" + name + "\n";
        }
        m_Ok = GetClientScriptLoader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", ini), Root() + "/");
        CPythonScript::GILHold hold;
        PyObject* path = PySys_GetObject("path");
        PyObject* item = PyUnicode_FromString(Root().c_str());
        if (PySequence_Contains(path, item) == 0)
            PyList_Insert(path, 0, item);
        Py_DECREF(item);
        // Work that earlier tests of this process left queued runs now, before
        // the record starts.
        RunQueued();
        PyObject* result = CPythonScriptEx::GetInstance()->CallFunction(Root() + "/WorldCalls.py", "Reset", nullptr);
        m_Ok = m_Ok && result != nullptr;
        Py_XDECREF(result);
    }

    bool Ok() const { return m_Ok; }

    // What the test does from within a call that reaches the hook (the class
    // script's name, the object's ID): it may change the world, or answer
    // false to make the call fail. Empty: nothing. A test that sets it empties
    // it at its end.
    using Reaction = std::function<bool(const std::string&, int)>;
    static Reaction& React()
    {
        static Reaction react;
        return react;
    }

    // The names of the calls recorded so far, in order.
    static std::vector<std::string> CallNames()
    {
        std::vector<std::string> names;
        const std::string calls = Calls();
        for (size_t at = calls.find("('"); at != std::string::npos; at = calls.find("('", at))
        {
            at += 2;
            const size_t end = calls.find('\'', at);
            names.push_back(calls.substr(at, end - at));
            at = end;
        }
        return names;
    }

    // Runs the queued script work of one pass.
    void RunQueued() { GetClientScriptLoader()->Process(0, 0, 0); }

    // The calls recorded so far, as Python writes the list.
    static std::string Calls()
    {
        CPythonScript::GILHold hold;
        PyObject* module = PyImport_ImportModule("WorldCalls");
        PyObject* calls = module ? PyObject_GetAttrString(module, "calls") : nullptr;
        PyObject* repr = calls ? PyObject_Repr(calls) : nullptr;
        std::string text = repr ? PyUnicode_AsUTF8(repr) : "<none>";
        Py_XDECREF(repr);
        Py_XDECREF(calls);
        Py_XDECREF(module);
        PyErr_Clear();
        return text;
    }

private:
    static PyObject* ReactFromScript(PyObject*, PyObject* args)
    {
        const char* name = nullptr;
        int id = 0;
        if (!PyArg_ParseTuple(args, "si", &name, &id))
            return nullptr;
        if (React() && !React()(name, id))
        {
            PyErr_SetString(PyExc_RuntimeError, "the test fails this call");
            return nullptr;
        }
        Py_RETURN_NONE;
    }

    // The hook module, made once for the process.
    static void MakeHooks()
    {
        static bool made = false;
        if (made)
            return;
        made = true;
        CPythonScriptEx* host = CPythonScriptEx::GetInstance();
        host->AddMethod("React", ReactFromScript, "");
        host->InitModule("WorldHooks");
    }

    static std::string Root() { return std::string(MS_SOURCE_DIR) + "/tests/GameLogic/GameWorld/scripts"; }

    TempDir m_Dir;
    TempDir m_ProgramDir;
    bool m_Ok = false;
};
