#include "IPY_NPCAngrityValue.h"

#include "GameLogic/GameWorld/NPC/NPCAngrityValue.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_NPCAngrityValue::~IPY_NPCAngrityValue()
{
    m_Instance = nullptr;
}

IPY_NPCAngrityValue* IPY_NPCAngrityValue::ViewOf(NPCAngrityValue* value)
{
    return value ? static_cast<IPY_NPCAngrityValue*>(value->GetIPYObject()) : nullptr;
}

NPCAngrityValue& IPY_NPCAngrityValue::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound entry `v`.
#define IPY_ANGRITYVALUE_METHOD(ret, name, params, ...)            \
    ret IPY_NPCAngrityValue::name params                           \
    {                                                              \
        NPCAngrityValue& v = Bound("IPY_NPCAngrityValue::" #name); \
        __VA_ARGS__;                                               \
    }

IPY_ANGRITYVALUE_METHOD(int, GetObjID, (), return v.GetObjID())
IPY_ANGRITYVALUE_METHOD(int, GetObjType, (), return v.GetObjType())
IPY_ANGRITYVALUE_METHOD(int, GetAngryValue, (), return v.GetAngryValue())
IPY_ANGRITYVALUE_METHOD(int, GetAngryValueEx, (), return v.GetAngryValueEx())
IPY_ANGRITYVALUE_METHOD(int, GetIsDisable, (), return v.GetIsDisable())
IPY_ANGRITYVALUE_METHOD(void, SetObjID, (int objID), v.SetObjID(objID))
IPY_ANGRITYVALUE_METHOD(void, SetObjType, (int objType), v.SetObjType(objType))
IPY_ANGRITYVALUE_METHOD(void, SetAngryValue, (int angryValue, int angryValueEx), v.SetAngryValue(angryValue, angryValueEx))
IPY_ANGRITYVALUE_METHOD(void, SetIsDisable, (int value), v.SetIsDisable(value))
