// The result holder view's methods, one row each: the frame names the call
// ("IPY_IdentifyManager::<name>") and asserts m_Instance, then the row
// forwards to the bound holder `m`.
#include "IPY_IdentifyManager.h"

#include "GameLogic/GameWorld/Items/IdentifyManager.h"
#include "IPY_IdentifyItem.h"
#include "IPY_ViewFrame.h"

#define IPY_IDENTIFY_METHOD(ret, name, params, ...)                \
    ret IPY_IdentifyManager::name params                           \
    {                                                              \
        IdentifyManager& m = Bound("IPY_IdentifyManager::" #name); \
        __VA_ARGS__;                                               \
    }

IPY_IdentifyManager::~IPY_IdentifyManager()
{
    m_Instance = nullptr;
}

IdentifyManager& IPY_IdentifyManager::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_IdentifyManager::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_IdentifyManager, IdentifyManager>();
}

IPY_IDENTIFY_METHOD(int, GetResult, (), return m.GetResult())
IPY_IDENTIFY_METHOD(void, SetResult, (int value), m.SetResult(value))
IPY_IDENTIFY_METHOD(int, GetIdentifyIndex, (), return m.GetIdentifyIndex())
IPY_IDENTIFY_METHOD(void, SetIdentifyIndex, (int value), m.SetIdentifyIndex(value))
IPY_IDENTIFY_METHOD(int, GetIdentifyCount, (), return m.GetIdentifyCount())
IPY_IDENTIFY_METHOD(void, SetIdentifyCount, (int value), m.SetIdentifyCount(value))
IPY_IDENTIFY_METHOD(int, GetCanContinue, (), return m.GetCanContinue())
IPY_IDENTIFY_METHOD(void, SetCanContinue, (int value), m.SetCanContinue(value))
IPY_IDENTIFY_METHOD(int, GetCount, (), return m.GetCount())
IPY_IDENTIFY_METHOD(void, SetCount, (int count), m.SetCount(count))
IPY_IDENTIFY_METHOD(IPY_IdentifyItem*, GetItem, (int index), IdentifyItem* item = m.GetItem(index);
                    return item ? static_cast<IPY_IdentifyItem*>(item->GetIPYObject()) : nullptr)
IPY_IDENTIFY_METHOD(void, Clear, (), m.Clear())
IPY_IDENTIFY_METHOD(void, NotifyIdentifyResult, (), m.NotifyIdentifyResult())
IPY_IDENTIFY_METHOD(void, NotifyGamblingResult, (), m.NotifyGamblingResult())
IPY_IDENTIFY_METHOD(void, NotifyStoneBreakResult, (), m.NotifyStoneBreakResult())
