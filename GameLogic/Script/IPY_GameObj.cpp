#include "IPY_GameObj.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Objects/GameObj.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_GameObj::~IPY_GameObj()
{
    m_BaseInstance = nullptr;
}

void IPY_GameObj::SetObjInstance(GameObj* obj)
{
    m_BaseInstance = obj;
}

GameObj* IPY_GameObj::GetBaseInstance()
{
    return m_BaseInstance;
}

GameObj& IPY_GameObj::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_BaseInstance);
    return *m_BaseInstance;
}

IPY_GameObj* IPY_GameObj::ViewOf(GameObj* obj)
{
    return obj ? static_cast<IPY_GameObj*>(obj->GetIPYObject()) : nullptr;
}

void IPY_GameObj::InstallMaker()
{
    ScriptViewHolder<GameObj>::InstallMaker([](GameObj& obj) -> ScriptView* {
        auto* view = new IPY_GameObj();
        view->SetObjInstance(&obj);
        return view;
    });
}

// One row per method: its result, name and parameters, then what it does
// with the bound object `o` once the frame has passed.

#define IPY_VIEW IPY_GameObj
#define IPY_BOUND o
IPY_DEFINE(IPY_GAMEOBJ_ROWS)
IPY_DEFINE(IPY_GAMEOBJ_VIRTUALS_ROWS)
