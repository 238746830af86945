#include "IPY_MapItem.h"

#include "GameLogic/GameWorld/Items/MapItem.h"
#include "IPY_SingleItem.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/LogFront.h"

IPY_MapItem::~IPY_MapItem()
{
    m_Instance = nullptr;
}

void IPY_MapItem::SetInstance(MapItem* item)
{
    m_Instance = item;
    m_BaseInstance = item;
}

void IPY_MapItem::InstallMaker()
{
    ScriptViewHolder<MapItem>::InstallMaker([](MapItem& item) -> ScriptView* {
        auto* view = new IPY_MapItem();
        view->SetInstance(&item);
        return view;
    });
}

IPY_MapItem* IPY_MapItem::ViewOf(MapItem* item)
{
    return item ? static_cast<IPY_MapItem*>(item->GetIPYObject()) : nullptr;
}

bool IPY_MapItem::HoldsUserData(int length, const ScriptBytes& data)
{
    if (length <= 0 || length > MapItem::MaxUserDataLength || size_t(length) <= data.Size)
        return true;
    // The map item would copy `length` bytes: never more than the script gave.
    GetLog()->LogicError("MapItem::SetUserData Len %d, but %zu bytes of data", length, data.Size);
    return false;
}

MapItem& IPY_MapItem::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound map item `m`.
#define IPY_MAPITEM_METHOD(ret, name, params, ...)       \
    ret IPY_MapItem::name params                         \
    {                                                    \
        MapItem& m = Bound("IPY_MapItem::" #name);       \
        __VA_ARGS__;                                     \
    }

IPY_MAPITEM_METHOD(int, GetPosX, (), return m.GetPosX())
IPY_MAPITEM_METHOD(int, GetPosY, (), return m.GetPosY())
IPY_MAPITEM_METHOD(void, SetPos, (DWORD x, DWORD y), m.SetPos(int(x), int(y)))
IPY_MAPITEM_METHOD(int, GetDropTick, (), return int(m.GetDropTick()))
IPY_MAPITEM_METHOD(void, Disappear, (), m.Disappear())
IPY_MAPITEM_METHOD(void, SetOwnerID, (int id), m.SetOwnerID(id))
IPY_MAPITEM_METHOD(int, GetOwnerID, (), return m.GetOwnerID())
IPY_MAPITEM_METHOD(void, SetOwnerType, (int type), m.SetOwnerType(BYTE(type)))
IPY_MAPITEM_METHOD(int, GetOwnerType, (), return m.GetOwnerType())
IPY_MAPITEM_METHOD(void, SetByObj, (int type, int id), m.SetByObj(type, id))
IPY_MAPITEM_METHOD(int, GetByObjType, (), return m.GetByObjType())
IPY_MAPITEM_METHOD(int, GetByObjID, (), return m.GetByObjID())
IPY_MAPITEM_METHOD(int, GetRemainTick, (int now), return m.GetRemainTick(DWORD(now)))
IPY_MAPITEM_METHOD(ScriptBytes, GetUserData, (),
                   const std::string& data = m.GetUserData(); return ScriptBytes{data.data(), data.size()})
IPY_MAPITEM_METHOD(bool, SetUserData, (int length, ScriptBytes data),
                   return HoldsUserData(length, data) && m.SetUserData(length, data.Data))
IPY_MAPITEM_METHOD(IPY_SingleItem*, GetItem, (), return IPY_SingleItem::ViewOf(m.GetItem()))
IPY_MAPITEM_METHOD(void, SetDropItem, (IPY_SingleItem* item), m.SetDropItem(item ? item->GetInstance() : nullptr))
