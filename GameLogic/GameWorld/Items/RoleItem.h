#pragma once
// One slot of a player's pack: its pack type, its index in the pack and the
// item it holds (none while empty; items belong to the map's item factory).
#include "foundation/BaseType.h"

class GameObj;
class SingleItem;
class RoleItem;

// What a slot calls when it is cleared; the item manager gives the item back.
using RoleItemClearFunc = bool (*)(void* obj, RoleItem* slot);

struct RoleItemClearHandler
{
    RoleItemClearFunc Func = nullptr;
    void* Obj = nullptr;
};

class RoleItem
{
public:
    RoleItem(GameObj* owner, WORD placeType, WORD placeIndex, RoleItemClearHandler handler);

    bool IsEmpty() const { return m_Item == nullptr; }
    SingleItem* GetItem() const { return m_Item; }
    GameObj* GetOwner() const { return m_Owner; }
    WORD GetPlaceType() const { return m_PlaceType; }
    WORD GetPlaceIndex() const { return m_PlaceIndex; }
    // Calls the clear handler with this slot, when one is set.
    void Clear();

private:
    SingleItem* m_Item = nullptr;
    GameObj* m_Owner;
    WORD m_PlaceType;
    WORD m_PlaceIndex;
    RoleItemClearHandler m_ClearHandler;
};
