#pragma once
// An item lying on the ground of a world copy: a world object that carries one
// item, with who owns it, who dropped it, when, and a block of user data for
// the scripts. Players see it through their sight refresh; NPCs never do. Its
// copy's MapItemManager pools map items and gives each its ID (its place in
// the pool + 1, the same again whenever it is reused).
//
// The item belongs to the map's item factory, not to the map item: the map
// item gives it back when it is cleared, unless the scripts took it away
// before. It holds the item by a SingleItemRef, so an item that was given
// back elsewhere meanwhile (and perhaps handed out again) is never reached.
#include <string>

#include "GameObj.h"
#include "SingleItem.h"
#include "tagItemDrop.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class GameWorld;

class MapItem : public GameObj
{
public:
    // The most user data a map item carries.
    static constexpr int MaxUserDataLength = 256;

    // Builds a free, cleared map item of that copy; needs a current world
    // manager.
    explicit MapItem(GameWorld* world);
    ~MapItem() override;

    // ---- Shared operations of all world objects ----
    // The item's name; empty without an item.
    std::string GetName() override;
    // Takes the map item off the map for reuse: its viewers are told it is
    // gone, and its item goes back to the item factory.
    void Clear() override;
    int GetPosX() override { return m_PosX; }
    int GetPosY() override { return m_PosY; }
    int GetGameObjType() override;
    // True without an item, with an empty item, or with ID 0.
    bool IsEmpty() override;
    bool IsMoving() override { return false; }
    // Sends the bytes to the viewers that are not blind, have loaded the map
    // and share the map item's sight level (or either level is 1); answers
    // the number of viewer registrations.
    int NotifyAll(const char* data, int length, bool flag, int count) override;
    // Moves the map item in its copy's grid. Refused (logged, nothing
    // changes) without a copy, for a position that is not a cell of the map,
    // and while the map item lies on row or column 0.
    virtual void SetPos(int x, int y);

    // ---- Its own operations ----
    // Puts the item on the map at (x, y), visible, and refreshes the players
    // that see it. An empty item (or none) and a place that SetPos refuses
    // are logged and refused: false, and nothing changes.
    bool DropItem(int x, int y, SingleItem* item);
    // After the item was handed over: the map item leaves the map. While it
    // still holds its item it stays (logged).
    void DoPickup();
    // Leaves the map through its copy's map-item manager.
    void Disappear();
    // The item lying here; null when there is none, or when the item has
    // been given back to the factory since.
    SingleItem* GetItem() const { return m_SingleItem.Get(); }
    // Replaces the item; the former one is neither given back nor checked.
    // The item tells this map item of every change of its emptiness.
    void SetDropItem(SingleItem* item);

    void SetOwnerID(int id) { m_OwnerID = id; }
    int GetOwnerID() const { return m_OwnerID; }
    void SetOwnerType(BYTE type) { m_OwnerType = type; }
    BYTE GetOwnerType() const { return m_OwnerType; }
    void SetByObj(int type, int id)
    {
        m_ByObjType = type;
        m_ByObjID = id;
    }
    int GetByObjType() const { return m_ByObjType; }
    int GetByObjID() const { return m_ByObjID; }
    DWORD GetDropTick() const { return m_DropTick; }
    // Milliseconds of protection left at `now`: the protect time of the
    // copy's map-item manager from the drop on; 0 once it has run out.
    int GetRemainTick(DWORD now);
    // 0 bytes empty the user data; a length below 0 or above 256 (or bytes
    // missing) is logged and refused: false, the user data unchanged.
    bool SetUserData(int length, const char* data);
    const std::string& GetUserData() const { return m_UserData; }
    int GetUserDataLen() const { return int(m_UserData.size()); }
    BYTE GetDropFlag() const { return m_DropFlag; }

    // The record that announces this map item to a player's client at `now`.
    tagItemDrop GetDropRecord(DWORD now);

    // The map item's own script view (beside the base view of every world
    // object), made on the first request. It goes when the pooled map item
    // is cleared for another drop, and with the map item.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

protected:
    void OnUniqueIDRenewed() override { m_View.Reset(); }

private:
    // Whether SetPos would move the map item to (x, y); logs why not.
    bool CanSetPos(int x, int y);
    // Refreshes the sight of every player that sees the map item now, in the
    // order of their IDs or the reverse.
    void RefreshViewers(bool reverse);

    int m_ByObjType = 0;
    int m_ByObjID = 0;
    int m_PosX = -1;
    int m_PosY = -1;
    SingleItemRef m_SingleItem;
    DWORD m_DropTick = 0;
    int m_OwnerID = 0;
    BYTE m_OwnerType = 0;
    BYTE m_DropFlag = 0;
    std::string m_UserData;
    ScriptViewHolder<MapItem> m_View;
};
