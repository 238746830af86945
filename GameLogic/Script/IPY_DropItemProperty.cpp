#include "IPY_DropItemProperty.h"

#include "GameLogic/GameWorld/NPC/DropItemProperty.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DropItemProperty::~IPY_DropItemProperty()
{
    m_Instance = nullptr;
}

IPY_DropItemProperty* IPY_DropItemProperty::ViewOf(DropItemProperty* entry)
{
    return entry ? static_cast<IPY_DropItemProperty*>(entry->GetIPYObject()) : nullptr;
}

DropItemProperty& IPY_DropItemProperty::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound entry `e`.
#define IPY_DROPITEM_METHOD(ret, name, params, ...)                \
    ret IPY_DropItemProperty::name params                          \
    {                                                              \
        DropItemProperty& e = Bound("IPY_DropItemProperty::" #name); \
        __VA_ARGS__;                                               \
    }

IPY_DROPITEM_METHOD(int, GetItemID, (), return e.GetItemID())
IPY_DROPITEM_METHOD(int, GetDropProperty, (), return e.GetDropProperty())
IPY_DROPITEM_METHOD(int, GetDropTime, (), return e.GetDropTime())
IPY_DROPITEM_METHOD(int, GetDropTick, (), return e.GetDropTick())
IPY_DROPITEM_METHOD(void, SetDropTick, (int tick), e.SetDropTick(tick))
IPY_DROPITEM_METHOD(int, GetIsDrop, (), return e.GetIsDrop())
IPY_DROPITEM_METHOD(void, SetIsDrop, (int value), e.SetIsDrop(value))
