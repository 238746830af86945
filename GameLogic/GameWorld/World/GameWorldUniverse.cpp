#include "GameWorldUniverse.h"

#include <stdexcept>

#include "ShareDefine/ScriptLoader.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IThreadManager.h"

namespace
{
constexpr int32_t UniversePassWait = 5;

int UniverseThreadRoutine(void* universe, int /*value*/)
{
    return static_cast<GameWorldUniverse*>(universe)->RunUniversePass();
}
} // namespace

GameWorldUniverse::GameWorldUniverse()
    : m_Managers(true, 10)
{
}

GameWorldUniverse::~GameWorldUniverse()
{
    // A map's objects and players may reach their manager as they go: each
    // manager is current while it is destroyed.
    while (m_Managers.GetCount() > 0)
    {
        SetCurGameWorldManager(m_Managers.GetAt(0));
        m_Managers.Delete(0);
    }
    SetCurGameWorldManager(nullptr);
}

GameWorldManager* GameWorldUniverse::NewGameWorldManager()
{
    GameWorldManager* manager = new GameWorldManager();
    m_Managers.Add(manager, false);
    return manager;
}

int32_t GameWorldUniverse::RunUniversePass()
{
    for (int32_t i = 0; i < m_Managers.GetCount(); ++i)
    {
        GameWorldManager* manager = m_Managers.GetAt(i);
        SetCurGameWorldManager(manager);
        if (IGameLogic* logic = manager->GetGameLogic())
            logic->RunLogicPass(-1);
    }
    SetCurGameWorldManager(nullptr);
    return UniversePassWait;
}

GameWorldUniverse* GetGameWorldUniverse()
{
    // The script loaders are made before the universe so that they outlive
    // it: the maps' controllers unbind their hooks from them as the universe
    // goes at the end of the process.
    GetServerScriptLoader();
    static GameWorldUniverse universe;
    return &universe;
}

GameWorldManager* curGameWorldManager()
{
    GameWorldManager* manager = GetGameWorldUniverse()->GetCurGameWorldManager();
    if (!manager)
        throw std::runtime_error("curGameWorldManager NULL!");
    return manager;
}

void StartGameWorldUniverseThread(GameWorldUniverse* universe)
{
    GetThreadManagerInterface()->CreateThread("GameWorldUniverseThread", &UniverseThreadRoutine, universe, 1);
}
