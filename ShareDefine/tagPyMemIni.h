#pragma once
// One cell of a script registry's packet table: the script function that
// handles one (group, type).
#include <string>

struct tagIniScript;

struct tagPyMemIni
{
    bool Registered = false;
    // The script file: the script root + "ScriptName".
    std::string Script;
    // "PacketCallFunc_%d" of the registration.
    std::string Function;
    std::string Writer;
    std::string Releaser;
    // The registry record of the script and function (the registry owns it).
    tagIniScript* Record = nullptr;
};
