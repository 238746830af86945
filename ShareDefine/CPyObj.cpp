#include "CPyObj.h"

#include <stdexcept>

CPyObj::CPyObj(PyObject* obj) : m_Obj(obj)
{
    Py_XINCREF(m_Obj);
}

CPyObj::CPyObj(const CPyObj& other) : m_Obj(other.m_Obj)
{
    Py_XINCREF(m_Obj);
}

CPyObj& CPyObj::operator=(const CPyObj& other)
{
    // Take the new reference first: other may hold the only reference that
    // keeps our own object alive.
    PyObject* old = m_Obj;
    m_Obj = other.m_Obj;
    Py_XINCREF(m_Obj);
    Py_XDECREF(old);
    return *this;
}

CPyObj::~CPyObj()
{
    Py_XDECREF(m_Obj);
}

const char* CPyObj::TypeName() const
{
    return m_Obj ? Py_TYPE(m_Obj)->tp_name : "<null>";
}

std::string CPyObj::AsString() const
{
    if (!m_Obj || !PyBytes_Check(m_Obj))
        throw std::runtime_error(std::string("CPyObj::AsString() exception [can not conver a ") + TypeName() +
                                 " to a String Type]");
    return std::string(PyBytes_AS_STRING(m_Obj), static_cast<size_t>(PyBytes_GET_SIZE(m_Obj)));
}
