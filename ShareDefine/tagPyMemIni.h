#pragma once
// One cell of a script registry's packet table: the script function that
// handles one (group, type).
#include <string>

struct tagPyMemIni
{
    bool Registered = false;
    // The script file: the script root + "ScriptName".
    std::string Script;
    // "PacketCallFunc_%d" of the registration.
    std::string Function;
    std::string Writer;
    std::string Releaser;
};
