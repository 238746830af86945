// The player view: actions, equipment, movement and appearance. The plain
// values of the player's action state are read and stored as they are.
#include "IPY_PlayerRows.h"

#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

#define ACTIONS p.GetActionControl()
#define STATE p.GetStateAccess()
#define ACTION_STATE p.GetActionState()

IPY_PLAYER_METHOD(int, GetMoveType, (), return ACTIONS.GetMoveType())
IPY_PLAYER_METHOD(void, SetMoveType, (int type), ACTIONS.SetMoveType(type))
IPY_PLAYER_METHOD(int, GetBaseSpeed, (), return ACTIONS.GetBaseSpeed())
IPY_PLAYER_METHOD(void, SetBaseSpeed, (int speed), ACTIONS.SetBaseSpeed(speed))
IPY_PLAYER_METHOD(bool, GetCanMove, (), return ACTIONS.GetCanMove() != 0)
IPY_PLAYER_METHOD(void, SetCanMove, (bool canMove), ACTIONS.SetCanMove(canMove ? 1 : 0))
IPY_PLAYER_METHOD(bool, GetCanAttack, (), return STATE.GetCanAttack() != 0)
IPY_PLAYER_METHOD(void, SetCanAttack, (bool canAttack), STATE.SetCanAttack(canAttack ? 1 : 0))
IPY_PLAYER_METHOD(bool, GetAutoFight, (), return ACTION_STATE.AutoFight != 0)
IPY_PLAYER_METHOD(void, SetAutoFight, (bool autoFight), ACTION_STATE.AutoFight = autoFight ? 1 : 0)
IPY_PLAYER_METHOD(bool, GetEquipedAutoItem, (), return ACTION_STATE.EquipedAutoItem != 0)
IPY_PLAYER_METHOD(void, SetEquipedAutoItem, (bool equiped), ACTION_STATE.EquipedAutoItem = equiped ? 1 : 0)
IPY_PLAYER_METHOD(int, GetEquipAtkDist, (), return ACTION_STATE.EquipAtkDist)
IPY_PLAYER_METHOD(void, SetEquipAtkDist, (int distance), ACTION_STATE.EquipAtkDist = distance)
IPY_PLAYER_METHOD(int, GetPlayerVehicle, (), return STATE.GetPlayerVehicle())
IPY_PLAYER_METHOD(void, SetPlayerVehicle, (int vehicle), STATE.SetPlayerVehicle(vehicle))
IPY_PLAYER_METHOD(int, GetFaceDir, (), return ACTION_STATE.FaceDir)
IPY_PLAYER_METHOD(void, SetFaceDir, (int direction), ACTION_STATE.FaceDir = static_cast<BYTE>(direction))
IPY_PLAYER_METHOD(int, GetAttackMode, (), return STATE.GetAttackMode())
IPY_PLAYER_METHOD(void, SetAttackMode, (int mode), STATE.SetAttackMode(static_cast<BYTE>(mode)))
IPY_PLAYER_METHOD(int, GetHPRestoreSetting, (), return p.GetScriptAccess().GetHPRestoreSetting())
IPY_PLAYER_METHOD(void, SetHPRestoreSetting, (int value), p.GetAttributeSetters().SetHPRestoreSetting(value))
IPY_PLAYER_METHOD(int, GetMPRestoreSetting, (), return p.GetScriptAccess().GetMPRestoreSetting())
IPY_PLAYER_METHOD(void, SetMPRestoreSetting, (int value), p.GetAttributeSetters().SetMPRestoreSetting(value))
IPY_PLAYER_METHOD(int, GetPickupDist, (), return STATE.GetPickupDist())
IPY_PLAYER_METHOD(void, SetPickupDist, (int distance), STATE.SetPickupDist(distance))
IPY_PLAYER_METHOD(int, GetPlayerNameColor, (), return STATE.GetPlayerNameColor())
IPY_PLAYER_METHOD(void, SetPlayerNameColor, (int colour), STATE.SetPlayerNameColor(colour))
IPY_PLAYER_METHOD(void, Sit, (), ACTIONS.Sit())
IPY_PLAYER_METHOD(void, Stand, (), ACTIONS.Stand())
IPY_PLAYER_METHOD(void, SetDead, (int killerID, int killerType),
                  p.GetAttributeSetters().SetDead(killerID, static_cast<BYTE>(killerType)))
IPY_PLAYER_METHOD(void, SetDead, (int killerID), p.GetAttributeSetters().SetDead(killerID, 0))
IPY_PLAYER_METHOD(void, SetDead, (), p.GetAttributeSetters().SetDead(0, 0))
IPY_PLAYER_METHOD(void, Jump, (int destX, int destY, int value), ACTIONS.Jump(destX, destY, value))
IPY_PLAYER_METHOD(void, Sync_UseItem, (int value1, int value2), STATE.Sync_UseItem(value1, static_cast<BYTE>(value2)))
IPY_PLAYER_METHOD(void, ChangeEquip, (int value1, int value2, int value3, int value4, int value5, char* text),
                  STATE.ChangeEquip(value1, static_cast<BYTE>(value2), static_cast<BYTE>(value3),
                                    static_cast<BYTE>(value4), static_cast<BYTE>(value5), ipy::Text(text)))
IPY_PLAYER_METHOD(void, Sync_UnEquipItem, (int value1, int value2),
                  STATE.Sync_UnEquipItem(value1, static_cast<BYTE>(value2)))
IPY_PLAYER_METHOD(void, Sync_UnEquipItem, (int value1), STATE.Sync_UnEquipItem(value1, 30))
IPY_PLAYER_METHOD(void, Sync_RideHorse, (), STATE.Sync_RideHorse())
IPY_PLAYER_METHOD(void, Sync_GetoffHorse, (), STATE.Sync_GetoffHorse())
IPY_PLAYER_METHOD(void, ChangeHPView,
                  (int value1, int value2, int value3, int value4, DWORD value5, BYTE value6, DWORD value7,
                   DWORD value8),
                  p.ChangeHPView(value1, value2, value3, value4, value5, value6, value7, value8))
IPY_PLAYER_METHOD(void, PlayerClickOtherPlayerDetail, (IPY_Player* curPlayer, int, char*),
                  (void)p; SetTracePoint("IPY_Player::PlayerClickOtherPlayerDetail"); IPY_ASSERT(curPlayer);
                  SetTracePoint("IPY_Player::PlayerClickOtherPlayerDetail"); IPY_ASSERT(curPlayer->GetInstance()))
IPY_PLAYER_METHOD(void, PlayerClickOtherPlayerDetail, (IPY_Player* curPlayer, int value),
                  (void)p; PlayerClickOtherPlayerDetail(curPlayer, value, nullptr))
IPY_PLAYER_METHOD(void, PlayerClickOtherPlayerDetail, (IPY_Player* curPlayer),
                  (void)p; PlayerClickOtherPlayerDetail(curPlayer, 0, nullptr))
IPY_PLAYER_METHOD(void, DoDisconnect, (int), p.DoDisconnect())
