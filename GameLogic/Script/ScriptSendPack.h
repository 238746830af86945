#pragma once
// Bytes the server hands a script to keep as an object of its own (a packet
// a script built, to be sent later): opaque to scripts, which see it as a
// `String` they can only hold and release. The script's proxy owns it and
// frees it. A class of its own, not the server's other `String` objects, so
// that releasing one of those never frees bytes that a view keeps.
#include <string>
#include <utility>

class ScriptSendPack
{
public:
#ifndef SWIG
    explicit ScriptSendPack(std::string bytes) : Bytes(std::move(bytes)) {}
    std::string Bytes;
#endif
};
