#include "PlayerRelayedPackets.h"

#include <algorithm>
#include <cstring>

#include "PlayerServerAnswers.h"
#include "tagBMCanChangeMap.h"
#include "tagDMIsMediaCardUsed.h"
#include "tagDMMergePlayerData.h"
#include "tagDMRechargePush.h"
#include "tagDServerValueType.h"
#include "tagGMPlayerLogout.h"
#include "tagMGPlayerIsBattle.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"
#include "GameLogic/GameWorld/Player/PlayerRecharge.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/PlayerDefine.h"
#include "foundation/RecordDump.h"
#include "foundation/ServerDefine.h"

namespace
{
// The packet kind of a player's logout.
constexpr BYTE kLogoutKind = 3;
// ErrorCode of a change-of-map answer that lets the player go.
constexpr BYTE kChangeMapAccept = 3;

DWORD PassTick()
{
    return curGameWorldManager()->GetTick();
}

// Reads an answer that the player's state is to take whole: one that does
// not read (short, or with bytes over) is dropped with a line.
template <typename Record>
bool ReadAnswer(Record& record, const char* what, Player& player, const BYTE* data, int32_t length)
{
    if (record.ReadData(data, length) != 0)
        return true;
    GetLog()->Error("PlayerRelayedPackets: %s of %d bytes for PlayerID = %d does not read, dropped", what, length,
                    player.GetID());
    return false;
}
} // namespace

void PlayerRelayedPackets::OnRecvSpecialPacket(Player& player, const MMORPG::MMORPGPacket& packet)
{
    const BYTE* data = reinterpret_cast<const BYTE*>(packet.GetData());
    const int32_t length = packet.GetLength();
    // An empty packet reads as type 0, which nothing takes.
    const BYTE type = length > 0 ? data[0] : 0;
    if (packet.GetPackType() == kLogoutKind)
    {
        OnLogout(player, packet);
        return;
    }
    if (PlayerServerAnswers::OnAnswer(&player, type, data, length, PassTick()))
        return;
    switch (type)
    {
    case gmMapInitOk:
        GetLog()->Error("GameControlerManager::OnRecvSpecialPacket unexpected pack Type == gmMapInitOk");
        break;
    case gmQueryPlayerIsBattle:
        OnQueryPlayerIsBattle(player, packet);
        break;
    case gmPlayerCanStartInit:
        player.StartInit();
        break;
    case gmCanChangeMap:
        OnCanChangeMap(player, data, length);
        break;
    case gmCoin:
        OnCoin(player, data, length);
        break;
    case gmPlayerBillboardLV:
    {
        // Read for its error line only: the level has no effect here.
        tagDServerValueType record;
        record.ReadData(data, length);
        break;
    }
    case dgUpDate:
        GetLog()->Info("Recv dgUpDate pack!");
        GetLog()->Error("DbSaveServer is not oepn, dgUpDate should to send to loginserver！");
        break;
    case gmQueryNewGuyCardState:
        OnNewGuyCardState(player, data, length);
        break;
    case gmReChargePush:
        OnRechargePush(player, data, length);
        break;
    case gmMergePlayerData:
        OnMergePlayerData(player, data, length);
        break;
    default:
        // gmPlayerInit, gmPlayerLogout (the logout comes as its own kind),
        // gmCoinChangeResult and every type without a handler.
        break;
    }
}

void PlayerRelayedPackets::OnLogout(Player& player, const MMORPG::MMORPGPacket& packet)
{
    const DWORD sessionID = packet.GetSessionID();
    const int32_t index = packet.GetPlayerIndex();
    GetLog()->Info("玩家登出 : SessionId = %u, PlayerId = %u, PlayerIndex = %d", sessionID,
                   static_cast<DWORD>(player.GetID()), index);

    // The record takes the bytes that came, up to its size; the rest stay 0.
    // A length other than its size is logged, and the record is used as filled.
    const BYTE* data = reinterpret_cast<const BYTE*>(packet.GetData());
    const int32_t length = packet.GetLength();
    BYTE bytes[tagGMPlayerLogout::Length] = {};
    std::memcpy(bytes, data, static_cast<size_t>(std::clamp(length, 0, int32_t(tagGMPlayerLogout::Length))));
    if (length != tagGMPlayerLogout::Length)
        GetLog()->Error("Error in tagGMPlayerLogout : %s ",
                        RecordHexStr(tagGMPlayerLogout::Layout(), data, std::max(length, 0)).c_str());
    tagGMPlayerLogout logout;
    int pos = 0;
    logout.Read(bytes, pos, tagGMPlayerLogout::Length);

    if (logout.NeedSave)
    {
        GetLog()->Info("保存此玩家的信息 : SessionId = %u, PlayerId = %u, PlayerIndex = %d", sessionID, logout.PlayerID,
                       index);
        // The script saves the player and ends with its logout; the player
        // stays on the map until then.
        player.PlayerDisconnect();
        return;
    }
    GetLog()->Info("不保存信息 : SessionId = %u, PlayerId = %u, PlayerIndex = %d", sessionID, logout.PlayerID, index);
    player.GetMapArrival().SendToBalanceServerPlayerLogoutNoSaveOKAndClear();
}

void PlayerRelayedPackets::OnQueryPlayerIsBattle(Player& player, const MMORPG::MMORPGPacket& packet)
{
    LogObjectWarning(packet.GetPlayerIndex(), player.GetID(), "%s", "查询玩家是否在打怪中");
    tagMGPlayerIsBattle answer;
    answer.IsBattle = player.IsBattleState() ? 1 : 0;
    const std::string bytes = answer.GetBuffer();
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}

void PlayerRelayedPackets::OnCanChangeMap(Player& player, const BYTE* data, int32_t length)
{
    // A short answer keeps the fields that came; its handling goes on with them.
    tagBMCanChangeMap answer;
    answer.ReadData(data, length);
    if (answer.MapID == 0)
    {
        GetLog()->Error("GameControlerManager::OnRecvSpecialPacket MapID = %d", 0);
        return;
    }
    PlayerChangeMap& changeMap = player.GetChangeMap();
    changeMap.SetCanChangeMapAnswer(answer);
    if (answer.ErrorCode == kChangeMapAccept)
    {
        changeMap.PlayerCanResetWorldPos();
        return;
    }
    player.GetMapArrival().Notify_TargetMapServerCanotEnter(static_cast<int32_t>(answer.MapID), answer.ErrorCode,
                                                            answer.Msg);
    RunMessageScript(player, "PlayerChangeMapFailCallback");
}

void PlayerRelayedPackets::OnCoin(Player& player, const BYTE* data, int32_t length)
{
    // A coin answer of another length is logged by its reader and dropped:
    // the player keeps its coins.
    tagDServerValueType record;
    if (record.ReadData(data, length) == 0)
        return;
    // A balance that no coin request of this player asked for is not shown.
    if (!player.GetDBRequests().AcceptAnswer(gmCoin))
        return;
    player.GetDBRequests().SetCoin(static_cast<int32_t>(record.Value));
}

void PlayerRelayedPackets::OnNewGuyCardState(Player& player, const BYTE* data, int32_t length)
{
    // A card answer that does not read, or that answers no query of the
    // player, is logged and dropped: the player's card stays as it was.
    tagDMIsMediaCardUsed record;
    if (!ReadAnswer(record, "card answer", player, data, length) ||
        !PlayerRecharge::AcceptNewGuyCardState(player, record.CardID))
        return;
    PlayerRecharge::SetNewGuyCardState(player, record.CardID, record.IsUsed ? 1 : 0, record.UserData,
                                       record.CardType, record.ValidTime);
    PlayerRecharge::OnNewGuyCardStateArrived(player, PassTick());
}

void PlayerRelayedPackets::OnRechargePush(Player& player, const BYTE* data, int32_t length)
{
    // An order that does not read, that nobody asked for or that came
    // before is logged and dropped: it is never paid twice.
    tagDMRechargePush record;
    if (!ReadAnswer(record, "recharge push", player, data, length) ||
        !PlayerRecharge::AcceptRechargePush(player, record.OrderID))
        return;
    PlayerRecharge::SetRechargePush(player, record.OrderID, record.OrderInfo, record.OrderAmount, record.Extras);
    PlayerRecharge::OnRechargePushArrived(player, PassTick());
}

void PlayerRelayedPackets::OnMergePlayerData(Player& player, const BYTE* data, int32_t length)
{
    tagDMMergePlayerData record;
    if (!ReadAnswer(record, "merge data", player, data, length) || !PlayerMergeTransfer::AcceptMergePlayerData(player))
        return;
    PlayerMergeTransfer::SetMergePlayerData(player, record.Data);
    PlayerMergeTransfer::OnMergePlayerDataArrived(player, PassTick());
}

void PlayerRelayedPackets::RunMessageScript(Player& player, const char* className)
{
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), className, static_cast<int32_t>(PassTick()));
}
