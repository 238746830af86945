#pragma once
// The maps this process hosts: one manager per map, and which one is current.
// A server started for one map holds one manager, current for the life of the
// process; with "ALL" it holds one per map and the universe thread makes each
// current in turn while it runs that map's logic pass.
#include <atomic>

#include "GameWorldManager.h"
#include "foundation/AList.h"

class GameWorldUniverse
{
public:
    GameWorldUniverse();
    ~GameWorldUniverse();
    GameWorldUniverse(const GameWorldUniverse&) = delete;
    GameWorldUniverse& operator=(const GameWorldUniverse&) = delete;

    // Builds a manager and appends it; it does not become current.
    GameWorldManager* NewGameWorldManager();
    // Null clears the current manager.
    void SetCurGameWorldManager(GameWorldManager* manager) { m_Current.store(manager); }
    GameWorldManager* GetCurGameWorldManager() const { return m_Current.load(); }
    int32_t GetGameWorldManagerCount() const { return m_Managers.GetCount(); }
    GameWorldManager* GetGameWorldManagerAt(int32_t index) const { return m_Managers.GetAt(index); }

    // One pass over every map, in creation order; returns the wait in ms.
    int32_t RunUniversePass();

private:
    AList<GameWorldManager> m_Managers;
    // Set and cleared by the universe thread, read by the main thread.
    std::atomic<GameWorldManager*> m_Current{nullptr};
};

// The process-wide universe.
GameWorldUniverse* GetGameWorldUniverse();
// The current manager of the process-wide universe; throws
// "curGameWorldManager NULL!" when none is current.
GameWorldManager* curGameWorldManager();
// Creates the thread "GameWorldUniverseThread" that runs the universe's passes.
void StartGameWorldUniverseThread(GameWorldUniverse* universe);
