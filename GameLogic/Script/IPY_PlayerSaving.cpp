// The player view: saving, backup, the records for the other servers of the
// cluster and the values of the player's connection.
#include "IPY_PlayerRows.h"

#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"

#define ACCESS p.GetScriptAccess()
#define STATE p.GetStateAccess()
#define VALUES p.GetScriptValues()

IPY_PLAYER_METHOD(int, GetLoginTick, (), return VALUES.LoginTick)
IPY_PLAYER_METHOD(void, SetLoginTick, (int tick), VALUES.LoginTick = tick)
IPY_PLAYER_METHOD(int, GetLastOnlineReplyTick, (), return VALUES.LastOnlineReplyTick)
IPY_PLAYER_METHOD(void, SetLastOnlineReplyTick, (int tick), VALUES.LastOnlineReplyTick = tick)
IPY_PLAYER_METHOD(int, GetOnlineReplyCount, (), return VALUES.OnlineReplyCount)
IPY_PLAYER_METHOD(void, SetOnlineReplyCount, (int count), VALUES.OnlineReplyCount = count)
IPY_PLAYER_METHOD(int, GetTotalOnlineReplyTick, (), return VALUES.TotalOnlineReplyTick)
IPY_PLAYER_METHOD(void, SetTotalOnlineReplyTick, (int tick), VALUES.TotalOnlineReplyTick = tick)
IPY_PLAYER_METHOD(int, GetWeekOnlineTime, (), return ACCESS.GetWeekOnlineTime())
IPY_PLAYER_METHOD(void, SetWeekOnlineTime, (int time), ACCESS.SetWeekOnlineTime(time))
IPY_PLAYER_METHOD(int, GetLastWeekOnlineTime, (), return static_cast<int>(p.GetPlayerData().LastWeekOnlineTime))
IPY_PLAYER_METHOD(void, SetLastWeekOnlineTime, (int time), ACCESS.SetLastWeekOnlineTime(time))
IPY_PLAYER_METHOD(void, PushSaveData, (), p.PushSaveData(0))
IPY_PLAYER_METHOD(void, RealTimeBackupSinglePlayerLogic, (char* fileName),
                  if (DataSaveControler* saver = DataSaveControler::OfMap(curGameWorldManager()))
                      saver->RealTimeBackupSinglePlayerLogic(ipy::Text(fileName), static_cast<DWORD>(p.GetID())))
IPY_PLAYER_METHOD(void, SendToBServerServerInitOK, (), STATE.SendToBServerServerInitOK())
IPY_PLAYER_METHOD(void, Sync_GameServer_MapID, (), p.GetAttributeSetters().Sync_GameServer_MapID())
IPY_PLAYER_METHOD(void, GameServer_SetLoadMapState, (int state),
                  p.GetMapArrival().GameServer_SetLoadMapState(static_cast<BYTE>(state)))
IPY_PLAYER_METHOD(void, DataServer_Rec, (int logType, int value1, int value2, char* text, int last),
                  STATE.DataServer_Rec(logType, value1, value2, ipy::Text(text), last))
IPY_PLAYER_METHOD(void, DataServer_Rec, (int logType, int value1, int value2, char* text),
                  STATE.DataServer_Rec(logType, value1, value2, ipy::Text(text), 0))
IPY_PLAYER_METHOD(void, Interface_SaveCard, (int kind, char* text1, char* text2),
                  STATE.Interface_SaveCard(static_cast<BYTE>(kind), ipy::Text(text1), ipy::Text(text2)))
IPY_PLAYER_METHOD(void, Interface_GoldRec, (int first, int second, char* text, int third, int fourth),
                  STATE.Interface_GoldRec(first, second, ipy::Text(text), third, fourth))
IPY_PLAYER_METHOD(int, GetPing, (), return ACCESS.GetPing())
IPY_PLAYER_METHOD(bool, GetIsLoginOff, (), return p.GetIsLoginOff() != 0)
IPY_PLAYER_METHOD(bool, GetIsFirstLoginInMap, (), return p.GetIsFirstLoginInMap())
IPY_PLAYER_METHOD(int, IsAdult, (), return ACCESS.IsAdult())
IPY_PLAYER_METHOD(char*, GetIP, (), return ipy::ReturnText(ACCESS.GetIP()))
IPY_PLAYER_METHOD(bool, IsPlayerInPermitIP, (), return p.IsPlayerInPermitIP())
