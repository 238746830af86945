#pragma once
// A script dictionary read key by key (see CPyObj.h). Keys are the scripts'
// texts: byte strings.
#include "CPyListObj.h"

class CPyDictObj : public CPyObj
{
public:
    // Holds a new empty dictionary.
    CPyDictObj();

    // Holds obj with one more reference when it is a dictionary (or of a
    // subclass of one); anything else, null included, is ignored and the
    // wrapper keeps its dictionary.
    void SetObject(PyObject* obj);
    // Whether the dictionary has the key.
    bool Contains(const char* key) const;
    // The value under the key with one new reference; throws the "can't find"
    // message when the key is missing.
    CPyObj operator[](const char* key) const;
    // The dictionary's keys.
    CPyListObj Keys() const;
};
