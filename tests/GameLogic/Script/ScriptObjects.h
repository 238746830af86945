#pragma once
// What the view tests share: reaching an object that a test script made
// itself, to bind it as the server will hand out the view of a game object,
// and the packets the recorder took.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShareDefine/CPythonScriptEx.h"
#include "tests/GameLogic/GameWorld/SightRecorder.h"

// The object behind <module>.<name>, a proxy of a script's own object; null
// when there is none.
template <class T>
T* ScriptObject(const char* module, const char* name)
{
    CPythonScript::GILHold hold;
    PyObject* imported = PyImport_ImportModule(module);
    PyObject* proxy = imported ? PyObject_GetAttrString(imported, name) : nullptr;
    PyObject* self = proxy ? PyObject_GetAttrString(proxy, "this") : nullptr;
    PyObject* address = self ? PyNumber_Long(self) : nullptr;
    T* object = address ? static_cast<T*>(PyLong_AsVoidPtr(address)) : nullptr;
    Py_XDECREF(address);
    Py_XDECREF(self);
    Py_XDECREF(proxy);
    Py_XDECREF(imported);
    PyErr_Clear();
    return object;
}

// Binds the view that the script made itself (<module>.<name>) to a game
// object; null unbinds it.
template <class View, class Object>
void BindScriptView(const char* module, const char* name, Object* object)
{
    View* view = ScriptObject<View>(module, name);
    ASSERT_NE(view, nullptr) << module << "." << name;
    view->SetInstance(object);
}

// The packets the recorder took, as (destination, bytes).
inline std::vector<std::pair<int, std::string>> SentPackets(const SightRecorder& recorder)
{
    std::vector<std::pair<int, std::string>> out;
    for (const SightRecorder::Packet& p : recorder.Packets)
        out.emplace_back(p.Destination, p.Bytes);
    return out;
}
