#pragma once
// The server-wide controller of the script engines' error callbacks. It has
// no timed work: its pass and its reset do nothing. Its constructor is where
// the script loaders' error, pack-error and player-check callbacks are bound
// to their handlers, which come with the script-error work; until then the
// loaders keep them unbound.
#include "IGameControler.h"

class LoginControler : public IGameControler
{
public:
    LoginControler() = default;
};
