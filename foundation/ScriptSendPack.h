#pragma once
// Bytes the server hands a script as an object it can only hold and release,
// never read: the one holder of the scripts' opaque `String` objects. It goes
// out in one of two ways:
//  - owned (a packet a script built, to be sent later): a new holder that the
//    script's proxy owns and frees; the scripts see a `String` class of its
//    own, so that releasing one of the kept objects below never frees bytes;
//  - kept (`Keep`): the object that gives the bytes out keeps one holder,
//    refills it on every call and hands out an opaque "String *" pointing at
//    it. That type has no class and no destroy function, so each object the
//    script lets go of frees nothing and loses nothing.
#include <string>
#include <utility>

#ifndef SWIG
class String;
#endif

class ScriptSendPack
{
public:
#ifndef SWIG
    ScriptSendPack() = default;
    explicit ScriptSendPack(std::string bytes) : Bytes(std::move(bytes)) {}

    // Keeps the bytes in place of the ones given out before and returns the
    // opaque object that points at them.
    String* Keep(std::string bytes)
    {
        Bytes = std::move(bytes);
        return reinterpret_cast<String*>(this);
    }

    std::string Bytes;
#endif
};
