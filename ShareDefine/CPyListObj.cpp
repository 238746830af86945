#include "CPyListObj.h"

#include <climits>
#include <cstdio>
#include <stdexcept>

int32_t CPyListObj::Count() const
{
    // What PyList_Size answers for anything but a list, without leaving its
    // error pending for the next script call.
    if (!m_Obj || !PyList_Check(m_Obj))
        return -1;
    Py_ssize_t n = PyList_GET_SIZE(m_Obj);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

CPyObj CPyListObj::operator[](int32_t index) const
{
    if (index >= 0 && index < Count())
    {
        PyObject* item = PyList_GET_ITEM(m_Obj, index);
        if (item)
            return CPyObj(item);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%i", index);
    throw std::runtime_error(std::string("CPyListObj::operator[] exception [out of range ") + text + " In Dict(" +
                             TypeName() + ")]");
}
