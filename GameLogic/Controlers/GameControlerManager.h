#pragma once
// Every controller of one hosted map. The server-wide controllers (registration, error callbacks,
// saving) run once per pass; each world copy has a GameControler holding its
// NPC, player and map-item controllers, run once per pass for that copy.
//
// The controller list owns every controller and holds them in creation
// order: the three server-wide ones, then NPC, player and map item of copy 0,
// 1, 2, ... Entry i of the copy list serves copy i.
//
// The GameServer packet dispatcher is the manager's; the client packet
// dispatcher, the callbacks of both and the routing of a copy's queued
// packets join this class with the packet routing work.
#include <cstdint>

#include "GameControler.h"
#include "IGameControler.h"
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"

class DataSaveControler;
class LoginControler;
class MapServerLoginControler;

class GameControlerManager
{
public:
    GameControlerManager() = default;
    ~GameControlerManager();
    GameControlerManager(const GameControlerManager&) = delete;
    GameControlerManager& operator=(const GameControlerManager&) = delete;

    // At the map's initialisation: the server-wide controllers.
    void Init();
    // Once the map's copies exist: one controller set per copy of the current
    // map, then OnInit on every controller in list order.
    void InitGameControlers();
    void ProcessServerControlers(DWORD now);
    // The queued packets of the current copy's players, routed by kind. Not
    // built yet: the packets stay on their players' queues.
    void ProcessPlayerPackets(DWORD now);
    // The controllers of the copy that the pass is processing (the current
    // map's current copy).
    void ProcessGameWorld(DWORD now);
    // The ordered shutdown: every controller's OnReset, then the copies and
    // the shared game data go.
    void DeInit();

    MapServerLoginControler* GetMapServerLoginControler() const { return m_MapServerLoginControler; }
    LoginControler* GetLoginControler() const { return m_LoginControler; }
    DataSaveControler* GetDataSaveControler() const { return m_DataSaveControler; }
    // Null outside 0 .. count - 1.
    GameControler* GetGameControler(int32_t index) const { return m_GameControlers.GetAt(index); }
    int32_t GetGameControlerCount() const { return m_GameControlers.GetCount(); }
    int32_t GetControlerCount() const { return m_Controlers.GetCount(); }
    IGameControler* GetControlerAt(int32_t index) const { return m_Controlers.GetAt(index); }
    // The dispatcher of the GameServer's packets for a player.
    ServerToServerPacketParse& GetServerToServerPacketParse() { return m_ServerToServerPacketParse; }

private:
    ServerToServerPacketParse m_ServerToServerPacketParse;
    AList<IGameControler> m_Controlers{true, 10};
    MapServerLoginControler* m_MapServerLoginControler = nullptr;
    LoginControler* m_LoginControler = nullptr;
    DataSaveControler* m_DataSaveControler = nullptr;
    // Declared after the controllers: the holders go first.
    AList<GameControler> m_GameControlers{true, 10};
};
