#include "IPY_NPCAngry.h"

#include "GameLogic/GameWorld/NPC/NPCAngry.h"
#include "IPY_NPCAngrityValue.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_NPCAngry::~IPY_NPCAngry()
{
    m_Instance = nullptr;
}

void IPY_NPCAngry::InstallMaker()
{
    ScriptViewHolder<NPCAngry>::InstallMaker([](NPCAngry& angry) -> ScriptView* {
        auto* view = new IPY_NPCAngry();
        view->SetInstance(&angry);
        return view;
    });
    ScriptViewHolder<NPCAngrityValue>::InstallMaker([](NPCAngrityValue& value) -> ScriptView* {
        auto* view = new IPY_NPCAngrityValue();
        view->SetInstance(&value);
        return view;
    });
}

NPCAngry& IPY_NPCAngry::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound hate list `a`.
#define IPY_NPCANGRY_METHOD(ret, name, params, ...)       \
    ret IPY_NPCAngry::name params                         \
    {                                                     \
        NPCAngry& a = Bound("IPY_NPCAngry::" #name);      \
        __VA_ARGS__;                                      \
    }

IPY_NPCANGRY_METHOD(void, Init, (int count), a.Init(count))
IPY_NPCANGRY_METHOD(void, AddAngry, (int objID, int objType, int angryValue, int angryValueEx),
                    a.AddAngry(objID, objType, angryValue, angryValueEx))
IPY_NPCANGRY_METHOD(void, DeleteAngry, (int objID, int objType), a.DeleteAngry(objID, objType))
IPY_NPCANGRY_METHOD(void, Clear, (), a.Clear())
IPY_NPCANGRY_METHOD(void, Resort, (int tick), a.Resort(static_cast<DWORD>(tick)))
IPY_NPCANGRY_METHOD(int, GetLastResortTick, (), return static_cast<int>(a.GetLastResortTick()))
IPY_NPCANGRY_METHOD(void, SetLastResortTick, (int tick), a.SetLastResortTick(static_cast<DWORD>(tick)))
IPY_NPCANGRY_METHOD(int, GetAngryCount, (), return a.GetAngryCount())
IPY_NPCANGRY_METHOD(IPY_NPCAngrityValue*, GetAngryValueTag, (int index),
                    return IPY_NPCAngrityValue::ViewOf(a.GetAngryValueTag(index)))
IPY_NPCANGRY_METHOD(IPY_NPCAngrityValue*, FindNPCAngry, (int objID, int objType),
                    return IPY_NPCAngrityValue::ViewOf(a.FindNPCAngry(objID, objType)))
