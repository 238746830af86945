#pragma once
// A map manager made current for one test, with the shared-data library
// loaded and, on request, the sample map loaded from the map list beside the
// program. The manager is destroyed while it is still current (world objects
// leave it as they go), then no manager is current.
#include <memory>
#include <string>

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/GameDataLib.h"
#include "posix/ProgramPath.h"

// The map of the sample data that the tests run on.
inline const char* SampleMapName()
{
    return "SampleMap";
}

class WorldFixture
{
public:
    WorldFixture()
    {
        LoadGameDataLib("Brindlemoor.so");
        // The game tables, read from the files beside the program as a map
        // server does that got no system data of its own.
        GameData_GetGameDataPtr()->PrepareData();
        m_Manager = std::make_unique<GameWorldManager>();
        GetGameWorldUniverse()->SetCurGameWorldManager(m_Manager.get());
    }
    ~WorldFixture()
    {
        m_Manager.reset();
        GetGameWorldUniverse()->SetCurGameWorldManager(nullptr);
    }
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;

    GameWorldManager* Manager() { return m_Manager.get(); }

    static std::string MapFolder() { return GetProgramDir() + "Map/"; }

    // The map list and the sample map, as the map's initialisation loads them.
    void LoadSampleMap()
    {
        m_Manager->LoadMapList(MapFolder() + "MapID.txt", 0);
        m_Manager->SetMapName(SampleMapName());
        m_Manager->LoadMap(SampleMapName(), MapFolder());
    }

private:
    std::unique_ptr<GameWorldManager> m_Manager;
};
