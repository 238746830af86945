#include "ServerQueueDispatch.h"

#include "CGameLogic.h"
#include "ChangeMapPackets.h"
#include "PlayerLoginPacket.h"
#include "SysDataLoader.h"
#include "tagBMSendLineNo.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/RecordDump.h"
#include "foundation/SysClock.h"

namespace
{
using Branch = ServerQueueDispatch::Branch;

// The kinds that choose a branch before the first data byte is looked at.
enum PackKind : BYTE
{
    pkLogin = 4,
    pkGameServer = 6,
    pkIgnored = 7,
};

struct KindRow
{
    BYTE Kind;
    Branch To;
};
constexpr KindRow kKindRows[] = {
    {pkLogin, Branch::Login},
    {pkGameServer, Branch::GameServerPack},
    {pkIgnored, Branch::Ignored},
};

// Then the first data byte, in this order.
struct TypeRow
{
    BYTE Type;
    Branch To;
};
constexpr TypeRow kTypeRows[] = {
    {7, Branch::ChangeMapAsk},   {15, Branch::ServerVersion},  {1, Branch::Registered},
    {81, Branch::DBSaveResult},  {96, Branch::SysGameData},    {97, Branch::PySysGameData},
    {19, Branch::ReloadGameData}, {8, Branch::PlayerRemap},
};

const BYTE* Bytes(const MMORPG::MMORPGPacket& packet)
{
    return reinterpret_cast<const BYTE*>(packet.GetData());
}

// Makes a map current while it takes a packet that another map's pass read,
// and the reader current again afterwards.
class CurrentMap
{
public:
    explicit CurrentMap(GameWorldManager* map) : m_Was(GetGameWorldUniverse()->GetCurGameWorldManager())
    {
        GetGameWorldUniverse()->SetCurGameWorldManager(map);
    }
    ~CurrentMap() { GetGameWorldUniverse()->SetCurGameWorldManager(m_Was); }
    CurrentMap(const CurrentMap&) = delete;
    CurrentMap& operator=(const CurrentMap&) = delete;

private:
    GameWorldManager* m_Was;
};

// The logic object of the map whose registration an acknowledgement answers:
// with "ALL" the maps of the process read one server queue, so the map that
// reads it need not be the map it answers. An acknowledgement that answers
// no registration sent goes to the map that reads it.
CGameLogic& AnsweredLogic(CGameLogic& reader)
{
    MapServerLoginControler* answered = MapServerLoginControler::TakeAnswered();
    GameWorldManager* map = answered ? answered->GetRegisteredMap() : nullptr;
    CGameLogic* logic = map ? dynamic_cast<CGameLogic*>(map->GetGameLogic()) : nullptr;
    return logic ? *logic : reader;
}

// The source position that the empty-slot warning names.
constexpr const char* kEmptySlotPosition = "GameLogic\\GameLogic : 896";
} // namespace

ServerQueueDispatch::Branch ServerQueueDispatch::Classify(const MMORPG::MMORPGPacket& packet)
{
    for (const KindRow& row : kKindRows)
        if (packet.GetPackType() == row.Kind)
            return row.To;
    if (packet.GetLength() < 1)
        return Branch::PassToPlayer;
    const BYTE type = Bytes(packet)[0];
    for (const TypeRow& row : kTypeRows)
        if (type == row.Type)
            return row.To;
    return Branch::PassToPlayer;
}

void ServerQueueDispatch::Dispatch(CGameLogic& logic, const MMORPG::MMORPGPacket& packet)
{
    GameWorldManager* manager = logic.GetGameWorldManager();
    SysDataLoader* data = logic.GetSysDataLoader();
    const BYTE* bytes = Bytes(packet);
    const int length = packet.GetLength();
    switch (Classify(packet))
    {
    case Branch::Login:
        PlayerLoginPacket::OnLogin(manager, packet);
        return;
    case Branch::GameServerPack:
        OnGameServerPack(logic, packet);
        return;
    case Branch::Ignored:
        return;
    case Branch::ChangeMapAsk:
        ChangeMapPackets::OnChangeMapAsk(manager, packet);
        return;
    case Branch::ServerVersion:
        data->OnServerVersion(bytes, length);
        return;
    case Branch::Registered:
        OnRegistered(logic, packet);
        return;
    case Branch::DBSaveResult:
        GetLog()->Error("DbSaveServer is not oepn, dgUpdateMapServerCrashData should to send to RouterServer！");
        return;
    case Branch::SysGameData:
        data->OnSysGameData(bytes, length);
        return;
    case Branch::PySysGameData:
        data->OnPySysGameData(bytes, length);
        return;
    case Branch::ReloadGameData:
        data->OnReloadGameData(bytes, length);
        return;
    case Branch::PlayerRemap:
        ChangeMapPackets::OnPlayerRemap(manager, packet);
        return;
    case Branch::PassToPlayer:
        OnPassToPlayer(logic, packet);
        return;
    }
}

void ServerQueueDispatch::OnGameServerPack(CGameLogic& logic, const MMORPG::MMORPGPacket& packet)
{
    const WORD index = packet.GetPlayerIndex();
    if (packet.GetSessionID() != 0)
    {
        Player* player = logic.GetGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(index);
        if (player)
        {
            if (player->GetSessionID() != packet.GetSessionID())
            {
                GetLog()->Warning("GameServer封包验证错误, 吃包%d(CurPlayerID) != %d(SessionID)",
                                  static_cast<int>(player->GetSessionID()), static_cast<int>(packet.GetSessionID()));
                return;
            }
            if (player->IsEmpty())
            {
                GetLog()->Warning("%s, 玩家为空index = %d", kEmptySlotPosition, static_cast<int>(index));
                return;
            }
            if (player->GetIsLoginOff())
                return;
        }
        else if (index != 0)
            return;
    }
    const BYTE* bytes = Bytes(packet);
    const int length = packet.GetLength();
    ServerToServerPacketParse& parse = logic.GetGameControlerManager()->GetServerToServerPacketParse();
    // A packet the dispatcher cannot place (shorter than its head, or of a
    // group or type it does not know) would otherwise vanish without a trace.
    if (!parse.OnRecvPacket(index, SysClock::GetTick(), bytes, length))
        GetLog()->Error("CGameLogic::ProcessSpecialPacket GameServer packet refused, index = %d, data = %s",
                        static_cast<int>(index), RecordHexStr(static_cast<const tagRecordLayout*>(nullptr), bytes, length).c_str());
}

void ServerQueueDispatch::OnRegistered(CGameLogic& reader, const MMORPG::MMORPGPacket& packet)
{
    CGameLogic& logic = AnsweredLogic(reader);
    CurrentMap current(logic.GetGameWorldManager());
    GetLog()->Info("Map Register OK!");
    if (MapServerLoginControler* controler = logic.GetGameControlerManager()->GetMapServerLoginControler())
        controler->OnRegistered();
    GetLog()->Warning("地图注册成功");
    // A longer packet is logged by the reader and read all the same; a
    // shorter one cannot hold the line number and leaves it as it was.
    tagBMSendLineNo rec;
    const int length = packet.GetLength();
    if (!rec.ReadData(Bytes(packet), length, length))
        return;
    logic.SetLineID(static_cast<int32_t>(rec.LineNo));
    GetLog()->Info("Map Register LineNO:%d", static_cast<int>(rec.LineNo));
}

void ServerQueueDispatch::OnPassToPlayer(CGameLogic& logic, const MMORPG::MMORPGPacket& packet)
{
    Player* player = logic.GetGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(packet.GetPlayerIndex());
    // An empty slot holds no player, whatever session it kept: handed on, the
    // packet would only come back here on the next pass.
    if (!player || player->IsEmpty() || player->GetSessionID() != packet.GetSessionID())
        return;
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    if (proxy)
        proxy->PassToPlayer(packet);
}
