#include "IPY_GameObj.h"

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

GameObj& IPY_GameObj::Base(const char* trace)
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
#define IPY_GAMEOBJ_METHOD(ret, name, params, ...)          \
    ret IPY_GameObj::name params                            \
    {                                                       \
        GameObj& o = Base("IPY_GameObj::" #name);           \
        __VA_ARGS__;                                        \
    }

IPY_GAMEOBJ_METHOD(int, GetPosX, (), return o.GetPosX())
IPY_GAMEOBJ_METHOD(int, GetPosY, (), return o.GetPosY())
IPY_GAMEOBJ_METHOD(int, GetDestPosX, (), return o.GetDestPosX())
IPY_GAMEOBJ_METHOD(int, GetDestPosY, (), return o.GetDestPosY())
IPY_GAMEOBJ_METHOD(void, SetDestPos, (int x, int y), o.SetDestPos(x, y))
IPY_GAMEOBJ_METHOD(int, GetStartPosX, (), return o.GetStartPosX())
IPY_GAMEOBJ_METHOD(int, GetStartPosY, (), return o.GetStartPosY())
IPY_GAMEOBJ_METHOD(int, GetSpeed, (), return o.GetSpeed())
IPY_GAMEOBJ_METHOD(int, GetGameObjType, (), return o.GetGameObjType())
IPY_GAMEOBJ_METHOD(int, GetSight, (), return o.GetSight())
IPY_GAMEOBJ_METHOD(int, GetID, (), return o.GetID())
IPY_GAMEOBJ_METHOD(int, GetIndex, (), return o.GetIndex())
IPY_GAMEOBJ_METHOD(int, GetHP, (), return o.GetHP())
IPY_GAMEOBJ_METHOD(int, GetHPEx, (), return o.GetHPEx())
IPY_GAMEOBJ_METHOD(bool, Move, (int x, int y), return o.Move(x, y))
IPY_GAMEOBJ_METHOD(void, ChangePos, (int x, int y), o.ChangePos(x, y))
IPY_GAMEOBJ_METHOD(void, StopMove, (), o.StopMove())
IPY_GAMEOBJ_METHOD(void, SetCurMoveType, (int type), o.SetCurMoveType(type))
IPY_GAMEOBJ_METHOD(int, GetCurMoveType, (), return o.GetCurMoveType())
IPY_GAMEOBJ_METHOD(bool, IsAlive, (), return o.IsAlive())
IPY_GAMEOBJ_METHOD(int, GetDictByKey, (char* key), return o.GetDictByKey(ipy::Text(key)))
IPY_GAMEOBJ_METHOD(void, SetDict, (char* key, int value), o.SetDict(ipy::Text(key), value))
IPY_GAMEOBJ_METHOD(void, ClearAllTick, (), o.ClearAllTick())
IPY_GAMEOBJ_METHOD(void, SetTickTypeCount, (int count), o.SetTickTypeCount(count))
IPY_GAMEOBJ_METHOD(int, GetTickTypeCount, (), return o.GetTickTypeCount())
IPY_GAMEOBJ_METHOD(int, GetTickByType, (int type), return o.GetTickByType(type))
IPY_GAMEOBJ_METHOD(void, SetTickByType, (int type, int tick), o.SetTickByType(type, tick))
IPY_GAMEOBJ_METHOD(bool, IsEmpty, (), return o.IsEmpty())
IPY_GAMEOBJ_METHOD(void, SetVisible, (bool visible), o.SetVisible(visible))
IPY_GAMEOBJ_METHOD(bool, GetVisible, (), return o.GetVisible())
IPY_GAMEOBJ_METHOD(void, SetIsBlind, (bool blind), o.SetIsBlind(blind))
IPY_GAMEOBJ_METHOD(bool, GetIsBlind, (), return o.GetIsBlind())
IPY_GAMEOBJ_METHOD(void, SetSightLevel, (int level), o.SetSightLevel(level))
IPY_GAMEOBJ_METHOD(int, GetSightLevel, (), return o.GetSightLevel())
IPY_GAMEOBJ_METHOD(bool, CanSeeOther, (IPY_GameObj* other),
                   GameObj* seen = other ? other->GetBaseInstance() : nullptr;
                   return seen != nullptr && o.CanSeeOther(seen))
IPY_GAMEOBJ_METHOD(void, RefreshView, (), o.RefreshView())
IPY_GAMEOBJ_METHOD(void, UpdatePos, (), o.UpdatePos(curGameWorldManager()->GetTick()))
IPY_GAMEOBJ_METHOD(void, UpdatePosByTick, (int tick), o.UpdatePos(static_cast<DWORD>(tick)))
IPY_GAMEOBJ_METHOD(void, SetSight, (int sight), o.SetSight(sight))
IPY_GAMEOBJ_METHOD(void, SetIsDefVisible, (int flag), o.SetIsDefVisible(flag != 0))
IPY_GAMEOBJ_METHOD(int, GetIsDefVisible, (), return o.GetIsDefVisible() ? 1 : 0)
IPY_GAMEOBJ_METHOD(void, AddAllianceSight, (IPY_GameObj* other),
                   if (GameObj* ally = other ? other->GetBaseInstance() : nullptr) o.AddAllianceSight(ally))
IPY_GAMEOBJ_METHOD(void, DeleteAllianceSightByIndex, (int index), o.DeleteAllianceSightByIndex(index))
IPY_GAMEOBJ_METHOD(IPY_GameObj*, GetAllianceSightAt, (int index), return ViewOf(o.GetAllianceSightAt(index)))
IPY_GAMEOBJ_METHOD(int, GetAllianceSightCount, (), return o.GetAllianceSightCount())
IPY_GAMEOBJ_METHOD(int, GetInSightObjCount, (), return o.GetInSightObjCount())
IPY_GAMEOBJ_METHOD(IPY_GameObj*, GetInSightObjByIndex, (int index), return ViewOf(o.GetInSightObjByIndex(index)))
