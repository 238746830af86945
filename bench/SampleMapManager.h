#pragma once
// The sample map beside the bench program, loaded into a new map manager
// that is made current, with its copies made: the start the benches that
// play on the sample map share. The shared-data library must be loaded.
#include <string>

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/IGameData.h"
#include "posix/ProgramPath.h"

namespace bench
{
inline GameWorldManager* NewSampleMapManager(int copies)
{
    GameWorldManager* manager = GetGameWorldUniverse()->NewGameWorldManager();
    GetGameWorldUniverse()->SetCurGameWorldManager(manager);
    const std::string dir = GetProgramDir();
    manager->LoadMapList(dir + "Map/MapID.txt", 0);
    manager->LoadMap("SampleMap", dir + "Map/");
    manager->GetGameDataPtr()->PrepareData();
    manager->CreateGameWorlds(copies);
    return manager;
}
} // namespace bench
