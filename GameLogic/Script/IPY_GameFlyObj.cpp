#include "IPY_GameFlyObj.h"

#include "GameLogic/GameWorld/Objects/GameFlyObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_GameFlyObj::~IPY_GameFlyObj()
{
    m_Instance = nullptr;
}

void IPY_GameFlyObj::InstallMaker()
{
    ScriptViewHolder<GameFlyObj>::InstallMaker([](GameFlyObj& obj) -> ScriptView* {
        auto* view = new IPY_GameFlyObj();
        view->SetInstance(&obj);
        return view;
    });
}

IPY_GameFlyObj* IPY_GameFlyObj::ViewOf(GameFlyObj* obj)
{
    return obj ? static_cast<IPY_GameFlyObj*>(obj->GetIPYObject()) : nullptr;
}

GameFlyObj& IPY_GameFlyObj::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound flying object `f`.
#define IPY_FLYOBJ_METHOD(ret, name, params, ...)          \
    ret IPY_GameFlyObj::name params                        \
    {                                                      \
        GameFlyObj& f = Bound("IPY_GameFlyObj::" #name);   \
        __VA_ARGS__;                                       \
    }

IPY_FLYOBJ_METHOD(int, GetPosX, (), return f.GetPosX())
IPY_FLYOBJ_METHOD(int, GetPosY, (), return f.GetPosY())
IPY_FLYOBJ_METHOD(int, GetDestPosX, (), return f.GetDestPosX())
IPY_FLYOBJ_METHOD(int, GetDestPosY, (), return f.GetDestPosY())
IPY_FLYOBJ_METHOD(void, SetDestPos, (int x, int y), f.SetDestPos(x, y))
IPY_FLYOBJ_METHOD(int, GetStartPosX, (), return f.GetStartPosX())
IPY_FLYOBJ_METHOD(int, GetStartPosY, (), return f.GetStartPosY())
IPY_FLYOBJ_METHOD(int, GetGameObjType, (), return f.GetGameObjType())
IPY_FLYOBJ_METHOD(int, GetID, (), return f.GetID())
IPY_FLYOBJ_METHOD(bool, Move, (int x, int y), return f.Move(x, y))
IPY_FLYOBJ_METHOD(bool, IsEmpty, (), return f.IsEmpty())
IPY_FLYOBJ_METHOD(DWORD, GetTypeID, (), return DWORD(f.GetTypeID()))
IPY_FLYOBJ_METHOD(WORD, GetSize, (), return WORD(f.GetSize()))
IPY_FLYOBJ_METHOD(bool, IsBombOnArrive, (), return f.IsBombOnArrive())
IPY_FLYOBJ_METHOD(bool, IsDisapperaredOnHit, (), return f.IsDisapperaredOnHit())
IPY_FLYOBJ_METHOD(bool, SetBaseInfoByTypeID, (DWORD typeID), return f.SetBaseInfoByTypeID(int(typeID)))
IPY_FLYOBJ_METHOD(IPY_GameObj*, GetOwner, (), return IPY_GameObj::ViewOf(f.GetOwner()))
IPY_FLYOBJ_METHOD(void, SetOwner, (IPY_GameObj* owner), f.SetOwner(owner ? owner->GetBaseInstance() : nullptr))
IPY_FLYOBJ_METHOD(void, SetCollodeCnt, (int count), f.SetCollodeCnt(count))
IPY_FLYOBJ_METHOD(int, GetCollideCnt, (), return f.GetCollideCnt())
IPY_FLYOBJ_METHOD(void, SetStartPos, (int x, int y), f.SetStartPos(x, y))
IPY_FLYOBJ_METHOD(void, SetPos, (int x, int y), f.SetPos(x, y))
IPY_FLYOBJ_METHOD(bool, IsMoving, (), return f.IsMoving())
IPY_FLYOBJ_METHOD(void, Clear, (), f.Clear())
IPY_FLYOBJ_METHOD(DWORD, GetUserData, (), return DWORD(f.GetUserData()))
IPY_FLYOBJ_METHOD(void, SetUserData, (DWORD value), f.SetUserData(int(value)))
IPY_FLYOBJ_METHOD(IPY_GameObj*, GetAttactObjByIndex, (int index), return IPY_GameObj::ViewOf(f.GetAttactObjByIndex(index)))
IPY_FLYOBJ_METHOD(int, GetAttactListCount, (), return f.GetAttactListCount())
