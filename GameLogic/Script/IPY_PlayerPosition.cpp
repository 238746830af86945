// The player view: position, change of map, actions and attack. Movement and
// actions are the player's action control; the change of map its own part.
#include "IPY_PlayerRows.h"

#define ACTIONS p.GetActionControl()

IPY_PLAYER_METHOD(void, InitPos, (int x, int y), p.InitPos(x, y))
IPY_PLAYER_METHOD(void, ResetPos, (int x, int y, int type), p.ResetPos(x, y, type))
IPY_PLAYER_METHOD(void, ResetPos, (int x, int y), p.ResetPos(x, y, 0))
IPY_PLAYER_METHOD(bool, IsMoving, (), return p.IsMoving())
IPY_PLAYER_METHOD(void, ResetWorldPosReq, (int mapID, int x, int y, int value, int lineID, char* text, bool keepLine),
                  p.GetChangeMap().ResetWorldPosReq(mapID, x, y, static_cast<BYTE>(value), lineID, ipy::Text(text),
                                                    keepLine))
IPY_PLAYER_METHOD(void, ResetWorldPosReq, (int mapID, int x, int y, int value, int lineID, char* text),
                  p.GetChangeMap().ResetWorldPosReq(mapID, x, y, static_cast<BYTE>(value), lineID, ipy::Text(text),
                                                    false))
IPY_PLAYER_METHOD(void, DoResetWorldPosAndClear, (), p.GetChangeMap().DoResetWorldPosAndClear())
IPY_PLAYER_METHOD(void, SetPlayerChangeLine, (int line), p.GetAttributeSetters().SetPlayerChangeLine(line))
IPY_PLAYER_METHOD(void, Reborn, (int type), ACTIONS.Reborn(static_cast<BYTE>(type)))
IPY_PLAYER_METHOD(void, SetPlayerAction, (int action), ACTIONS.SetPlayerAction(action))
IPY_PLAYER_METHOD(int, GetPlayerAction, (), return ACTIONS.GetPlayerAction())
IPY_PLAYER_METHOD(int, GetPlayerLastAction, (), return p.GetActionState().LastAction)
IPY_PLAYER_METHOD(int, GetPlayerActionTick, (), return ACTIONS.GetPlayerActionTick())
IPY_PLAYER_METHOD(int, GetPlayerAttackTick, (), return p.GetActionState().AttackTick)
IPY_PLAYER_METHOD(void, SetActionObj, (IPY_GameObj* obj), ACTIONS.SetActionObj(obj ? obj->GetBaseInstance() : nullptr))
IPY_PLAYER_METHOD(IPY_GameObj*, GetActionObj, (), return IPY_GameObj::ViewOf(ACTIONS.GetActionObj()))
IPY_PLAYER_METHOD(IPY_Player*, GetActionPlayer, (), return ViewOf(ACTIONS.GetActionPlayer()))
IPY_PLAYER_METHOD(void, BaseAttack, (int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8),
                  ACTIONS.BaseAttack(a1, a2, a3, a4, a5, a6, a7, a8))
IPY_PLAYER_METHOD(int, GetMoveCount, (), return ACTIONS.GetMoveCount())
IPY_PLAYER_METHOD(void, SetMoveCount, (int count), ACTIONS.SetMoveCount(count))
IPY_PLAYER_METHOD(int, GetMoveDistDiff, (), return ACTIONS.GetMoveDistDiff())
IPY_PLAYER_METHOD(void, SetMoveDistDiff, (int diff), ACTIONS.SetMoveDistDiff(diff))
IPY_PLAYER_METHOD(void, MoveFail, (), p.MoveFail())
IPY_PLAYER_METHOD(void, Kick, (int reason), p.Kick(static_cast<BYTE>(reason)))
