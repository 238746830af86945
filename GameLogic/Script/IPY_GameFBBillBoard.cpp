#include "IPY_GameFBBillBoard.h"

#include "GameLogic/GameWorld/Dungeon/GameFBBillBoard.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_GameFBBillBoard::~IPY_GameFBBillBoard()
{
    m_Instance = nullptr;
}

void IPY_GameFBBillBoard::InstallMaker()
{
    ScriptViewHolder<GameFBBillBoard>::InstallMaker([](GameFBBillBoard& entry) -> ScriptView* {
        auto* view = new IPY_GameFBBillBoard();
        view->SetInstance(&entry);
        return view;
    });
}

GameFBBillBoard& IPY_GameFBBillBoard::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound entry `e`.
#define IPY_BILLBOARD_METHOD(ret, name, params, ...)            \
    ret IPY_GameFBBillBoard::name params                        \
    {                                                           \
        GameFBBillBoard& e = Bound("IPY_GameFBBillBoard::" #name); \
        __VA_ARGS__;                                            \
    }

IPY_BILLBOARD_METHOD(void, SetPlayerID, (int playerID), e.SetPlayerID(DWORD(playerID)))
IPY_BILLBOARD_METHOD(int, GetPlayerID, (), return int(e.GetPlayerID()))
IPY_BILLBOARD_METHOD(void, SetPlayerName, (char* name), e.SetPlayerName(ipy::Text(name)))
IPY_BILLBOARD_METHOD(char*, GetPlayerName, (), return ipy::ReturnText(e.GetPlayerName()))
IPY_BILLBOARD_METHOD(void, SetCountry, (int country), e.SetCountry(BYTE(country)))
IPY_BILLBOARD_METHOD(int, GetCountry, (), return e.GetCountry())
IPY_BILLBOARD_METHOD(void, SetPoint, (int point), e.SetPoint(point))
IPY_BILLBOARD_METHOD(int, GetPoint, (), return e.GetPoint())
IPY_BILLBOARD_METHOD(void, SetBillboardIndex, (int index), e.SetBillboardIndex(index))
IPY_BILLBOARD_METHOD(int, GetBillboardIndex, (), return e.GetBillboardIndex())
