/*
 * Sends a player's save body, script data and account question to the merge server and decides
 * which of its replies may be taken in. Two marks in the player's server replies tie both
 * directions together: each send sets one, and the Accept methods drop a reply whose mark is not
 * set. Registration and script data share a mark, while the account question has its own. Merge
 * data that comes back is stored as raw bytes and handed to the scripts as Base64 text, so it has
 * to be stored before the script is queued.
 */
#include "PlayerMergeTransfer.h"

#include "Player.h"
#include "PlayerConnection.h"
#include "PlayerRecharge.h"
#include "tagLPPlayerData.h"
#include "tagLPQueryNewAccount.h"
#include "tagLPRegisterPlayer.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/Base64.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

namespace
{
constexpr BYTE kRegisterResult = 117;  // dgMergeRegisterResult
constexpr BYTE kQueryNewAccount = 118; // dgMergeQueryNewAccount

void SendToMergeServer(Player& player, const std::string& bytes)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdMergeServer);
}
} // namespace

void PlayerMergeTransfer::SendRegister(Player& player, const std::string& body, int32_t mapID, int32_t dataMapID,
                                       int32_t copyMapID, int32_t posX, int32_t posY)
{
    tagLPRegisterPlayer record;
    record.Body = body;
    record.MapID = static_cast<DWORD>(mapID);
    record.DataMapID = static_cast<DWORD>(dataMapID);
    record.CopyMapID = static_cast<DWORD>(copyMapID);
    // Positions travel as 16 bits: a value above 65535 would wrap, 70000 arriving as 4464.
    record.PosX = static_cast<WORD>(posX);
    record.PosY = static_cast<WORD>(posY);
    // The log dump and the send use the same bytes, so the line shows the packet that really goes
    // out, apart from the masked part.
    const std::string bytes = record.GetBuffer();
    // The body is masked: it holds the player's secrets.
    GetLog()->Info("Player::SendMergeRegisterPlayer PlayerID = %d, pack = %s", player.GetID(),
                   RecordHexStr(tagLPRegisterPlayer::Layout(), bytes.data(), static_cast<int>(bytes.size())).c_str());
    // Set before the packet leaves, so that no reply can find the mark missing. Without it both
    // Accept methods would drop what the merge server sends back.
    player.GetServerReplies().MergeRegisterPending = 1;
    SendToMergeServer(player, bytes);
}

void PlayerMergeTransfer::SendMergeRegisterPlayer(Player& player, int32_t mapID, int32_t dataMapID,
                                                  int32_t copyMapID, int32_t posX, int32_t posY)
{
    SendRegister(player, player.GetPackData(), mapID, dataMapID, copyMapID, posX, posY);
}

void PlayerMergeTransfer::SendMergeRegisterPlayerAfterChange(Player& player, const std::string& name, int32_t mapID,
                                                             int32_t dataMapID, int32_t copyMapID, int32_t posX,
                                                             int32_t posY)
{
    // The place goes in twice, inside the packed body and in the fields of the register record.
    // Both are built from the same arguments and must agree.
    const std::string body = player.GetPackData(name, mapID, dataMapID, copyMapID, static_cast<WORD>(posX),
                                                static_cast<WORD>(posY));
    SendRegister(player, body, mapID, dataMapID, copyMapID, posX, posY);
}

void PlayerMergeTransfer::SendMergePlayerData(Player& player, const std::string& base64Text)
{
    tagLPPlayerData record;
    record.PlayerID = static_cast<DWORD>(player.GetID());
    record.Data = Base64DecodeStr(base64Text);
    // The same mark as for a registration, so sending script data alone is enough for merge data
    // to be accepted later.
    player.GetServerReplies().MergeRegisterPending = 1;
    SendToMergeServer(player, record.GetBuffer());
}

void PlayerMergeTransfer::SendMergeQueryNewAccount(Player& player)
{
    tagLPQueryNewAccount record;
    const char (&accID)[65] = player.GetPlayerData().AccID;
    // AccID is a fixed array of 65 bytes, so the text is cut to at most 64 characters, which
    // leaves room for the closing zero.
    record.AccID = GetFixedText(accID).substr(0, sizeof accID - 1);
    player.GetServerReplies().MergeNewAccountPending = 1;
    SendToMergeServer(player, record.GetBuffer());
}

void PlayerMergeTransfer::SetMergePlayerData(Player& player, const std::string& data)
{
    // Replaces what was stored before; data of several arrivals are not joined. This does not wake
    // the scripts, which is left to OnMergePlayerDataArrived.
    player.GetServerReplies().MergePlayerData = data;
}

void PlayerMergeTransfer::OnMergePlayerDataArrived(Player& player, DWORD now)
{
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), "DM_MergePlayerData",
                                                    static_cast<int32_t>(now));
}

std::string PlayerMergeTransfer::GetMergePlayerData(Player& player)
{
    // The stored data may hold any byte, zeros included, and Base64 carries them through the
    // scripts as plain text. With nothing stored the result is empty.
    return Base64EncodeStr(player.GetServerReplies().MergePlayerData);
}

bool PlayerMergeTransfer::AcceptMergePlayerData(Player& player)
{
    if (!PlayerRecharge::IsHere(player, "Merge data"))
        return false;
    // The mark is only read, not cleared, so one request lets any number of data packets in.
    if (player.GetServerReplies().MergeRegisterPending == 0)
    {
        GetLog()->Error("Merge data for PlayerID = %d: no merge request was sent, dropped", player.GetID());
        return false;
    }
    return true;
}

bool PlayerMergeTransfer::AcceptMergeAnswer(Player& player, BYTE answerType)
{
    if (!PlayerRecharge::IsHere(player, "Merge answer"))
        return false;
    PlayerServerReplies& replies = player.GetServerReplies();
    // Each answer type is led to the mark its request set. An unknown type gives null, which the
    // test below must catch before it reads through the pointer.
    BYTE* pending = answerType == kRegisterResult   ? &replies.MergeRegisterPending
                    : answerType == kQueryNewAccount ? &replies.MergeNewAccountPending
                                                     : nullptr;
    if (!pending || *pending == 0)
    {
        GetLog()->Error("Merge answer %d for PlayerID = %d: no request asked for it, dropped", answerType,
                        player.GetID());
        return false;
    }
    // A new-account question gets one answer.
    if (answerType == kQueryNewAccount)
        *pending = 0;
    // The registration mark stays set after its answer, because AcceptMergePlayerData needs it for
    // the data that may still follow.
    return true;
}

std::string PlayerMergeTransfer::GetPackDataText(Player& player)
{
    return Base64EncodeStr(player.GetPackData());
}
