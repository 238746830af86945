#pragma once
// Holds the lock over the shared game data (GameData_ShareLock), which all map
// servers of the machine share, for a scope: released on every way out.
#include "GameDataLib.h"

class GameDataShareLocked
{
public:
    GameDataShareLocked() { GameData_ShareLock(); }
    ~GameDataShareLocked() { GameData_ReleaseShareLock(); }
    GameDataShareLocked(const GameDataShareLocked&) = delete;
    GameDataShareLocked& operator=(const GameDataShareLocked&) = delete;
};
