#pragma once
// A unit of timed work that the logic pass runs once per pass with the pass
// time. Each controller keeps a table of numbered interval timers and, on each
// call, runs the steps whose timers have fired. The server-wide controllers
// (registration, error callbacks, saving) serve the whole map and keep copy
// index -1; the per-copy controllers serve one world copy each and take their
// name as the name of the class script they queue.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"
#include "foundation/TickManager.h"

class GameControlerManager;
class GameWorld;

class IGameControler
{
public:
    IGameControler() = default;
    virtual ~IGameControler() = default;
    IGameControler(const IGameControler&) = delete;
    IGameControler& operator=(const IGameControler&) = delete;

    // One pass; now is the pass time (ms of the millisecond clock).
    virtual void OnProcess(DWORD now) { (void)now; }
    // Once the manager's copies and their controllers exist.
    virtual void OnInit(GameControlerManager* manager) { (void)manager; }
    // When the server stops.
    virtual void OnReset() {}

    // The copy at this controller's index in the current map; null for an
    // index outside the map's pool (always for -1).
    GameWorld* GetGameWorld() const;
    void SetGameWorldIndex(int32_t index) { m_GameWorldIndex = index; }
    int32_t GetGameWorldIndex() const { return m_GameWorldIndex; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    TickManager& GetTickManager() { return m_TickManager; }

    // Queue the class script named after this controller, with now, on the
    // client script loader's player background or map-item background queue.
    void RunPlayerScript(DWORD now);
    void RunMapItemScript(DWORD now);

protected:
    // Whether the numbered timer fires at now; a timer that was never set is
    // logged by the table and never fires.
    bool IsTickUp(int tick, DWORD now);

    TickManager m_TickManager;

private:
    std::string m_Name;
    int32_t m_GameWorldIndex = -1;
};
