#pragma once
// One entry of a sight list: what the viewer knew of a seen object when the
// entry was made (its course as last announced, whether it was visible), and a
// reference to the object that answers null once the object is destroyed or
// reused. Entries are ordered and compared by the seen object's unique ID.
#include "foundation/BaseType.h"
#include "GameObjRef.h"

struct tagInSightObj
{
    static constexpr WORD NoPlace = 0xFFFF;

    // The seen object; answers null once it is destroyed or reused.
    GameObjRef Obj;
    DWORD UniqueID = 0;
    int ID = 0;
    // The object type (the got constants), in a byte: entries stay small.
    BYTE ObjType = 0;
    // The seen object's visible flag as the viewer's client knows it.
    BYTE Visible = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    WORD DestPosX = 0;
    WORD DestPosY = 0;
    // Where the collector found the object: cell or zone x, y and the position
    // in that cell's or zone's list.
    WORD PlaceX = NoPlace;
    WORD PlaceY = NoPlace;
    WORD PlaceIndex = NoPlace;
    // For a player's entry of a non-player object: the epoch of the object's
    // viewer list under which the player registered there (0: it did not).
    DWORD ViewerEpoch = 0;

    DWORD GetUniqueID() const { return UniqueID; }
    // The seen object, or null when it is gone or has become another object.
    GameObj* GetObj() const { return Obj.Get(); }
};

// The order of sight entries: by unique ID, unsigned.
struct tagInSightObj_Less
{
    bool operator()(const tagInSightObj& a, const tagInSightObj& b) const
    {
        return a.GetUniqueID() < b.GetUniqueID();
    }
};

static_assert(sizeof(tagInSightObj) == 36, "sight entries stay small: a refresh writes thousands");
