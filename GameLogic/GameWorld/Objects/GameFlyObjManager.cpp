#include "GameFlyObjManager.h"

#include <vector>

#include "GameFlyObj.h"
#include "GameWorldUniverse.h"
#include "foundation/LogFront.h"

namespace
{
// How many flying objects the pool makes whenever it runs dry.
constexpr int kPoolGrowCount = 100;
} // namespace

std::unique_ptr<AAutoQueue<GameFlyObj>> GameFlyObjManager::MakePool()
{
    auto pool = std::make_unique<AAutoQueue<GameFlyObj>>();
    pool->SetGrowCount(kPoolGrowCount);
    return pool;
}

GameFlyObjManager::GameFlyObjManager(GameWorld* world)
    : m_Pool(MakePool()), m_GameWorld(world)
{
    // The pool starts with one object. A world object takes its unique ID
    // from the current map manager: a copy built while none is current starts
    // with an empty pool, which grows at the first launch.
    if (GetGameWorldUniverse()->GetCurGameWorldManager())
        m_Pool->AddElement(new GameFlyObj());
}

GameFlyObjManager::~GameFlyObjManager() = default;

GameFlyObj* GameFlyObjManager::AddGameFlyObj(int typeID, int x, int y, int userData)
{
    const tagZorvFlyObjType* type = GameFlyObj::FindType(typeID);
    if (!type)
        return nullptr;
    GameFlyObj* obj = m_Pool->GetEmptyAutoGrow();
    if (!obj)
        return nullptr;
    obj->SetID(++m_IDCounter);
    obj->SetBaseInfo(type);
    obj->SetUserData(userData);
    obj->SetPos(x, y);
    obj->SetGameWorld(m_GameWorld);
    obj->SetIsAlive(true);
    m_ActiveList.AddEx(DWORD(obj->GetID()), obj);
    GetLog()->Debug("GameFlyObjManager::AddGameFlyObj new ID = %d", obj->GetID());
    return obj;
}

void GameFlyObjManager::DeleteGameFlyObj(int id)
{
    const int index = m_ActiveList.FindIndex(DWORD(id));
    if (index < 0)
        return;
    GameFlyObj* obj = m_ActiveList.GetAt(index);
    obj->Clear();
    m_ActiveList.DeleteAt(index);
    obj->SetID(0);
    m_Pool->Free(obj);
}

void GameFlyObjManager::Clear()
{
    m_ActiveList.Clear();
    m_Pool = MakePool();
}

GameFlyObj* GameFlyObjManager::GetPoolObjByIndex(int index)
{
    return m_Pool->GetAt(index);
}

int GameFlyObjManager::GetPoolCount()
{
    return m_Pool->Count();
}

GameFlyObj* GameFlyObjManager::GetFlyObjByID(int id)
{
    return m_ActiveList.Find(DWORD(id));
}

GameFlyObj* GameFlyObjManager::GetFlyObjByIndex(int index)
{
    return m_ActiveList.GetAt(index);
}

int GameFlyObjManager::GetFlyObjCount()
{
    return m_ActiveList.GetCount();
}

void GameFlyObjManager::Process(DWORD tick)
{
    if (m_ActiveList.GetCount() == 0)
        return;
    // The IDs active now, walked from the highest down. Each is looked up
    // again before it is touched: a script called for one object may have
    // deleted others, launched new ones (they wait for the next update) or
    // cleared the manager.
    std::vector<int> ids;
    ids.reserve(size_t(m_ActiveList.GetCount()));
    for (int i = 0; i < m_ActiveList.GetCount(); ++i)
        ids.push_back(m_ActiveList.GetAt(i)->GetID());
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        GameFlyObj* obj = GetFlyObjByID(*it);
        if (!obj || obj->IsEmpty())
            continue;
        if (obj->IsAlive())
            obj->UpdatePos(tick);
        else
            DeleteGameFlyObj(obj->GetID());
    }
}
