#pragma once
// Small value classes that let server code walk a script's result without
// counting references by hand: CPyObj holds one interpreter object,
// CPyDictObj a dictionary and CPyListObj a list. A lookup or conversion that
// fails throws std::runtime_error with a descriptive message, which the
// caller catches and logs; nothing is returned in its place.
//
// Every operation, construction and destruction included, needs the
// interpreter lock (CPythonScript::GILHold).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>

class CPyObj
{
public:
    // Holds nothing.
    CPyObj() = default;
    // Holds obj (may be null) and takes one reference of it.
    explicit CPyObj(PyObject* obj);
    CPyObj(const CPyObj& other);
    CPyObj& operator=(const CPyObj& other);
    // Releases the held reference.
    virtual ~CPyObj();

    // The bytes of a byte string (or of an object of a subclass of it);
    // throws for any other object and when nothing is held.
    std::string AsString() const;

    // The held object (borrowed), or null.
    PyObject* GetObject() const { return m_Obj; }

protected:
    // The type name of the held object for messages, "<null>" when none.
    const char* TypeName() const;

    PyObject* m_Obj = nullptr;
};
