#include "IPY_GameFlyObjManager.h"

#include "GameLogic/GameWorld/Objects/GameFlyObjManager.h"
#include "IPY_GameFlyObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_GameFlyObjManager::~IPY_GameFlyObjManager()
{
    m_Instance = nullptr;
}

void IPY_GameFlyObjManager::InstallMaker()
{
    ScriptViewHolder<GameFlyObjManager>::InstallMaker([](GameFlyObjManager& manager) -> ScriptView* {
        auto* view = new IPY_GameFlyObjManager();
        view->SetInstance(&manager);
        return view;
    });
}

GameFlyObjManager& IPY_GameFlyObjManager::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound manager `m`. Both forms of AddGameFlyObj are one method to the scripts.
#define IPY_FLYOBJS_METHOD(ret, name, params, ...)                  \
    ret IPY_GameFlyObjManager::name params                          \
    {                                                               \
        GameFlyObjManager& m = Bound("IPY_GameFlyObjManager::" #name); \
        __VA_ARGS__;                                                \
    }

IPY_FLYOBJS_METHOD(IPY_GameFlyObj*, AddGameFlyObj, (DWORD typeID, int x, int y, DWORD userData),
                   return IPY_GameFlyObj::ViewOf(m.AddGameFlyObj(int(typeID), x, y, int(userData))))
IPY_FLYOBJS_METHOD(IPY_GameFlyObj*, AddGameFlyObj, (DWORD typeID, int x, int y),
                   return IPY_GameFlyObj::ViewOf(m.AddGameFlyObj(int(typeID), x, y, 0)))
IPY_FLYOBJS_METHOD(void, DeleteGameFlyObj, (DWORD id), m.DeleteGameFlyObj(int(id)))
IPY_FLYOBJS_METHOD(void, Clear, (), m.Clear())
IPY_FLYOBJS_METHOD(IPY_GameFlyObj*, GetPoolObjByIndex, (int index), return IPY_GameFlyObj::ViewOf(m.GetPoolObjByIndex(index)))
IPY_FLYOBJS_METHOD(int, GetPoolCount, (), return m.GetPoolCount())
IPY_FLYOBJS_METHOD(IPY_GameFlyObj*, GetFlyObjByID, (int id), return IPY_GameFlyObj::ViewOf(m.GetFlyObjByID(id)))
IPY_FLYOBJS_METHOD(IPY_GameFlyObj*, GetFlyObjByIndex, (int index), return IPY_GameFlyObj::ViewOf(m.GetFlyObjByIndex(index)))
IPY_FLYOBJS_METHOD(int, GetFlyObjCount, (), return m.GetFlyObjCount())
