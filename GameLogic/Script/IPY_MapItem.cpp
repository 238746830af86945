#include "IPY_MapItem.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Items/MapItem.h"
#include "IPY_SingleItem.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/LogFront.h"

bool IPY_MapItem::HoldsUserData(int length, const ScriptBytes& data)
{
    if (length <= 0 || length > MapItem::MaxUserDataLength || size_t(length) <= data.Size)
        return true;
    // The map item would copy `length` bytes: never more than the script gave.
    GetLog()->LogicError("MapItem::SetUserData Len %d, but %zu bytes of data", length, data.Size);
    return false;
}

// One row per method: result, name, parameters, then what it does with the
// bound map item `m`.

IPY_DEFINE_WORLD_FRAME(IPY_MapItem, MapItem)

#define IPY_VIEW IPY_MapItem
#define IPY_BOUND m
IPY_DEFINE(IPY_MAPITEM_ROWS)
IPY_DEFINE(IPY_MAPITEM_OVERRIDES_ROWS)
