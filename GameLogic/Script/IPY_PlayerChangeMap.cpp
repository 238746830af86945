// The player view: change of map, reborn points and truck notices. The
// leaving and the arrival are the player's change-of-map parts; the reborn
// points and the from point live in its data record, the dungeon reborn
// point and the area in its script values.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/World/IGameLogic.h"

#define STATE p.GetStateAccess()
#define VALUES p.GetScriptValues()
#define LEAVING p.GetChangeMap()
#define ARRIVAL p.GetMapArrival()

IPY_PLAYER_METHOD(int, GetRebornMapID, (), return STATE.GetRebornMapID())
IPY_PLAYER_METHOD(int, GetRebornPosX, (), return STATE.GetRebornPosX())
IPY_PLAYER_METHOD(int, GetRebornPosY, (), return STATE.GetRebornPosY())
IPY_PLAYER_METHOD(void, SetRebornMapID, (int mapID), STATE.SetRebornMapID(static_cast<WORD>(mapID)))
IPY_PLAYER_METHOD(void, SetRebornPosX, (int x), STATE.SetRebornPosX(static_cast<WORD>(x)))
IPY_PLAYER_METHOD(void, SetRebornPosY, (int y), STATE.SetRebornPosY(static_cast<WORD>(y)))
IPY_PLAYER_METHOD(int, GetFBRebornMapID, (), return VALUES.FBRebornMapID)
IPY_PLAYER_METHOD(int, GetFBRebornPosX, (), return VALUES.FBRebornPosX)
IPY_PLAYER_METHOD(int, GetFBRebornPosY, (), return VALUES.FBRebornPosY)
IPY_PLAYER_METHOD(void, SetFBRebornMapID, (int mapID), VALUES.FBRebornMapID = mapID)
IPY_PLAYER_METHOD(void, SetFBRebornPosX, (int x), VALUES.FBRebornPosX = x)
IPY_PLAYER_METHOD(void, SetFBRebornPosY, (int y), VALUES.FBRebornPosY = y)
IPY_PLAYER_METHOD(int, GetFromMapID, (), return ARRIVAL.GetFromMapID())
IPY_PLAYER_METHOD(int, GetFromCopyMapID, (), return ARRIVAL.GetFromCopyMapID())
IPY_PLAYER_METHOD(int, GetFromPosX, (), return ARRIVAL.GetFromPosX())
IPY_PLAYER_METHOD(int, GetFromPosY, (), return ARRIVAL.GetFromPosY())
IPY_PLAYER_METHOD(void, SetFromMapID, (int mapID), ARRIVAL.SetFromMapID(mapID))
IPY_PLAYER_METHOD(void, SetFromCopyMapID, (int copyMapID), ARRIVAL.SetFromCopyMapID(copyMapID))
IPY_PLAYER_METHOD(void, SetFromPosX, (int x), ARRIVAL.SetFromPosX(x))
IPY_PLAYER_METHOD(void, SetFromPosY, (int y), ARRIVAL.SetFromPosY(y))
IPY_PLAYER_METHOD(int, GetFromLineID, (), return p.GetFromLineID())
IPY_PLAYER_METHOD(void, SetFromLineID, (int lineID), p.GetLifeState().FromLineID = lineID)
IPY_PLAYER_METHOD(int, GetCopyMapID, (), return p.GetCopyMapID())
IPY_PLAYER_METHOD(void, SetCopyMapID, (int copyMapID), p.SetCopyMapID(copyMapID))
// The line is the server's, not the player's.
IPY_PLAYER_METHOD(int, GetLineID, (), (void)p; IGameLogic* logic = curGameWorldManager()->GetGameLogic();
                  return logic ? logic->GetLineID() : 0)
IPY_PLAYER_METHOD(int, GetClientLineID, (), return p.GetClientLineID())
IPY_PLAYER_METHOD(int, GetChangeMapTakeTruck, (), return LEAVING.GetChangeMapTakeTruck())
IPY_PLAYER_METHOD(void, SetChangeMapTakeTruck, (int take), LEAVING.SetChangeMapTakeTruck(static_cast<BYTE>(take)))
IPY_PLAYER_METHOD(int, GetLastMapPlayerVehicle, (), return ARRIVAL.GetLastMapPlayerVehicle())
IPY_PLAYER_METHOD(int, GetLastMapPlayerRidehorseState, (), return ARRIVAL.GetLastMapPlayerRidehorseState())
IPY_PLAYER_METHOD(int, GetAreaType, (), return VALUES.AreaType)
IPY_PLAYER_METHOD(void, SetAreaType, (int type), VALUES.AreaType = type)
IPY_PLAYER_METHOD(int, GetPlayerRidehorseState, (), return p.GetActionState().PlayerRidehorseState)
IPY_PLAYER_METHOD(void, SetPlayerRidehorseState, (int state), p.GetActionState().PlayerRidehorseState = state)
IPY_PLAYER_METHOD(void, Sync_SetWorldPos, (int mapID, int x, int y), LEAVING.Sync_SetWorldPos(mapID, x, y))
IPY_PLAYER_METHOD(void, AddChangeMapTakeCreateNPC, (int npcID, int count),
                  LEAVING.AddChangeMapTakeCreateNPC(static_cast<DWORD>(npcID), static_cast<WORD>(count)))
IPY_PLAYER_METHOD(void, ClearChangeMapTakeCreateNPC, (), LEAVING.ClearChangeMapTakeCreateNPC())
IPY_PLAYER_METHOD(int, GetChangeMapTakeNPCCount, (), return LEAVING.GetChangeMapTakeNPCCount())
IPY_PLAYER_METHOD(int, GetChangeMapTakeNPCIDByIndex, (int index),
                  return static_cast<int>(LEAVING.GetChangeMapTakeNPCIDByIndex(index)))
IPY_PLAYER_METHOD(int, GetChangeMapTakeNPCCountByIndex, (int index), return LEAVING.GetChangeMapTakeNPCCountByIndex(index))
IPY_PLAYER_METHOD(void, InitChangeMapPlayerSummonInfo, (), ARRIVAL.InitChangeMapPlayerSummonInfo())
IPY_PLAYER_METHOD(void, Sync_GetOnTruck, (int state), STATE.Sync_GetOnTruck(static_cast<BYTE>(state)))
IPY_PLAYER_METHOD(void, Sync_TruckMsg, (int msg), STATE.Sync_TruckMsg(static_cast<BYTE>(msg)))
IPY_PLAYER_METHOD(void, Sync_TruckPosInfo, (), ARRIVAL.Sync_TruckPosInfo())
IPY_PLAYER_METHOD(void, ClearSummon, (), p.ClearSummon())
IPY_PLAYER_METHOD(void, SetCurrentFBProperty, (int value), p.GetScriptAccess().SetCurrentFBProperty(value))
IPY_PLAYER_METHOD(void, GameServer_TeamEnterFB, (int value), LEAVING.GameServer_TeamEnterFB(static_cast<BYTE>(value)))
