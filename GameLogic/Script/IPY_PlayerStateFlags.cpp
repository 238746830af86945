// The player view: state flags, ticks and GameServer requests. The flags are
// the player's plain values, which the server keeps without reading them.
#include "IPY_PlayerRows.h"

#define VALUES p.GetScriptValues()
#define ACTION_STATE p.GetActionState()

IPY_PLAYER_METHOD(int, GetGameServerInitOK, (), return p.GetConnection().GetGameServerInitOK())
IPY_PLAYER_METHOD(void, SetGameServerInitOK, (int ok), p.GetConnection().SetGameServerInitOK(ok))
IPY_PLAYER_METHOD(bool, GetRouteServerInitOK, (), return p.GetConnection().GetRouteServerInitOK() != 0)
IPY_PLAYER_METHOD(void, SetRouteServerInitOK, (bool ok), p.GetConnection().SetRouteServerInitOK(ok ? 1 : 0))
IPY_PLAYER_METHOD(int, GetClientMoveTick, (), return ACTION_STATE.ClientMoveTick)
IPY_PLAYER_METHOD(void, SetClientMoveTick, (int tick), ACTION_STATE.ClientMoveTick = tick)
IPY_PLAYER_METHOD(int, GetPrepareIndex, (), return VALUES.PrepareIndex)
IPY_PLAYER_METHOD(void, SetPrepareIndex, (int index), VALUES.PrepareIndex = index)
IPY_PLAYER_METHOD(int, GetAttackTargetPosX, (), return ACTION_STATE.AttackTargetPosX)
IPY_PLAYER_METHOD(int, GetAttackTargetPosY, (), return ACTION_STATE.AttackTargetPosY)
IPY_PLAYER_METHOD(void, SetAttackTargetPos, (int x, int y), ACTION_STATE.AttackTargetPosX = x;
                  ACTION_STATE.AttackTargetPosY = y)
IPY_PLAYER_METHOD(bool, GetFightAssistantSystemStart, (), return VALUES.FightAssistantSystemStart != 0)
IPY_PLAYER_METHOD(void, SetFightAssistantSystemStart, (bool started), VALUES.FightAssistantSystemStart = started ? 1 : 0)
IPY_PLAYER_METHOD(int, GetResetWorldPosAskTick, (), return p.GetChangeMap().GetResetWorldPosAskTick())
IPY_PLAYER_METHOD(int, GetChangeMapErrorCode, (), return p.GetChangeMap().GetChangeMapErrorCode())
IPY_PLAYER_METHOD(void, Sync_ClientTick, (), p.GetStateAccess().Sync_ClientTick())
IPY_PLAYER_METHOD(void, GameServer_DelTruck, (), p.GetStateAccess().GameServer_DelTruck())
IPY_PLAYER_METHOD(void, GameServer_MissionPub, (int value1, int value2, int value3),
                  p.GetStateAccess().GameServer_MissionPub(value1, value2, value3))
