#include "PlayerSave.h"

#include <cstddef>

#include "FixedText.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerManager.h"
#include "SaveRequests.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ByteCursor.h"
#include "foundation/Crc32.h"
#include "foundation/LogFront.h"
#include "tagDBPlayer.h"
#include "tagMDSaveMapServerCrashData.h"
#include "tagMGPlayerRemap.h"
#include "tagMapServerAllPlayerSaveStream.h"

namespace
{
constexpr int kSaveHeadSize = 8;
// The second byte of every save head.
constexpr BYTE kSaveHeadMark = 2;
// The save packet of a logout: to the database server, for the player leaving.
constexpr BYTE kSaveToDataServer = 80;
constexpr BYTE kLogoutReason = 1;
// The first byte of a packet on the leaving destination.
constexpr char kLogout = 0;
constexpr char kKick = 1;
// The flag of the last packet of a player removed at once.
constexpr int kLastPacket = 1;

// Whether a backup entry (a save packet) holds a whole player's record after
// its head.
bool HoldsPlayerRecord(const std::string& entry)
{
    return entry.size() >= static_cast<size_t>(kSaveHeadSize) + tagDBPlayer::Length;
}

// The body of a save packet to the database server at `data`: its head's
// fixed bytes hold, a player's record fits, and its CRC-32 is the body's.
bool ReadSavePacket(const BYTE* data, int length, const BYTE*& body, int& bodyLength)
{
    if (length < kSaveHeadSize + tagDBPlayer::Length || data[0] != kSaveToDataServer || data[1] != kSaveHeadMark ||
        data[7] != 0)
        return false;
    int pos = 3;
    const DWORD crc = ReadDWORD(data, pos, length);
    body = data + kSaveHeadSize;
    bodyLength = length - kSaveHeadSize;
    return CRC32(0, body, bodyLength) == crc;
}

// Whose a save body is, from the player's record at its start, which fits.
DWORD BodyPlayerID(const BYTE* body, int bodyLength)
{
    int pos = offsetof(tagDBPlayer, PlayerID);
    return ReadDWORD(body, pos, bodyLength);
}

// Whose a save body is and where it was made, from the player's record at its
// start, which fits.
void ReadSaveBody(const BYTE* body, int bodyLength, PlayerSave::SentSave& out)
{
    out.PlayerID = BodyPlayerID(body, bodyLength);
    int pos = offsetof(tagDBPlayer, RealMapID);
    out.RealMapID = ReadDWORD(body, pos, bodyLength);
    out.Body.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(bodyLength));
}
} // namespace

std::string PlayerSave::SavePacket(BYTE saveType, BYTE reason, const std::string& body)
{
    std::string packet(kSaveHeadSize, '\0');
    BYTE* head = reinterpret_cast<BYTE*>(packet.data());
    int pos = 0;
    WriteBYTE(head, pos, kSaveHeadSize, saveType);
    WriteBYTE(head, pos, kSaveHeadSize, kSaveHeadMark);
    WriteBYTE(head, pos, kSaveHeadSize, reason);
    WriteDWORD(head, pos, kSaveHeadSize,
               CRC32(0, reinterpret_cast<const BYTE*>(body.data()), static_cast<int>(body.size())));
    WriteBYTE(head, pos, kSaveHeadSize, 0);
    return packet + body;
}

bool PlayerSave::ReadSentSave(BYTE destination, const char* data, int length, SentSave* out)
{
    if (length <= 0 || !data)
        return false;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data);
    // The link asks this of every packet it sends, and nearly every one is a
    // client's record: told by its destination and first byte, before a
    // remap record is made, which costs more than the rest of the check.
    if (!(destination == psdLeave && bytes[0] == kLogout) &&
        !(destination == psdOtherServer && (bytes[0] == kSaveToDataServer || bytes[0] == tagMGPlayerRemap::Type)))
        return false;
    const BYTE* body = nullptr;
    int bodyLength = 0;
    tagMGPlayerRemap remap;
    if (destination == psdLeave && bytes[0] == kLogout)
    {
        if (!ReadSavePacket(bytes + 1, length - 1, body, bodyLength))
            return false;
    }
    else if (destination == psdOtherServer && bytes[0] == kSaveToDataServer)
    {
        if (!ReadSavePacket(bytes, length, body, bodyLength))
            return false;
    }
    else if (destination == psdOtherServer && bytes[0] == tagMGPlayerRemap::Type)
    {
        if (!ReadRecordExactly(bytes, length, remap))
            return false;
        body = reinterpret_cast<const BYTE*>(remap.PackData.data());
        bodyLength = static_cast<int>(remap.PackData.size());
        if (bodyLength < tagDBPlayer::Length || CRC32(0, body, bodyLength) != remap.CRC)
            return false;
    }
    else
        return false;
    if (out)
        ReadSaveBody(body, bodyLength, *out);
    return true;
}

bool PlayerSave::ReadBackupEntry(const std::string& entry, SentSave& out)
{
    if (!HoldsPlayerRecord(entry))
        return false;
    ReadSaveBody(reinterpret_cast<const BYTE*>(entry.data()) + kSaveHeadSize,
                 static_cast<int>(entry.size()) - kSaveHeadSize, out);
    return true;
}

bool PlayerSave::ReadBackupEntryPlayer(const std::string& entry, DWORD& playerID)
{
    if (!HoldsPlayerRecord(entry))
        return false;
    playerID = BodyPlayerID(reinterpret_cast<const BYTE*>(entry.data()) + kSaveHeadSize,
                            static_cast<int>(entry.size()) - kSaveHeadSize);
    return true;
}

bool PlayerSave::IsCrashData(BYTE destination, const char* data, int length)
{
    // The crash data's head, then at least a backup record's fixed part.
    using Head = tagMDSaveMapServerCrashData;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data);
    return destination == psdOtherServer && data &&
           length >= Head::Length + tagMapServerAllPlayerSaveStream::FixedLength && bytes[0] == Head::Type &&
           bytes[1] == Head::SubType && bytes[2] == Head::CrashFlag;
}

bool PlayerSave::KeepsUnsent(BYTE destination, const char* data, int length)
{
    return ReadSentSave(destination, data, length, nullptr) || IsCrashData(destination, data, length) ||
           SaveRequests::ReadSentRequest(destination, data, length, nullptr);
}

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
