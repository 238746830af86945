#pragma once
// A script list read item by item (see CPyObj.h).
#include "CPyObj.h"

class CPyListObj : public CPyObj
{
public:
    // Holds the list and takes one reference of it.
    explicit CPyListObj(PyObject* list) : CPyObj(list) {}
    // Holds the other wrapper's object, whatever its type, with one more reference.
    explicit CPyListObj(const CPyObj& other) : CPyObj(other) {}

    // The number of items; -1 when the held object is not a list.
    int32_t Count() const;
    // The item at index with one new reference; throws the out-of-range
    // message for an index below 0 or not below Count, and when the held
    // object is not a list.
    CPyObj operator[](int32_t index) const;
};
