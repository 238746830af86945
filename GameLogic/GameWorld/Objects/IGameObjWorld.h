#pragma once
// What a world object and its sight ask of the world they stand in, without
// knowing the classes that answer: the players of the map manager, the copy's
// NPCs, map and broadcast, and the map's settings. One implementation serves
// the process (GameObjWorld, installed from the start); the objects reach it
// through GameObj::GetWorld.
class CConfigEx;
class CGameMap;
class GameObj;
class GameWorld;
class ISightAnnouncer;
class Player;

class IGameObjWorld
{
public:
    // The player the current player manager holds at an index, or null.
    virtual GameObj* GetPlayerAt(int index) = 0;
    // The player at the index handles its failed move; false when the
    // manager holds none there.
    virtual bool PlayerMoveFail(int index) = 0;
    // The copy's zone grid, or null.
    virtual CGameMap* GetMap(GameWorld& world) = 0;
    // Whether the copy has an NPC manager.
    virtual bool HasNPCs(GameWorld& world) = 0;
    // The NPC the copy's NPC manager holds at an index, or null.
    virtual GameObj* GetNPCAt(GameWorld& world, int index) = 0;
    // Whether the copy's NPC manager knows a summon of the ID; its owner
    // (null: none) then.
    virtual bool FindSummonOwner(GameWorld& world, int id, GameObj*& owner) = 0;
    // The viewer at a position of the object's viewer list when the object's
    // broadcast reaches it, or null.
    virtual Player* GetReachedViewer(GameObj& obj, int index) = 0;
    // Sends the bytes to every viewer of the object that the broadcast
    // reaches; answers the number of viewers.
    virtual int NotifyViewers(GameObj& obj, const char* data, int length) = 0;
    // The current map manager's settings table.
    virtual CConfigEx& GetSettingsTable() = 0;
    // The announcer that players' clients hear their sight from unless
    // another is installed.
    virtual ISightAnnouncer* GetSightAnnouncer() = 0;

protected:
    virtual ~IGameObjWorld() = default;
};
