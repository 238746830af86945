#include "IPY_PlayerRows.h"

#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_Player::~IPY_Player()
{
    m_Instance = nullptr;
}

void IPY_Player::SetInstance(Player* player)
{
    m_Instance = player;
    m_BaseInstance = player;
}

Player& IPY_Player::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

IPY_Player* IPY_Player::ViewOf(Player* player)
{
    return player ? static_cast<IPY_Player*>(player->GetIPYObject()) : nullptr;
}

void IPY_Player::InstallMaker()
{
    ScriptViewHolder<Player>::InstallMaker([](Player& player) -> ScriptView* {
        auto* view = new IPY_Player();
        view->SetInstance(&player);
        return view;
    });
}

// The map-object operations a player answers itself.
IPY_PLAYER_METHOD(int, GetPosX, (), return p.GetPosX())
IPY_PLAYER_METHOD(int, GetPosY, (), return p.GetPosY())
IPY_PLAYER_METHOD(int, GetIndex, (), return p.GetIndex())
IPY_PLAYER_METHOD(int, GetHP, (), return p.GetHP())
IPY_PLAYER_METHOD(int, GetHPEx, (), return p.GetHPEx())
IPY_PLAYER_METHOD(void, StopMove, (), p.GetActionControl().StopMove())
IPY_PLAYER_METHOD(bool, IsAlive, (), return p.IsAlive())

// Refreshes the scripts send themselves.
IPY_PLAYER_METHOD(void, SendPropertyRefresh, (int code, int value, int value2, bool broadcast, bool includeSelf),
                  p.SendPropertyRefresh(static_cast<WORD>(code), value, value2, broadcast, includeSelf))
IPY_PLAYER_METHOD(void, SendPropertyRefresh, (int code, int value, int value2, bool broadcast),
                  p.SendPropertyRefresh(static_cast<WORD>(code), value, value2, broadcast, true))
IPY_PLAYER_METHOD(void, SendGameServerRefreshState, (int kind, int value, int value2),
                  p.SendGameServerRefreshState(static_cast<BYTE>(kind), value, value2))
