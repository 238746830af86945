#pragma once
// Test access to the game-process library's counters (an entry the server
// does not bind). The library is loaded through the server's own loader first.
#include <dlfcn.h>
#include <stdexcept>

#include "foundation/GameProcessLib.h"
#include "posix/ProgramPath.h"
#include "platform/tollgrove/TollgroveStats.h"

inline TollgroveStats ReadTollgroveStats()
{
    LoadGameProcessLib();
    static TollgroveGetStatsFunc get = [] {
        void* module = dlopen((GetProgramDir() + "Tollgrove.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!module)
            throw std::runtime_error("Tollgrove.so is not loaded");
        auto f = reinterpret_cast<TollgroveGetStatsFunc>(dlsym(module, "Tollgrove_GetStats"));
        if (!f)
            throw std::runtime_error("Tollgrove_GetStats is missing");
        return f;
    }();
    TollgroveStats s{};
    get(&s);
    return s;
}
