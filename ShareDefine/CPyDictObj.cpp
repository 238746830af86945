/*
 * Looks up script dictionaries by C text turned into a temporary byte string, so an entry stored
 * under a unicode key is not found.
 */
#include "CPyDictObj.h"

#include <stdexcept>

namespace
{
// A byte string of the key (new reference), or null for a null key.
PyObject* KeyObject(const char* key)
{
    return key ? PyBytes_FromString(key) : nullptr;
}
} // namespace

CPyDictObj::CPyDictObj() : CPyObj()
{
    // The new reference is kept as it is; the base destructor releases it.
    m_Obj = PyDict_New();
}

void CPyDictObj::SetObject(PyObject* obj)
{
    if (!obj || !PyDict_Check(obj))
        return;
    // Taken before the release, since obj may be the held dictionary itself or live only through
    // it.
    Py_INCREF(obj);
    Py_XDECREF(m_Obj);
    m_Obj = obj;
}

bool CPyDictObj::Contains(const char* key) const
{
    if (!m_Obj)
        return false;
    PyObject* k = KeyObject(key);
    if (!k)
    {
        PyErr_Clear();
        return false;
    }
    int found = PyDict_Contains(m_Obj, k);
    Py_DECREF(k);
    if (found < 0)
        PyErr_Clear(); // a key whose hash or comparison fails is not there
    return found > 0;
}

CPyObj CPyDictObj::operator[](const char* key) const
{
    PyObject* value = nullptr;
    if (m_Obj)
    {
        if (PyObject* k = KeyObject(key))
        {
            value = PyDict_GetItemWithError(m_Obj, k); // borrowed
            Py_DECREF(k);
        }
        if (!value)
            PyErr_Clear();
    }
    // A null key, a failed lookup and an absent dictionary also end here.
    if (!value)
        throw std::runtime_error(std::string("CPyDictObj::operator[] exception [can't find \"") + (key ? key : "") +
                                 "\" In Dict(" + TypeName() + ")]");
    return CPyObj(value);
}

CPyListObj CPyDictObj::Keys() const
{
    PyObject* keys = m_Obj ? PyDict_Keys(m_Obj) : nullptr;
    if (!keys)
        PyErr_Clear();
    // The list takes its own reference, so ours is dropped below; with null keys its Count is -1.
    CPyListObj list(keys);
    Py_XDECREF(keys);
    return list;
}
