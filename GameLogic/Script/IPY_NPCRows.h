#pragma once
// The rows of the NPC view's method tables: each IPY_NPC<Family>.cpp defines
// its methods as rows of
//
//     IPY_NPC_METHOD(result, Name, (parameters), what it does with `n`)
//
// where `n` is the bound GameNPC once the frame has named the call
// ("IPY_NPC::Name") and asserted m_Instance.
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "IPY_NPC.h"
#include "IPY_ScriptText.h"

#define IPY_NPC_METHOD(ret, name, params, ...)      \
    ret IPY_NPC::name params                        \
    {                                               \
        GameNPC& n = Bound("IPY_NPC::" #name);      \
        __VA_ARGS__;                                \
    }
