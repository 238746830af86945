#pragma once
// One copy of a hosted map: a public line or a dungeon copy ("FB"). Copies
// live in their manager's pool and are reused many times, so Clear brings a
// copy back to a state in which it can open again.
#include <memory>
#include <string>
#include <vector>

#include "CGameMap.h"
#include "GameFlyObjManager.h"
#include "Mail.h"
#include "MapCopyPlayerManager.h"
#include "MapItemManager.h"
#include "NPCManager.h"
#include "TeamManager.h"
#include "foundation/BaseType.h"

class GameFB;
class GameObj;
class Player;

class GameWorld
{
public:
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // The first world update of the copy, in the pass in which the map starts:
    // the copy's NPCs are built from the map's refresh points, then the effect
    // areas go into the zone grid and the init scripts are queued.
    void Init(DWORD tick);
    // The timed world update: queues the world script, then moves the copy's
    // flying objects.
    void Process(DWORD tick);
    // Closes the copy: open state and property ID 0, and its dungeon state
    // cleared when it has one; nothing else changes.
    void Clear();
    bool IsEmpty() const;
    // Type 1: the player of that ID in this copy; type 2: the NPC of that ID.
    GameObj* FindGameObj(int32_t id, int32_t type);
    int32_t GetLineID() const;
    // A player that no client controls, made in this copy at (x, y) from a
    // player's save body in Base64. Null when no Player is free or the body
    // does not hold a player record; nothing is left taken then.
    Player* CreateMirrorPlayer(const std::string& data, WORD x, WORD y);

    void SetCopyMapID(int32_t id);
    int32_t GetCopyMapID() const { return m_CopyMapID; }
    void SetGameWorldIndex(int32_t index) { m_GameWorldIndex = index; }
    int32_t GetGameWorldIndex() const { return m_GameWorldIndex; }
    BYTE GetOpenState() const { return m_OpenState; }
    void SetOpenState(BYTE state) { m_OpenState = state; }
    int32_t GetCloseFBTick() const { return m_CloseFBTick; }
    void SetCloseFBTick(int32_t v) { m_CloseFBTick = v; }
    int32_t GetOpenFBTick() const { return m_OpenFBTick; }
    void SetOpenFBTick(int32_t v) { m_OpenFBTick = v; }
    int32_t GetFBFirstOpen() const { return m_FBFirstOpen; }
    void SetFBFirstOpen(int32_t v) { m_FBFirstOpen = v; }
    int32_t GetProcessNPCDropTick() const { return m_ProcessNPCDropTick; }
    void SetProcessNPCDropTick(int32_t v) { m_ProcessNPCDropTick = v; }
    int32_t GetPropertyID() const { return m_PropertyID; }
    void SetPropertyID(int32_t v) { m_PropertyID = v; }

    // The script-defined timers of the copy, as many as an object's table
    // may hold; a larger count is refused with a line and changes nothing.
    void SetTickTypeCount(int32_t count);
    int32_t GetTickByType(int32_t type) const;
    void SetTickByType(int32_t type, int32_t value);
    int32_t ClearAllTick();

    // Made on first use and kept for the life of the copy.
    Mail* GetMail();
    // The copy's dungeon state: made on first use, kept for the life of the
    // copy and cleared with it.
    GameFB* GetGameFB();

    MapCopyPlayerManager* GetMapCopyPlayerManager() { return &m_PlayerList; }
    NPCManager* GetNPCManager() { return &m_NPCManager; }
    MapItemManager* GetMapItemManager() { return &m_MapItemManager; }
    TeamManager* GetTeamManager() { return &m_TeamManager; }
    CGameMap* GetMap() { return &m_Map; }
    GameFlyObjManager* GetGameFlyObjManager() { return &m_FlyObjManager; }

private:
    MapCopyPlayerManager m_PlayerList;
    NPCManager m_NPCManager;
    MapItemManager m_MapItemManager;
    TeamManager m_TeamManager;
    CGameMap m_Map;
    std::unique_ptr<Mail> m_Mail;
    std::unique_ptr<GameFB> m_GameFB;
    GameFlyObjManager m_FlyObjManager;
    int32_t m_CopyMapID = 0;
    int32_t m_CloseFBTick = 0;
    BYTE m_OpenState = 0;
    int32_t m_GameWorldIndex = -1;
    int32_t m_OpenFBTick = 0;
    int32_t m_FBFirstOpen = 0;
    int32_t m_ProcessNPCDropTick = 0;
    int32_t m_PropertyID = 0;
    std::vector<int32_t> m_TickTable;
};
