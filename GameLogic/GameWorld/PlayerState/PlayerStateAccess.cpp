/*
 * Gives the scripts access to a player's short-lived state and builds the small packets that go
 * with it. Values live in the player's data record, script values or action state; this class
 * itself holds only weak references to the carrying NPC and the truck object. Most setters just
 * store, while some then ask for a property refresh, so the value is in place before anyone is
 * told. Packets are filled from the same state, turned into bytes and routed through PlayerSends,
 * except the two team packets, which are returned to the caller.
 */
#include "PlayerStateAccess.h"

#include "FixedText.h"
#include "GameNPC.h"
#include "Player.h"
#include "PlayerActionControl.h"
#include "PlayerNoticeRow.h"
#include "PlayerSends.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Truck.h"
#include "tagBDStringTypeSend.h"
#include "tagDBServerLogRec.h"
#include "tagGFindPlayer.h"
#include "tagMGDelTruck.h"
#include "tagMGMissionPub.h"
#include "tagIGoldRec.h"
#include "tagISaveCard.h"
#include "tagGGMCmd.h"
#include "tagGLineState.h"
#include "tagItemCountRefresh.h"
#include "tagMGRefreshTruckReq.h"
#include "tagOfflineTimeQueryResult.h"
#include "tagOfflineTimeRefresh.h"
#include "tagPlayerChangeEquip.h"
#include "tagPlayerGetOnTruck.h"
#include "tagPlayerUnEquipItem.h"
#include "tagPlayerUseItem.h"
#include "tagPlayerRideHorse.h"
#include "tagPlayerTruckMsg.h"
#include "tagPrepareBegin.h"
#include "tagPrepareEnd.h"
#include "tagShowPlayerFace.h"
#include "tagStartGameEvent.h"
#include "tagTeamMemberHPMP.h"
#include "tagTeamMemberPos.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/DateTime.h"
#include "foundation/GameDefine.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

// Resets only what this object holds itself; the values in the data record, the script values and
// the action state are left as they are.
void PlayerStateAccess::Clear()
{
    m_CarryerNPC = GameObjRef();
    m_Truck = GameObjRef();
}

// ---------------------------------------------------------------------------
// Data record fields

int32_t PlayerStateAccess::GetOfflineMinutes() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().OfflineMinutes);
}

void PlayerStateAccess::SetOfflineMinutes(int32_t minutes)
{
    // Stored as unsigned: a negative count wraps, -1 to 4294967295, and comes back as -1 through
    // the getter's cast.
    m_Player.GetPlayerData().OfflineMinutes = static_cast<DWORD>(minutes);
}

int32_t PlayerStateAccess::GetTeamID() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().TeamID);
}

void PlayerStateAccess::SetTeamID(int32_t teamID, bool notify)
{
    m_Player.GetPlayerData().TeamID = static_cast<DWORD>(teamID);
    // The team ID is stored in both cases; without notify the caller has to see to it that others
    // learn of the change.
    if (notify)
        m_Player.SendPropertyRefresh(CDBPlayerRefresh_TeamID, teamID, 0, true, true);
}

BYTE PlayerStateAccess::GetAttackMode() const
{
    return m_Player.GetPlayerData().AttackMode;
}

void PlayerStateAccess::SetAttackMode(BYTE mode)
{
    // Only the record changes here; no refresh is sent for the mode.
    m_Player.GetPlayerData().AttackMode = mode;
}

WORD PlayerStateAccess::GetRebornMapID() const
{
    return m_Player.GetPlayerData().RebornMapID;
}

// The reborn point is three separate fields. A new point is complete only once the map, X and Y
// have all been set; until then the record mixes the old point with the new one.
void PlayerStateAccess::SetRebornMapID(WORD mapID)
{
    m_Player.GetPlayerData().RebornMapID = mapID;
}

WORD PlayerStateAccess::GetRebornPosX() const
{
    return m_Player.GetPlayerData().RebornPosX;
}

void PlayerStateAccess::SetRebornPosX(WORD x)
{
    m_Player.GetPlayerData().RebornPosX = x;
}

WORD PlayerStateAccess::GetRebornPosY() const
{
    return m_Player.GetPlayerData().RebornPosY;
}

void PlayerStateAccess::SetRebornPosY(WORD y)
{
    m_Player.GetPlayerData().RebornPosY = y;
}

BYTE PlayerStateAccess::GetBackpackLV() const
{
    return m_Player.GetPlayerData().BackpackLV;
}

BYTE PlayerStateAccess::GetWarehouseLV() const
{
    return m_Player.GetPlayerData().WarehouseLV;
}

void PlayerStateAccess::SetBackpackLV(int32_t level)
{
    // Level 260 would be stored as 260 - 256 = 4 while the refresh says 260, so a level has to lie
    // in 0 .. 255 for the record and the client to agree.
    m_Player.GetPlayerData().BackpackLV = static_cast<BYTE>(level);
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_BackpackLV, level, 0, false, true);
}

void PlayerStateAccess::SetWarehouseLV(int32_t level)
{
    m_Player.GetPlayerData().WarehouseLV = static_cast<BYTE>(level);
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_WarehouseLV, level, 0, false, true);
}

int32_t PlayerStateAccess::GetGoldPaper() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().GoldPaper);
}

int32_t PlayerStateAccess::GetSilverPaper() const
{
    return static_cast<int32_t>(m_Player.GetPlayerData().SilverPaper);
}

void PlayerStateAccess::SetGoldPaper(int32_t amount)
{
    // The clamp comes before the cast, since -1 would otherwise be stored as 4294967295. The
    // refresh below sends the clamped amount too, so the client sees what was stored.
    if (amount < 0)
        amount = 0;
    m_Player.GetPlayerData().GoldPaper = static_cast<DWORD>(amount);
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_GoldPaper, amount, 0, false, true);
}

void PlayerStateAccess::SetSilverPaper(int32_t amount)
{
    // Same clamp as for the gold paper: -50 is stored and refreshed as 0.
    if (amount < 0)
        amount = 0;
    m_Player.GetPlayerData().SilverPaper = static_cast<DWORD>(amount);
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_SilverPaper, amount, 0, false, true);
}

std::string PlayerStateAccess::GetLogoffTime() const
{
    const tagDBPlayer& data = m_Player.GetPlayerData();
    // A text that fills the whole field leaves no room for a closing zero byte, so the read is
    // bounded by the field's size.
    return GetFixedText(data.LogoffTime, sizeof data.LogoffTime);
}

void PlayerStateAccess::SetLogoffTime(const std::string& text)
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    // The first size is that of the field, the second the most that is copied; being equal, they
    // let a text use every byte. A longer text is cut.
    SetFixedText(data.LogoffTime, sizeof data.LogoffTime, text, sizeof data.LogoffTime);
}

// ---------------------------------------------------------------------------
// The player's own values

int32_t PlayerStateAccess::GetPrepareTime() const
{
    return m_Player.GetScriptValues().PrepareTime;
}

void PlayerStateAccess::SetPrepareTime(int32_t time)
{
    m_Player.GetScriptValues().PrepareTime = time;
}

int32_t PlayerStateAccess::GetPrepareState() const
{
    return m_Player.GetScriptValues().PrepareState;
}

void PlayerStateAccess::SetPrepareState(int32_t state)
{
    // The action is requested for every state passed, 0 included. It comes first, so whatever it
    // runs at once still sees the old PrepareState.
    m_Player.GetActionControl().ChangeAction(paPreparing);
    m_Player.GetScriptValues().PrepareState = state;
}

int32_t PlayerStateAccess::GetPrepareID() const
{
    return m_Player.GetScriptValues().PrepareID;
}

void PlayerStateAccess::SetPrepareID(int32_t id)
{
    m_Player.GetScriptValues().PrepareID = id;
}

int32_t PlayerStateAccess::GetPersistBuffTick() const
{
    return m_Player.GetScriptValues().PersistBuffTick;
}

void PlayerStateAccess::SetPersistBuffTick(int32_t tick)
{
    m_Player.GetScriptValues().PersistBuffTick = tick;
}

int32_t PlayerStateAccess::GetTeamLV() const
{
    return m_Player.GetScriptValues().TeamLV;
}

void PlayerStateAccess::SetTeamLV(int32_t level, bool notify)
{
    m_Player.GetScriptValues().TeamLV = level;
    // Goes to the player's own client only, unlike the team ID, which the viewers get too.
    if (notify)
        m_Player.SendPropertyRefresh(CDBPlayerRefresh_TeamLV, level, 1, false, true);
}

int32_t PlayerStateAccess::GetProficiencyRate() const
{
    return m_Player.GetScriptValues().ProficiencyRate;
}

void PlayerStateAccess::SetProficiencyRate(int32_t rate)
{
    m_Player.GetScriptValues().ProficiencyRate = rate;
}

GameNPC* PlayerStateAccess::GetCarryerNPC() const
{
    // The reference yields a general game object and the cast does not check its type. It holds
    // because SetCarryerNPC, the only writer besides Clear, accepts nothing but a GameNPC.
    return static_cast<GameNPC*>(m_CarryerNPC.Get());
}

void PlayerStateAccess::SetCarryerNPC(GameNPC* npc)
{
    // A reference is kept instead of the pointer, so an NPC that goes away later reads back as
    // null. Passing null ends the carrying.
    m_CarryerNPC = npc ? npc->GetRef() : GameObjRef();
}

Truck* PlayerStateAccess::GetTruck() const
{
    // Unchecked cast as in GetCarryerNPC: only SetTruck puts an object in here. Test the result
    // before each use, as the truck may have gone since.
    return static_cast<Truck*>(m_Truck.Get());
}

void PlayerStateAccess::SetTruck(Truck* truck)
{
    m_Truck = truck ? truck->GetRef() : GameObjRef();
}

int32_t PlayerStateAccess::GetPickupDist() const
{
    return m_Player.GetActionState().PickupDist;
}

void PlayerStateAccess::SetPickupDist(int32_t distance)
{
    // The distance is stored as given, without a range test, and the refresh goes to the player's
    // own client alone.
    m_Player.GetActionState().PickupDist = distance;
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_PickupDist, distance, 0, false, true);
}

BYTE PlayerStateAccess::GetCanAttack() const
{
    return m_Player.GetActionState().CanAttack;
}

void PlayerStateAccess::SetCanAttack(BYTE canAttack)
{
    // Kept in the action state and not sent; whoever changes it must tell the client separately if
    // it needs to know.
    m_Player.GetActionState().CanAttack = canAttack;
}

int32_t PlayerStateAccess::GetPlayerType() const
{
    return m_Player.GetScriptValues().PlayerType;
}

int32_t PlayerStateAccess::GetMaxMP() const
{
    // Read from the player on each call; no copy is kept here that could grow stale.
    return m_Player.GetMaxMP();
}

int32_t PlayerStateAccess::GetTeamHPMPSyncTick() const
{
    return m_Player.GetScriptValues().TeamHPMPSyncTick;
}

void PlayerStateAccess::SetTeamHPMPSyncTick(int32_t tick)
{
    // Only a time mark: setting it sends no HP or MP. The packet itself comes from
    // BuildTeamMemberHPMP.
    m_Player.GetScriptValues().TeamHPMPSyncTick = tick;
}

int32_t PlayerStateAccess::GetPosInfoTick() const
{
    return m_Player.GetScriptValues().PosInfoTick;
}

void PlayerStateAccess::SetPosInfoTick(int32_t tick)
{
    m_Player.GetScriptValues().PosInfoTick = tick;
}

int32_t PlayerStateAccess::GetPlayerVehicle() const
{
    return m_Player.GetActionState().PlayerVehicle;
}

void PlayerStateAccess::SetPlayerVehicle(int32_t vehicle)
{
    m_Player.GetActionState().PlayerVehicle = vehicle;
}

int32_t PlayerStateAccess::GetPlayerNameColor() const
{
    return m_Player.GetScriptValues().PlayerNameColor;
}

void PlayerStateAccess::SetPlayerNameColor(int32_t colour)
{
    // The colour is stored even when the refresh state is off and nothing can be sent.
    m_Player.GetScriptValues().PlayerNameColor = colour;
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_NameColor, colour, 0, true, true);
}

int32_t PlayerStateAccess::GetLastChangeEquipTick() const
{
    return m_Player.GetScriptValues().LastChangeEquipTick;
}

void PlayerStateAccess::SetLastChangeEquipTick(int32_t tick)
{
    // A plain mark like the other ticks of this class: nothing here compares it with the current
    // time, so any waiting period is up to the caller.
    m_Player.GetScriptValues().LastChangeEquipTick = tick;
}

int32_t PlayerStateAccess::GetResetItemTick() const
{
    return m_Player.GetScriptValues().ResetItemTick;
}

void PlayerStateAccess::SetResetItemTick(int32_t tick)
{
    m_Player.GetScriptValues().ResetItemTick = tick;
}

int32_t PlayerStateAccess::GetShowFaceTick() const
{
    return m_Player.GetScriptValues().ShowFaceTick;
}

void PlayerStateAccess::SetShowFaceTick(int32_t tick)
{
    m_Player.GetScriptValues().ShowFaceTick = tick;
}

int32_t PlayerStateAccess::GetGameEventTick() const
{
    return m_Player.GetScriptValues().GameEventTick;
}

void PlayerStateAccess::SetGameEventTick(int32_t tick)
{
    m_Player.GetScriptValues().GameEventTick = tick;
}

int32_t PlayerStateAccess::GetPlayerGameEvent() const
{
    return m_Player.GetScriptValues().PlayerGameEvent;
}

void PlayerStateAccess::SetPlayerGameEvent(int32_t gameEvent)
{
    // Independent of GameEventTick: changing the event does not restart its tick, so a caller that
    // needs both sets both.
    m_Player.GetScriptValues().PlayerGameEvent = gameEvent;
}

int32_t PlayerStateAccess::GetDanceEventTick() const
{
    return m_Player.GetScriptValues().DanceEventTick;
}

void PlayerStateAccess::SetDanceEventTick(int32_t tick)
{
    m_Player.GetScriptValues().DanceEventTick = tick;
}

int32_t PlayerStateAccess::GetFishEventTick() const
{
    return m_Player.GetScriptValues().FishEventTick;
}

void PlayerStateAccess::SetFishEventTick(int32_t tick)
{
    m_Player.GetScriptValues().FishEventTick = tick;
}

BYTE PlayerStateAccess::GetHaveGameBuff() const
{
    return m_Player.GetScriptValues().HaveGameBuff;
}

void PlayerStateAccess::SetHaveGameBuff(BYTE have)
{
    m_Player.GetScriptValues().HaveGameBuff = have;
}

// ---------------------------------------------------------------------------
// Small packets

#define PLAYER_NOTICE(...) PLAYER_NOTICE_DEFINE(PlayerStateAccess, __VA_ARGS__)
#include "PlayerStateAccess.rows"
#undef PLAYER_NOTICE

void PlayerStateAccess::SendToBServerServerInitOK()
{
    LogObjectWarning(m_Player.GetSessionID(), m_Player.GetID(), "%d 给服务器回发, 玩家在所有服务器中初始化成功",
                     m_Player.GetID());
    // The whole message is this single byte; the string constructor takes the count first, then
    // the character.
    PlayerSends::ToOtherServers(m_Player, std::string(1, '\x0a'));
}

void PlayerStateAccess::DataServer_Rec(int32_t logType, int32_t value1, int32_t value2, const std::string& text,
                                       int32_t lastValue)
{
    // Tested before anything is built, so a call made while the event shell is up costs a warning
    // and its record is dropped.
    if (CEventShellProxy::GetInstance()->IsInit())
    {
        GetLog()->Warning("EventShellDLL is useable.Don't Call IPY_Player::DataServer_Rec again");
        return;
    }
    tagDBServerLogRec rec;
    // The record's fields are narrower than the parameters: the log type keeps 16 bits, so 65537
    // becomes 1, and the last value keeps 8, so 300 becomes 44.
    rec.LogType = static_cast<WORD>(logType);
    rec.Time = DateTimeNow();
    // The map is that of the current game world and is not asked of the player, so the call
    // belongs in the logic of the world the player is in.
    rec.MapID = static_cast<WORD>(curGameWorldManager()->GetRealMapID());
    rec.PlayerID = static_cast<DWORD>(m_Player.GetID());
    rec.Value1 = static_cast<DWORD>(value1);
    rec.Value2 = static_cast<DWORD>(value2);
    rec.Text = text;
    rec.LastValue = static_cast<BYTE>(lastValue);
    PlayerSends::ToOtherServers(m_Player, rec.GetBuffer());
}

void PlayerStateAccess::Interface_SaveCard(BYTE kind, const std::string& text1, const std::string& text2)
{
    tagISaveCard rec;
    rec.Kind = kind;
    // The record names the account, not the player ID.
    rec.AccID = m_Player.GetAccID();
    rec.Text1 = text1;
    rec.Text2 = text2;
    // The record is wrapped in the typed-string envelope. The number is the envelope's type, which
    // tells this record from the gold record's 27.
    PlayerSends::ToOtherServersInStringType(m_Player, 26, rec.GetBuffer());
}

void PlayerStateAccess::Interface_GoldRec(int32_t first, int32_t second, const std::string& text, int32_t third,
                                          int32_t fourth)
{
    tagIGoldRec rec;
    rec.AccID = m_Player.GetAccID();
    rec.First = static_cast<DWORD>(first);
    rec.Second = static_cast<DWORD>(second);
    rec.Text = text;
    rec.Third = static_cast<DWORD>(third);
    rec.Fourth = static_cast<DWORD>(fourth);
    // Both balances are read at the moment of the call, so a caller that wants the amounts after a
    // change must make the change first.
    rec.Gold = m_Player.GetPlayerData().Gold;
    rec.GoldPaper = static_cast<DWORD>(GetGoldPaper());
    PlayerSends::ToOtherServersInStringType(m_Player, 27, rec.GetBuffer());
}

void PlayerStateAccess::GameServer_DelTruck()
{
    // The ID comes from the player's role truck and not from the m_Truck reference, so the message
    // can still be sent when the truck object is already gone.
    const int truckID = m_Player.GetRoleTruck()->GetTruckID();
    if (truckID == 0)
        return;
    tagMGDelTruck record;
    record.TruckID = static_cast<DWORD>(truckID);
    PlayerSends::ToGameServer(m_Player, record.GetBuffer());
}

void PlayerStateAccess::Sync_ClientTick()
{
    // The tick is passed as a signed int, so one above 2147483647 arrives negative with the same
    // bits. The last argument is false here, while the other refreshes of this class pass true.
    m_Player.SendPropertyRefresh(CDBPlayerRefresh_Tick, static_cast<int>(curGameWorldManager()->GetTick()), 0, false,
                                 false);
}

void PlayerStateAccess::Sync_GetOnTruck(BYTE value)
{
    // Fetched once and tested, since the reference gives null when the truck object no longer
    // exists.
    Truck* truck = GetTruck();
    if (!truck)
        return;
    tagPlayerGetOnTruck record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    // This is the ID of the truck object, whereas GameServer_DelTruck sends the role truck's
    // GetTruckID under the same field name.
    record.TruckID = static_cast<DWORD>(truck->GetID());
    record.Value = value;
    PlayerSends::ToSightAndSelf(m_Player, record.GetBuffer());
}

// ---------------------------------------------------------------------------
// For the player's team

std::string PlayerStateAccess::BuildTeamMemberHPMP()
{
    // An empty slot still has a zeroed record, which would otherwise give a packet of zeros. The
    // caller must take the empty string to mean that there is nothing to send.
    if (m_Player.IsEmpty())
        return std::string();
    const tagDBPlayer& data = m_Player.GetPlayerData();
    tagTeamMemberHPMP record;
    record.PlayerID = data.PlayerID;
    record.LV = static_cast<WORD>(data.LV);
    record.HP = data.HP;
    record.HPEx = data.HPEx;
    // The current values come from the data record, the maxima from the player's own getters, so
    // the packet shows both as they are at this moment.
    record.MaxHP = static_cast<DWORD>(m_Player.GetMaxHP());
    record.MaxHPEx = static_cast<DWORD>(m_Player.GetMaxHPEx());
    record.MP = data.MP;
    record.MaxMP = static_cast<DWORD>(m_Player.GetMaxMP());
    return record.GetBuffer();
}

std::string PlayerStateAccess::BuildTeamMemberPos()
{
    tagTeamMemberPos record;
    record.PlayerID = static_cast<DWORD>(m_Player.GetID());
    // Coordinates are cut to 16 bits. There is no test for an empty slot here, so the caller
    // always gets a packet back.
    record.PosX = static_cast<WORD>(m_Player.GetPosX());
    record.PosY = static_cast<WORD>(m_Player.GetPosY());
    return record.GetBuffer();
}

// ---------------------------------------------------------------------------
// Repeat events

RoleRepeatEvent* PlayerStateAccess::GetRepeatEvent(int eventID)
{
    // A lookup can add an event and so raise GetRepeatCount. To look through the events without
    // making any, walk them by index.
    return m_Player.GetRepeatEventManager()->GetRepeatEvent(eventID);
}

int PlayerStateAccess::GetRepeatCount()
{
    return m_Player.GetRepeatEventManager()->GetRepeatCount();
}

RoleRepeatEvent* PlayerStateAccess::GetRepeatEventAt(int index)
{
    // Valid indexes follow GetRepeatCount: with 3 events they are 0, 1 and 2, and 3 gives null.
    return m_Player.GetRepeatEventManager()->GetRepeatEventAt(index);
}

void PlayerStateAccess::ClearRepeat()
{
    // Pointers obtained earlier from GetRepeatEvent or GetRepeatEventAt must not be used after
    // this.
    m_Player.GetRepeatEventManager()->Clear();
}
