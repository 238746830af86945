#pragma once
// The rows of the player view's method tables: each IPY_Player<Family>.cpp
// defines its methods as rows of
//
//     IPY_PLAYER_METHOD(result, Name, (parameters), what it does with `p`)
//
// where `p` is the bound Player once the frame has named the call
// ("IPY_Player::Name") and asserted m_Instance. IPY_PLAYER_METHOD_AS names
// the call differently from the method.
#include "GameLogic/GameWorld/Player/Player.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"

#define IPY_PLAYER_METHOD_AS(ret, name, trace, params, ...) \
    ret IPY_Player::name params                             \
    {                                                       \
        Player& p = Bound("IPY_Player::" trace);            \
        __VA_ARGS__;                                        \
    }
#define IPY_PLAYER_METHOD(ret, name, params, ...) IPY_PLAYER_METHOD_AS(ret, name, #name, params, __VA_ARGS__)
