#pragma once
// One registration of a script registry: a packet script's entry or a class
// script, with the run statistics of its function.
#include <cstdint>
#include <string>

#include "ScriptFunctionCache.h"

struct tagIniScript
{
    // The registry file section that produced it.
    std::string Name;
    // The script root + "ScriptName".
    std::string Script;
    std::string Writer;
    std::string Releaser;
    int32_t PackCount = 0;
    // 0: a packet script; any other value: a class script.
    int32_t RegType = 0;
    // "%d = %s": the work value and the queue's name, written before each run.
    std::string LastRunNote;
    // What the note was last written from (work value, queue name), so that a
    // run that would write the same text again leaves it.
    int32_t NoteValue = 0;
    const char* NoteQueue = nullptr;
    // "ClassName" of a class script; "" for a packet script.
    std::string ClassName;
    // "FuncName" of a class script; the packet entry's function for a packet script.
    std::string Function;
    // Milliseconds of the last timed run and of all of them.
    double ProcessTime = 0;
    double TotalTime = 0;
    // Set when the script failed; cleared by a reload of all scripts.
    bool IsError = false;
    std::string ErrorNote;
    int32_t RunCount = 0;
    // How the queues' runs reach the function in the script host.
    ScriptFunctionCache::tagHandle CallHandle;
};
