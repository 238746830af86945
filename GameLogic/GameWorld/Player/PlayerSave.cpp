#include "PlayerSave.h"

#include "FixedText.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerManager.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"

namespace
{
// The save packet of a logout: to the database server, for the player leaving.
constexpr BYTE kSaveToDataServer = 80;
constexpr BYTE kLogoutReason = 1;
// The first byte of a packet on the leaving destination.
constexpr char kLogout = 0;
constexpr char kKick = 1;
// The flag of the last packet of a player removed at once.
constexpr int kLastPacket = 1;
} // namespace

std::string PlayerSave::GetPackData(Player& player, const std::string& name, int32_t realMapID, int32_t dataMapID,
                                    int32_t copyMapID, WORD posX, WORD posY)
{
    std::string body = player.GetPackData();
    const tagDBPlayer& own = player.GetPlayerData();
    const std::string bytes = own.GetBuffer();
    tagDBPlayer copy;
    copy.ReadData(reinterpret_cast<const BYTE*>(bytes.data()), 0, static_cast<int>(bytes.size()));
    SetFixedText(copy.PlayerName, sizeof copy.PlayerName, name, sizeof copy.PlayerName);
    copy.RealMapID = static_cast<DWORD>(realMapID);
    copy.FromMapID = static_cast<DWORD>(realMapID);
    copy.RebornMapID = static_cast<WORD>(realMapID);
    copy.MapID = static_cast<DWORD>(dataMapID);
    copy.FromDataMapID = static_cast<DWORD>(dataMapID);
    copy.CopyMapID = static_cast<DWORD>(copyMapID);
    copy.FromCopyMapID = static_cast<DWORD>(copyMapID);
    copy.PosX = posX;
    copy.FromPosX = posX;
    copy.RebornPosX = posX;
    copy.PosY = posY;
    copy.FromPosY = posY;
    copy.RebornPosY = posY;
    body.replace(0, static_cast<size_t>(tagDBPlayer::Length), copy.GetBuffer());
    return body;
}

void PlayerSave::DoDisconnect(Player& player)
{
    const std::string save = player.GetPackSaveData(kLogoutReason, kSaveToDataServer);
    GetLog()->Info("Player::DoDisconnect, SessionId = %u, PlayerId = %d, PlayerIndex = %d", player.GetSessionID(),
                   player.GetID(), player.GetIndex());
    std::string packet(1, kLogout);
    packet += save;
    SendAndRemove(player, packet, psdLeave);
}

void PlayerSave::PlayerDisconnect(Player& player)
{
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), "PlayerDisconnect",
                                                    static_cast<int32_t>(curGameWorldManager()->GetTick()));
}

void PlayerSave::Kick(Player& player, BYTE reason)
{
    LogObjectWarning(player.GetSessionID(), player.GetID(), "MapServer  Player::Kick  ID = %d, name = %s,  reason = %d",
                     player.GetID(), player.GetName().c_str(), reason);
    const char bytes[2] = {kKick, static_cast<char>(reason)};
    player.PushSend(bytes, 2, 0, psdLeave);
}

void PlayerSave::SendAndRemove(Player& player, const std::string& bytes, int destination)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), kLastPacket, destination);
    // Nothing follows the last packet: what the removal clears (the buffs it
    // takes off) is not told to a session that has ended.
    player.GetConnection().SetIsLoginOff(1);
    curGameWorldManager()->GetPlayerManager()->DeletePlayerByIndex(player.GetIndex());
    // The clearing gave the object a fresh link; it stays silent until the
    // player manager hands it out again.
    player.GetConnection().SetIsLoginOff(1);
}
