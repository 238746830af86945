#include "IPY_MapItemManager.h"

#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "IPY_MapItem.h"
#include "IPY_SingleItem.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_MapItemManager::~IPY_MapItemManager()
{
    m_Instance = nullptr;
}

void IPY_MapItemManager::InstallMaker()
{
    ScriptViewHolder<MapItemManager>::InstallMaker([](MapItemManager& manager) -> ScriptView* {
        auto* view = new IPY_MapItemManager();
        view->SetInstance(&manager);
        return view;
    });
}

MapItemManager& IPY_MapItemManager::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound manager `m`.
#define IPY_MAPITEMS_METHOD(ret, name, params, ...)          \
    ret IPY_MapItemManager::name params                      \
    {                                                        \
        MapItemManager& m = Bound("IPY_MapItemManager::" #name); \
        __VA_ARGS__;                                         \
    }

IPY_MAPITEMS_METHOD(void, DeleteDropItem, (int id), m.DeleteDropItem(id))
IPY_MAPITEMS_METHOD(IPY_MapItem*, GetPoolItemByIndex, (int index), return IPY_MapItem::ViewOf(m.GetPoolItemByIndex(index)))
IPY_MAPITEMS_METHOD(IPY_MapItem*, GetItemByID, (int id), return IPY_MapItem::ViewOf(m.GetItemByID(id)))
IPY_MAPITEMS_METHOD(int, GetItemPoolCount, (), return m.GetItemPoolCount())
IPY_MAPITEMS_METHOD(IPY_MapItem*, GetMapItemByIndex, (int index), return IPY_MapItem::ViewOf(m.GetMapItemByIndex(index)))
IPY_MAPITEMS_METHOD(int, GetMapItemCount, (), return m.GetMapItemCount())
IPY_MAPITEMS_METHOD(int, GetProtectTime, (), return m.GetProtectTime())
IPY_MAPITEMS_METHOD(void, SetProtectTime, (int ms), m.SetProtectTime(ms))
IPY_MAPITEMS_METHOD(IPY_MapItem*, AddDropItem, (int x, int y, IPY_SingleItem* item, int length, ScriptBytes data),
                    if (!item) return IPY_MapItem::ViewOf(m.AddDropItem(x, y, nullptr, 0, nullptr));
                    if (!IPY_MapItem::HoldsUserData(length, data)) return nullptr;
                    return IPY_MapItem::ViewOf(m.AddDropItem(x, y, item->GetInstance(), length, data.Data)))
