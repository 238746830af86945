#pragma once
// An ini reader of the configuration library (RmConfig.so): opened on one
// section of one file, then read key by key. A missing file, section or key,
// or a value of the wrong form, reads as the default given.
#include <string>

#include "BaseType.h"

class IConfig
{
public:
    // Reads the file (relative to the current directory unless absolute) and
    // selects the section; false when the file cannot be read.
    virtual bool Open(const char* file, const char* section) = 0;
    // Drops what Open read.
    virtual void Close() = 0;
    virtual bool ReadBool(const char* key, bool def) = 0;
    virtual int32_t ReadInt(const char* key, int32_t def) = 0;
    virtual std::string ReadString(const char* key, const char* def) = 0;

protected:
    virtual ~IConfig() = default;
};

extern "C" {
using CreateConfigFunc = IConfig* (*)();
using FreeConfigFunc = void (*)(IConfig* config);
}
