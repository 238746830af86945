#include "PlayerLoginPacket.h"

#include <string>

#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerConnection.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ByteCursor.h"
#include "foundation/CommonHelpers.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/RecordDump.h"
#include "tagDBPlayer.h"
#include "tagMGPlayerChangeMapLogin.h"
#include "tagMGPlayerLoginOK.h"
#include "tagMapServerPlayerLogin.h"
#include "tagObjPropertyRefresh.h"

namespace
{
// The login buffer's head: the CRC-32 of the rest, then the damage flag.
constexpr int kLoginHead = 5;
// The client is told that a cross-server dungeon is not open by this
// property of its own player set to 0.
static_assert(CDBPlayerRefresh_ExAttr5 == 106, "the client knows the property by its code");

void Kick(const MMORPG::MMORPGPacket& packet, int32_t index, BYTE reason)
{
    PlayerLogin::KickSession(packet.GetSessionID(), index, reason);
}

// The saved player behind the login buffer's head.
const BYTE* PlayerData(const tagMapServerPlayerLogin& login)
{
    return reinterpret_cast<const BYTE*>(login.Buff.data()) + kLoginHead;
}

int PlayerDataLength(const tagMapServerPlayerLogin& login)
{
    return static_cast<int>(login.Buff.size()) - kLoginHead;
}

const BYTE* AsBytes(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}

// Whether the login buffer came whole: not marked damaged by its sender, and
// the CRC-32 in its head that of the rest.
bool IsIntact(const std::string& buff)
{
    const int size = static_cast<int>(buff.size());
    if (size < kLoginHead)
        return false;
    int pos = 0;
    const DWORD crc = ReadDWORD(AsBytes(buff), pos, size);
    const BYTE damaged = ReadBYTE(AsBytes(buff), pos, size);
    return damaged == 0 && crc == CRC32(0, buff.data() + kLoginHead, size - kLoginHead);
}
} // namespace

bool PlayerLoginPacket::ReadLoginData(tagMapServerPlayerLogin& login, const BYTE* data, int length)
{
    login.Clear();
    int pos = 0;
    try
    {
        if (!data || length <= 0)
            throw CursorOverrun(0, tagMapServerPlayerLogin::FixedLength, length);
        login.Read(data, pos, length);
    }
    catch (const CursorOverrun&)
    {
        GetLog()->Error("Error in tagMapServerPlayerLogin : %s ",
                        RecordHexStr(tagMapServerPlayerLogin::Layout(), data, length > 0 ? length : 0).c_str());
        login.Clear();
        return false;
    }
    if (pos != length)
        GetLog()->Error("Error in tagMapServerPlayerLogin : %s ",
                        RecordHexStr(tagMapServerPlayerLogin::Layout(), data, length).c_str());
    return true;
}

void PlayerLoginPacket::OnLogin(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet)
{
    if (!manager)
    {
        GetLog()->Error("PlayerLoginPacket::OnLogin no map, index = %d", packet.GetPlayerIndex());
        return;
    }
    tagMapServerPlayerLogin login;
    if (!ReadLoginData(login, reinterpret_cast<const BYTE*>(packet.GetData()), packet.GetLength()))
        return;
    // Every reply carries the low 16 bits of the GameServer's index: the
    // player keeps no more than the replies can say.
    const int32_t index = static_cast<WORD>(login.Index);

    if (!IsIntact(login.Buff))
    {
        OnPlayerInitCRCError(packet, index, AsBytes(login.Buff), static_cast<int>(login.Buff.size()));
        return;
    }
    // The player takes the session the login names, and its packets come
    // and its answers go under the packet's: a login naming another session
    // would leave the player deaf to its own, or speaking for someone else's.
    if (login.SessionID != packet.GetSessionID())
    {
        GetLog()->Error("PlayerLoginPacket::OnLogin index = %d: the login names session %u, its packet came on "
                        "session %u, refused",
                        index, static_cast<unsigned>(login.SessionID), static_cast<unsigned>(packet.GetSessionID()));
        Kick(packet, index, disCRCCheckError);
        return;
    }
    // Let in now, the player could send the GameServer a save ahead of his
    // crash data of the last run, which would then overwrite it.
    if (manager->GetCrashDataPending())
    {
        GetLog()->Warning("PlayerLoginPacket::OnLogin index = %d, id = %d: %s and is not prepared; the login is "
                          "refused",
                          index, static_cast<int>(packet.GetSessionID()),
                          DataSaveControler::WhyNotPrepared(manager).c_str());
        Kick(packet, index, disServerNotPrepared);
        return;
    }
    if (!manager->GetInitOK())
    {
        GetLog()->Warning("玩家登录, 但是服务器没有初始化好 index = %d, id = %d", index,
                          static_cast<int>(packet.GetSessionID()));
        Kick(packet, index, disPlayerFull);
        return;
    }

    int32_t copyIndex = -1;
    IGameData* gameData = manager->GetGameDataPtr();
    const IMapInfo* map = gameData ? gameData->GetMapTable()->Find(manager->GetRealMapID()) : nullptr;
    if (!map)
    {
        GetLog()->Warning("CGameLogic::ProcessSpecialPacket curPlayer %d Login , curPlayer->GetMapID() Error = %d",
                          static_cast<int>(login.SessionID), manager->GetRealMapID());
        return;
    }
    if (map->GetMapFBType() != fbtNull &&
        !PlaceInDungeon(manager, map->GetMapFBType(), packet, login, index, copyIndex))
        return;

    // Login reads the head once more on its own; it passed above.
    Player* player =
        PlayerLogin::Login(login.SessionID, index, AsBytes(login.Buff), static_cast<int>(login.Buff.size()),
                           AsBytes(login.AccountData), static_cast<int>(login.AccountData.size()), copyIndex);
    if (!player)
        return;
    GetLog()->Warning("玩家登录 index = %d, id = %d, accID = %s", index, player->GetID(), player->GetAccID().c_str());
    player->GetScriptAccess().SetIP(login.IP);

    tagMGPlayerLoginOK answer;
    answer.PlayerIndex = static_cast<DWORD>(player->GetIndex());
    answer.DBMapID = player->GetPlayerData().RealMapID;
    answer.MapID = static_cast<DWORD>(player->GetMapID());
    const std::string bytes = answer.GetBuffer();
    player->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdLoginAnswer);
}

bool PlayerLoginPacket::PlaceInDungeon(GameWorldManager* manager, int fbType, const MMORPG::MMORPGPacket& packet,
                                       const tagMapServerPlayerLogin& login, int32_t index, int32_t& copyIndex)
{
    // The data record decides the copy before anything reads the rest: it
    // must be there whole.
    tagDBPlayer record;
    if (PlayerDataLength(login) < tagDBPlayer::Length ||
        record.ReadData(PlayerData(login), 0, PlayerDataLength(login)) != tagDBPlayer::Length)
    {
        // Their CRC matched: damaged before the sender took them, and kept
        // as a login that fails its CRC check is.
        const std::string name =
            PlayerLogin::DumpLoginBuffer(AsBytes(login.Buff), static_cast<int>(login.Buff.size()));
        GetLog()->Error("PlayerLoginPacket::OnLogin SessionID = %u, index = %d: login data of %d bytes hold no player "
                        "record, refused; damaged data; the login buffer is dumped to file:%s",
                        static_cast<unsigned>(login.SessionID), index, PlayerDataLength(login), name.c_str());
        Kick(packet, index, disCRCCheckError);
        return false;
    }
    // A copy index beyond the copies (or above 2^31) finds no copy.
    GameWorld* copy = manager->GetGameWorldByIndex(static_cast<int32_t>(record.CopyMapID));
    GetLog()->Warning("这个玩家是在副本中上线的, 需要检查当前副本是否有这个玩家以及副本状态");
    if (copy && copy->GetGameFB()->HaveFBPlayer(record.PlayerID) && copy->GetOpenState() == 1)
        return true;

    const DWORD playerID = record.PlayerID;
    if (fbType == fbtCrossVSRoom)
    {
        const int32_t room = static_cast<int32_t>(record.VsRoomId);
        for (int32_t i = 0; i < manager->GetGameWorldCount(); ++i)
        {
            GameWorld* world = manager->GetGameWorldByIndex(i);
            if (world && world->GetOpenState() != 0 && world->GetPropertyID() != 0 && world->GetPropertyID() == room)
            {
                copyIndex = i;
                GetLog()->Info("%d 找到跨服竞技副本PropertyID = %d, emptyCopyMapIndex = %d",
                               static_cast<int>(playerID), room, i);
                return true;
            }
        }
        GameWorld* empty = manager->GetEmptyMap();
        if (!empty)
        {
            GetLog()->Info("when login Disconnect palyerid = %d, No fb left, fb type = fbtCrossVSRoom",
                           static_cast<int>(playerID));
            Kick(packet, index, disMapCopyFull);
            return false;
        }
        copyIndex = empty->GetGameWorldIndex();
        empty->SetPropertyID(room);
        empty->SetOpenState(1);
        GetLog()->Warning("crossserver setFb, propertyID = %d emptyCopyMapIndex = %d", room, copyIndex);
        return true;
    }
    if (fbType == fbtCrossAll)
    {
        if (copy && copy->GetOpenState() == 1)
            return true;
        GetLog()->Warning("玩家登录fbtCrossAll未开启 index = %d", index);
        tagObjPropertyRefresh refresh;
        refresh.ObjID = playerID;
        refresh.ObjType = gotPlayer;
        refresh.RefreshType = CDBPlayerRefresh_ExAttr5;
        refresh.Value = 0;
        std::string bytes;
        refresh.Write(bytes);
        PlayerConnection::SendToSession(packet.GetSessionID(), index, bytes.data(), static_cast<int>(bytes.size()),
                                        psdClient);
        Kick(packet, index, disServerNotPrepared);
        return false;
    }
    ReturnToFromMap(manager, packet, login, record, index);
    return false;
}

void PlayerLoginPacket::ReturnToFromMap(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet,
                                        const tagMapServerPlayerLogin& login, tagDBPlayer& record, int32_t index)
{
    GetLog()->Warning("副本已经没有了, 把这个玩家打回以前的位置 playerID = %d, fromMapID = %d",
                      static_cast<int>(record.PlayerID), static_cast<int>(record.FromMapID));
    record.RealMapID = record.FromMapID;
    record.CopyMapID = record.FromCopyMapID;
    record.PosX = record.FromPosX;
    record.PosY = record.FromPosY;
    if (record.RealMapID == 0)
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket curPlayerBuff.MapID == 0");
        return;
    }
    // Sent back to this very map, the player would come round again.
    if (static_cast<int32_t>(record.RealMapID) == manager->GetRealMapID())
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket curPlayerBuff.MapID = %d == GetGameWorldManager()->GetMapID() "
                        "= %d",
                        static_cast<int>(record.RealMapID), manager->GetRealMapID());
        return;
    }
    // The changed record, then the rest of the saved player as it came.
    std::string body = record.GetBuffer();
    body.append(login.Buff, kLoginHead + tagDBPlayer::Length, std::string::npos);
    tagMGPlayerChangeMapLogin out;
    out.MapID = record.RealMapID;
    const DWORD crc = CRC32(0, body.data(), static_cast<int>(body.size()));
    out.Buff.reserve(kLoginHead + body.size());
    out.Buff.resize(kLoginHead);
    int pos = 0;
    WriteDWORD(out.Buff.data(), pos, kLoginHead, crc);
    WriteBYTE(out.Buff.data(), pos, kLoginHead, 0);
    out.Buff += body;
    out.AccountData = login.AccountData;
    GetLog()->Info("tagMGPlayerChangeMapLogin:retPack.Buff len = %d", static_cast<int>(out.Buff.size()));
    std::string bytes;
    out.Write(bytes);
    PlayerConnection::SendToSession(packet.GetSessionID(), index, bytes.data(), static_cast<int>(bytes.size()),
                                    psdOtherServer);
}

void PlayerLoginPacket::OnPlayerInitCRCError(const MMORPG::MMORPGPacket& packet, int32_t index, const BYTE* buff,
                                             int buffLen)
{
    const std::string name = PlayerLogin::DumpLoginBuffer(buff, buffLen);
    GetLog()->Error("CGameLogic::OnPlayerInitCRCError SessionID = %0x Dump to file:%s", packet.GetSessionID(),
                    name.c_str());
    Kick(packet, index, disCRCCheckError);
}
