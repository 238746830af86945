#include "IPY_NPCDrop.h"

#include "GameLogic/GameWorld/NPC/NPCDrop.h"
#include "IPY_DropItemProperty.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_NPCDrop::~IPY_NPCDrop()
{
    m_Instance = nullptr;
}

void IPY_NPCDrop::InstallMaker()
{
    ScriptViewHolder<NPCDrop>::InstallMaker([](NPCDrop& drop) -> ScriptView* {
        auto* view = new IPY_NPCDrop();
        view->SetInstance(&drop);
        return view;
    });
    ScriptViewHolder<DropItemProperty>::InstallMaker([](DropItemProperty& entry) -> ScriptView* {
        auto* view = new IPY_DropItemProperty();
        view->SetInstance(&entry);
        return view;
    });
}

IPY_NPCDrop* IPY_NPCDrop::ViewOf(NPCDrop* drop)
{
    return drop ? static_cast<IPY_NPCDrop*>(drop->GetIPYObject()) : nullptr;
}

NPCDrop& IPY_NPCDrop::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound drop list `d`.
#define IPY_NPCDROP_METHOD(ret, name, params, ...)      \
    ret IPY_NPCDrop::name params                        \
    {                                                   \
        NPCDrop& d = Bound("IPY_NPCDrop::" #name);      \
        __VA_ARGS__;                                    \
    }

IPY_NPCDROP_METHOD(void, SetItemDropTypeCount, (int count), d.SetItemDropTypeCount(count))
IPY_NPCDROP_METHOD(void, AddDropItem, (int dropType, IPY_Item* curItem), IPY_ASSERT(curItem);
                   d.AddDropItem(dropType, curItem))
IPY_NPCDROP_METHOD(int, GetDropItemCountByType, (int dropType), return d.GetDropItemCountByType(dropType))
IPY_NPCDROP_METHOD(IPY_Item*, GetDropItemByIndex, (int dropType, int index),
                   return const_cast<IPY_Item*>(d.GetDropItemByIndex(dropType, index)))
IPY_NPCDROP_METHOD(bool, IsInited, (), return d.IsInited())
IPY_NPCDROP_METHOD(void, SetInited, (bool flag), d.SetInited(flag))
IPY_NPCDROP_METHOD(int, DropByRateItemCount, (), return d.DropByRateItemCount())
IPY_NPCDROP_METHOD(IPY_DropItemProperty*, DropByRateItemByIndex, (int index),
                   return IPY_DropItemProperty::ViewOf(d.DropByRateItemByIndex(index)))
IPY_NPCDROP_METHOD(void, Clear, (), d.Clear())

// The show ticks and flags: each getter reads, each setter stores.
#define IPY_NPCDROP_SHOW(Name)                                         \
    IPY_NPCDROP_METHOD(int, Get##Name, (), return d.Get##Name())       \
    IPY_NPCDROP_METHOD(void, Set##Name, (int value), d.Set##Name(value))

IPY_NPCDROP_SHOW(SkillBookShowTick)
IPY_NPCDROP_SHOW(StoneShowTick)
IPY_NPCDROP_SHOW(TreasureShowTick)
IPY_NPCDROP_SHOW(SuperDrop1ShowTick)
IPY_NPCDROP_SHOW(SuperDrop2ShowTick)
IPY_NPCDROP_SHOW(SuperDrop3ShowTick)
IPY_NPCDROP_SHOW(IsSkillBookShow)
IPY_NPCDROP_SHOW(IsStoneShow)
IPY_NPCDROP_SHOW(IsTreasureShow)
IPY_NPCDROP_SHOW(IsSuperDrop1Show)
IPY_NPCDROP_SHOW(IsSuperDrop2Show)
IPY_NPCDROP_SHOW(IsSuperDrop3Show)
