#pragma once
// The scripts' view of an item lying on the ground (MapItem): who may pick
// it up, who dropped it and when, how long it stays protected, and the
// scripts' user data. A map item makes this view on the first request (beside
// the base view of every world object) and keeps it through its reuses in the
// copy's pool: a view kept across a pick-up shows the next drop of the same
// pooled object.
//
// It derives from the map-object view, so every IPY_GameObj method works on
// a map item too; GetPosX and GetPosY are replaced here (they name
// "IPY_MapItem::" and assert m_Instance). Every other method but the binding
// names itself ("IPY_MapItem::<name>") and asserts m_Instance.
#include "IPY_GameObj.h"
#include "ScriptBytes.h"
#include "foundation/BaseType.h"

class IPY_SingleItem;
class MapItem;

class IPY_MapItem : public IPY_GameObj
{
public:
    IPY_MapItem() = default;
    ~IPY_MapItem() override;

    // Binds the view, as the map item and as its map object.
    void SetInstance(MapItem* item);
    MapItem* GetInstance() { return m_Instance; }

    int GetPosX() override;
    int GetPosY() override;
    // Moves the map item on its copy's grid.
    void SetPos(DWORD x, DWORD y);
    int GetDropTick();
    // Takes the map item off the ground: its item goes back to the factory.
    void Disappear();
    void SetOwnerID(int id);
    int GetOwnerID();
    // Keeps the low 8 bits.
    void SetOwnerType(int type);
    int GetOwnerType();
    void SetByObj(int type, int id);
    int GetByObjType();
    int GetByObjID();
    // Milliseconds of protection left at the tick `now`; never below 0.
    int GetRemainTick(int now);
    // The item object it holds, or None.
    IPY_SingleItem* GetItem();
    // Makes `item` the held item object (None: holds none); nothing else
    // changes: no position, tick, protection or sight update.
    void SetDropItem(IPY_SingleItem* item);
    // Every stored byte, zero bytes included.
    ScriptBytes GetUserData();
    // `length` bytes of `data`: 0 empties it; a length below 0, above 256 or
    // past the bytes given is logged and refused (False, nothing changes).
    bool SetUserData(int length, ScriptBytes data);

#ifndef SWIG
    // Makes every map item's own view an IPY_MapItem bound to it. Called once
    // when the script modules are registered.
    static void InstallMaker();

    // The view of a map item (null for none), as the manager hands them out.
    static IPY_MapItem* ViewOf(MapItem* item);

    // Whether `length` bytes can be taken from `data`; a length the map item
    // refuses itself (below 0, above its most) is left for it to log.
    static bool HoldsUserData(int length, const ScriptBytes& data);

private:
    MapItem& Bound(const char* trace);

    MapItem* m_Instance = nullptr;
#endif
};
