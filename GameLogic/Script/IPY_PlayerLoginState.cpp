// The player view: login state, times and server notices. The scripts finish
// a player's entry with these in their own order: the login record to the
// client, visible, initialised, the end of the map load, the balance side.
#include "IPY_PlayerRows.h"

#define ACCESS p.GetScriptAccess()
#define STATE p.GetStateAccess()

IPY_PLAYER_METHOD(int, GetOfflineMinutes, (), return STATE.GetOfflineMinutes())
IPY_PLAYER_METHOD(void, SetOfflineMinutes, (int minutes), STATE.SetOfflineMinutes(minutes))
IPY_PLAYER_METHOD(int, GetOnlineTime, (), return ACCESS.GetOnlineTime())
IPY_PLAYER_METHOD(void, SetOnlineTime, (int time), ACCESS.SetOnlineTime(time))
IPY_PLAYER_METHOD(char*, GetLogoffTime, (), return ipy::ReturnText(STATE.GetLogoffTime()))
IPY_PLAYER_METHOD(void, SetLogoffTime, (char* text), STATE.SetLogoffTime(ipy::Text(text)))
IPY_PLAYER_METHOD(char*, GetLoginTime, (), return ipy::ReturnText(ACCESS.GetLoginTime()))
IPY_PLAYER_METHOD(void, SetLoginTime, (char* text), ACCESS.SetLoginTime(ipy::Text(text)))
IPY_PLAYER_METHOD(int, GetBasePlayerType, (), return ACCESS.GetBasePlayerType())
IPY_PLAYER_METHOD(void, SetBasePlayerType, (int type), ACCESS.SetBasePlayerType(static_cast<BYTE>(type)))
IPY_PLAYER_METHOD(void, Syn_OfflineTimeRefresh, (int value), STATE.Syn_OfflineTimeRefresh(value))
IPY_PLAYER_METHOD(void, Syn_OfflineTimeQueryResult, (), STATE.Syn_OfflineTimeQueryResult())
IPY_PLAYER_METHOD(void, Sync_ClientPlayerLogin, (), p.Sync_ClientPlayerLogin())
IPY_PLAYER_METHOD(void, EndLoadMap, (), p.EndLoadMap())
IPY_PLAYER_METHOD(void, SetMapLoadOK, (bool ok), p.SetMapLoadOK(ok))
IPY_PLAYER_METHOD(bool, GetMapLoadOK, (), return p.GetMapLoadOK())
IPY_PLAYER_METHOD(void, SetInitOK, (bool ok), p.SetInitOK(ok ? 1 : 0))
IPY_PLAYER_METHOD(bool, GetInitOK, (), return p.GetInitOK())
IPY_PLAYER_METHOD(void, BalanceServer_PlayerLoginInitOK, (), p.BalanceServer_PlayerLoginInitOK())
IPY_PLAYER_METHOD(void, BalanceServer_PlayerChangeMapInitOK, (), p.BalanceServer_PlayerChangeMapInitOK())
IPY_PLAYER_METHOD(void, SetIsNeedProcess, (int value), p.GetActionControl().SetIsNeedProcess(value))
IPY_PLAYER_METHOD(bool, GetIsNeedProcess, (), return p.GetActionControl().GetIsNeedProcess())
IPY_PLAYER_METHOD(void, BeginRefreshState, (), p.BeginRefreshState())
IPY_PLAYER_METHOD(void, EndRefreshState, (), p.EndRefreshState())
IPY_PLAYER_METHOD(void, GameServer_LineState, (), STATE.GameServer_LineState())
IPY_PLAYER_METHOD(void, GameServer_QueryPlayerByID, (int queryType, int playerID, char* name, char* data, WORD length),
                  STATE.GameServer_QueryPlayerByID(static_cast<BYTE>(queryType), static_cast<DWORD>(playerID),
                                                   ipy::Text(name), ipy::Text(data), length))
IPY_PLAYER_METHOD(void, GameServer_GMCmd, (char* command), STATE.GameServer_GMCmd(ipy::Text(command)))
