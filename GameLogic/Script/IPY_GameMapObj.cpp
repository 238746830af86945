#include "IPY_GameMapObj.h"

#include "GameLogic/GameWorld/Objects/CGameMapObj.h"
#include "IPY_GameObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/ScriptViewHolder.h"

IPY_GameMapObj::~IPY_GameMapObj()
{
    m_Instance = nullptr;
}

void IPY_GameMapObj::InstallMaker()
{
    ScriptViewHolder<CGameMapObj>::InstallMaker([](CGameMapObj& cell) -> ScriptView* {
        auto* view = new IPY_GameMapObj();
        view->SetInstance(&cell);
        return view;
    });
}

CGameMapObj& IPY_GameMapObj::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound cell `c`.
#define IPY_CELL_METHOD(ret, name, params, ...)               \
    ret IPY_GameMapObj::name params                           \
    {                                                         \
        CGameMapObj& c = Bound("IPY_GameMapObj::" #name);     \
        __VA_ARGS__;                                          \
    }

IPY_CELL_METHOD(int, GetObjCount, (), return c.GetObjCount())
IPY_CELL_METHOD(IPY_GameObj*, GetObjByIndex, (int index), return IPY_GameObj::ViewOf(c.GetObjByIndex(index)))
IPY_CELL_METHOD(int, GetEffectCount, (), return c.GetEffectCount())
IPY_CELL_METHOD(int, GetEffectID, (int index), return c.GetEffectID(index))
IPY_CELL_METHOD(bool, HaveEffect, (int effectID), return c.HaveEffect(effectID))
