#include "RoleItem.h"

RoleItem::RoleItem(GameObj* owner, WORD placeType, WORD placeIndex, RoleItemClearHandler handler)
    : m_Owner(owner), m_PlaceType(placeType), m_PlaceIndex(placeIndex), m_ClearHandler(handler)
{
}

void RoleItem::Clear()
{
    if (m_ClearHandler.Func)
        m_ClearHandler.Func(m_ClearHandler.Obj, this);
}
