#include "GameFlyObj.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "CGameMap.h"
#include "CGameMapObj.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/GameDataRecords.h"
#include "foundation/Geometry.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"

// The base constructor has run the base Clear; the members start in the state
// that Clear leaves, so the object is not cleared twice (every Clear of the
// base draws a new unique ID).
GameFlyObj::GameFlyObj()
{
    m_AttackList.reserve(10);
}

GameFlyObj::~GameFlyObj() = default;

const tagZorvFlyObjType* GameFlyObj::FindType(int typeID)
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    IFlyObjTypeTable* table = data ? data->GetFlyObjTypeTable() : nullptr;
    const tagZorvFlyObjType* type = table ? table->Find(typeID) : nullptr;
    if (!type)
        GetLog()->Error("GameFlyObjManager::AddGameFlyObj Type Error = %d", typeID);
    return type;
}

// ---------------------------------------------------------------------------
// Type, owner and plain values

int GameFlyObj::GetTypeID()
{
    return m_Type ? m_Type->GetTypeID() : 0;
}

int GameFlyObj::GetSize()
{
    return m_Type ? m_Type->GetSize() : 0;
}

bool GameFlyObj::IsBombOnArrive()
{
    return m_Type && m_Type->GetBombOnArrive();
}

bool GameFlyObj::IsDisapperaredOnHit()
{
    return m_Type && m_Type->GetDisappearOnHit();
}

int GameFlyObj::GetSpeed()
{
    return m_Type ? int(m_Type->GetSpeed()) : 0;
}

bool GameFlyObj::SetBaseInfoByTypeID(int typeID)
{
    const tagZorvFlyObjType* type = FindType(typeID);
    if (!type)
        return false;
    m_Type = type;
    return true;
}

void GameFlyObj::SetOwner(GameObj* owner)
{
    m_Owner = owner ? owner->GetRef() : GameObjRef();
}

int GameFlyObj::GetGameObjType()
{
    return gotFlyObj;
}

void GameFlyObj::SetStartPos(int x, int y)
{
    m_StartPosX = x;
    m_StartPosY = y;
}

void GameFlyObj::SetDestPos(int x, int y)
{
    m_DestPosX = x;
    m_DestPosY = y;
}

void GameFlyObj::SetPos(int x, int y)
{
    m_PosX = x;
    m_PosY = y;
}

GameObj* GameFlyObj::GetAttactObjByIndex(int index)
{
    if (index < 0 || index >= GetAttactListCount())
        return nullptr;
    return m_AttackList[size_t(index)].Get();
}

void GameFlyObj::Clear()
{
    m_Owner = GameObjRef();
    m_Type = nullptr;
    m_CollideCnt = 0;
    m_StartPosX = m_StartPosY = -1;
    m_DestPosX = m_DestPosY = -1;
    m_PosX = m_PosY = -1;
    m_DestDist = 0;
    m_IsMoving = false;
    m_IsAlive = false;
    m_MoveStartTick = 0;
    // A reused object is a new flight: it may hit what an earlier flight hit,
    // and reports none of the earlier flight's objects.
    m_HitList.clear();
    m_AttackList.clear();
    GameObj::Clear();
}

// ---------------------------------------------------------------------------
// Flight

bool GameFlyObj::Move(int x, int y)
{
    if (GetSpeed() == 0)
    {
        StopMove();
        return false;
    }
    if (x == m_PosX && y == m_PosY)
    {
        StopMove();
        return true;
    }
    m_StartPosX = m_PosX;
    m_StartPosY = m_PosY;
    m_DestPosX = x;
    m_DestPosY = y;
    m_DestDist = GetDistance(m_StartPosX, m_StartPosY, m_DestPosX, m_DestPosY);
    if (m_DestDist == 0)
    {
        StopMove();
        return true;
    }
    m_MoveStartTick = SysClock::GetTick();
    OnStartMove();
    return true;
}

void GameFlyObj::UpdatePos(DWORD tick)
{
    const int speed = GetSpeed();
    if (!m_IsAlive || !m_IsMoving || speed <= 0)
        return;
    const int32_t elapsed = int32_t(tick - m_MoveStartTick);
    if (elapsed <= 0)
        return;
    const int moveDist = elapsed / speed;
    if (moveDist == 0)
        return;
    const Flight self(this);
    if (m_DestDist <= 0)
    {
        GetLog()->Error("GameFlyObj::UpdatePos Id = %d ,(m_DestDist <= 0 || moveDist <= 0), m_DestDist = %d moveDist = "
                        "%d)",
                        GetID(), m_DestDist, moveDist);
        Arrive(self);
        return;
    }
    if (moveDist > m_DestDist || AtDestination())
    {
        Arrive(self);
        return;
    }
    // Every point is measured from the start, so truncation never accumulates
    // and the flight ends exactly on its destination. The product is taken in
    // 64 bits: a far destination would overflow 32.
    const int x = m_StartPosX + int(int64_t(moveDist) * (int64_t(m_DestPosX) - m_StartPosX) / m_DestDist);
    const int y = m_StartPosY + int(int64_t(moveDist) * (int64_t(m_DestPosY) - m_StartPosY) / m_DestDist);
    ChangePos(x, y);
    // A hit that makes the object disappear has stopped it already.
    if (!self.IsOn() || !m_IsMoving)
        return;
    if (AtDestination())
        Arrive(self);
}

void GameFlyObj::Arrive(const Flight& self)
{
    ChangePos(m_DestPosX, m_DestPosY);
    // A hit on the last step may have stopped the flight already: a bombing
    // type must not go off twice.
    if (self.IsOn() && m_IsMoving)
        StopMove();
}

void GameFlyObj::OnStopMove()
{
    GetLog()->Debug("GameFlyObj::OnStopMove   (%d , %d)", m_PosX, m_PosY);
    if (IsBombOnArrive())
    {
        const Flight self(this);
        if (!CallClassScript("FlyObjBombOnArrive", "GameFlyObj::OnStopMove RunFunc FlyObjAttack Fail!"))
        {
            // The object stays in flight: the next update arrives again and
            // tries once more.
            GetLog()->LogicError("GameFlyObj::OnStopMove   FlyObjBombOnArrive scriptInfo is Null!");
            return;
        }
        if (!self.IsOn())
            return;
    }
    m_IsMoving = false;
    m_IsAlive = false;
    m_StartPosX = m_StartPosY = 0;
    m_DestPosX = m_DestPosY = 0;
}

// ---------------------------------------------------------------------------
// Collision

void GameFlyObj::ChangePos(int x, int y)
{
    m_PosX = x;
    m_PosY = y;
    GetLog()->Debug("GameFlyObj ID = %d,ChangePos (%d, %d)", GetID(), x, y);
    m_AttackList.clear();
    // The search reads the low 16 bits of the type's size.
    const int size = int(WORD(GetSize()));
    CollectCollisionObjs(x, y);
    CGameMap* map = m_FlyGameWorld ? m_FlyGameWorld->GetMap() : nullptr;
    if (size > 0 && map)
    {
        // The square of side 2 size + 1 around the point, cut to the map: no
        // cell outside it is valid, and the bounds taken in 64 bits cannot
        // wrap for a point far off the map.
        const int64_t lowX = std::max<int64_t>(int64_t(x) - size, 0);
        const int64_t highX = std::min<int64_t>(int64_t(x) + size, int64_t(map->GetWidth()) - 1);
        const int64_t lowY = std::max<int64_t>(int64_t(y) - size, 0);
        const int64_t highY = std::min<int64_t>(int64_t(y) + size, int64_t(map->GetHeight()) - 1);
        for (int64_t cx = lowX; cx <= highX; ++cx)
            for (int64_t cy = lowY; cy <= highY; ++cy)
                if (map->IsValidPos(int(cx), int(cy)) && GetDistance(int(cx), int(cy), x, y) <= size)
                    CollectCollisionObjs(int(cx), int(cy));
    }
    const Flight self(this);
    OnCollisionAttack();
    if (!self.IsOn())
        return;
    if (IsDisapperaredOnHit() && !m_AttackList.empty())
    {
        StopMove();
        if (!self.IsOn())
            return;
        m_IsAlive = false;
    }
}

int GameFlyObj::CollectCollisionObjs(int x, int y)
{
    CGameMap* map = m_FlyGameWorld ? m_FlyGameWorld->GetMap() : nullptr;
    CGameMapObj* cell = map ? map->GetPosObj(x, y) : nullptr;
    if (!cell)
        return 0;
    GameObj* owner = m_Owner.Get();
    const int count = cell->GetObjCount();
    for (int i = 0; i < count; ++i)
    {
        GameObj* obj = cell->GetObjByIndex(i);
        if (!obj || (owner && owner->GetUniqueID() == obj->GetUniqueID()))
            continue;
        if (m_HitList.insert(obj->GetUniqueID()).second)
            m_AttackList.push_back(obj->GetRef());
    }
    return count;
}

void GameFlyObj::OnCollisionAttack()
{
    if (m_AttackList.empty())
        return;
    if (!CallClassScript("FlyObjAttack", "GameFlyObj::OnCollisionAttack RunFunc FlyObjAttack Fail!"))
        GetLog()->LogicError("GameFlyObj::OnCollisionAttack   FlyObjAttack scriptInfo is Null!");
}

bool GameFlyObj::CallClassScript(const char* className, const char* failLine)
{
    const tagIniScript* record = GetClientScriptLoader()->FindClassScript(className);
    if (!record)
        return false;
    // Copies: the script may reload the registry while it runs.
    const std::string file = record->Script;
    const std::string function = record->Function;
    const int id = GetID();
    const int32_t tick = int32_t(curGameWorldManager()->GetTick());
    CPythonScript::GILHold hold;
    PyObject* result = CPythonScriptEx::GetInstance()->CallFunction(file, function, Py_BuildValue("(ii)", id, tick));
    // Nothing of this object is read from here on: the script may have
    // deleted it.
    if (!result)
        GetLog()->LogicError("%s", failLine);
    Py_XDECREF(result);
    return true;
}
