#include "ChangeMapPackets.h"

#include <string>

#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/Dungeon/FamilyVS.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Player/tagMGPlayerRemap.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/tagBMChangeMapAsk.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "foundation/RunTimeRand.h"

namespace
{
const BYTE* Bytes(const MMORPG::MMORPGPacket& packet)
{
    return reinterpret_cast<const BYTE*>(packet.GetData());
}

// The copy that the sender picked stands for "any copy" with this value.
constexpr int32_t kAnyCopy = 65535;

const IMapInfo* FindMapInfo(GameWorldManager* manager, int32_t mapID)
{
    IGameData* data = manager->GetGameDataPtr();
    return data ? data->GetMapTable()->Find(mapID) : nullptr;
}

// Dungeon types whose copy the sender picks.
bool SenderPicksCopy(int fbType)
{
    return fbType == fbtAllByCountry || fbType == fbtAll;
}

int32_t RandomCopy(int32_t count)
{
    return count > 0 ? RunTimeRand::Next() % count : -1;
}
} // namespace

void ChangeMapPackets::OnChangeMapAsk(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet)
{
    tagBMChangeMapAsk ask;
    // A refused ask has been logged by its reader; the scripts never see half of one.
    if (ask.ReadData(Bytes(packet), packet.GetLength()) == 0)
        return;
    GetLog()->Info("Change Map Ask PlayerID = %d, Country = %d", static_cast<int>(ask.PlayerID), ask.Country);
    // The map is not prepared while it waits for the GameServer to take the
    // crash data of the last run: a player let in now could send a save
    // ahead of his crash data. The ask is answered so, without the scripts.
    if (manager->GetCrashDataPending())
    {
        GetLog()->Warning("Change Map Ask PlayerID = %d: %s and is not prepared; refused", static_cast<int>(ask.PlayerID),
                          DataSaveControler::WhyNotPrepared(manager).c_str());
        manager->RouteServer_ChangeMapAnswer(static_cast<int32_t>(ask.PlayerID), cmeServerNotPrepared, "");
        return;
    }
    manager->AddBMChangeMapAsk(ask);
}

void ChangeMapPackets::OnPlayerRemap(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet)
{
    tagMGPlayerRemap remap;
    // A remap that does not read whole carries nothing that can be trusted:
    // its reader logged it, and no player is made from it.
    if (remap.ReadData(Bytes(packet), packet.GetLength()) == 0)
        return;
    const BYTE* body = reinterpret_cast<const BYTE*>(remap.PackData.data());
    const int bodyLen = static_cast<int>(remap.PackData.size());
    if (CRC32(0, body, bodyLen) != remap.CRC)
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket DestMapID (%d), playerID = %d, CRC ERROR!", remap.DestMapID,
                        static_cast<int>(remap.PlayerID));
        return;
    }
    if (remap.DestMapID != manager->GetMapID())
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket reMap.DestMapID (%d) != GetMapID(%d)) playerID = %d",
                        remap.DestMapID, manager->GetMapID(), static_cast<int>(remap.PlayerID));
        return;
    }
    // Not prepared yet (its change-of-map asks are refused): the player is
    // not let in ahead of the crash data of the last run.
    if (manager->GetCrashDataPending())
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket playerID = %d: %s and is not prepared; the remap is refused",
                        static_cast<int>(remap.PlayerID), DataSaveControler::WhyNotPrepared(manager).c_str());
        return;
    }
    // The copy the sender picks must be one of ours: a copy index from
    // outside is never handed on unchecked.
    const IMapInfo* hosted = FindMapInfo(manager, manager->GetRealMapID());
    const int32_t copyCount = manager->GetGameWorldCount();
    if (hosted && SenderPicksCopy(hosted->GetMapFBType()) && remap.DestCopyMapID != kAnyCopy &&
        remap.DestCopyMapID >= copyCount)
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket reMap.DestCopyMapID (%d) >= copy count (%d), playerID = %d, "
                        "refused",
                        remap.DestCopyMapID, copyCount, static_cast<int>(remap.PlayerID));
        return;
    }

    // Loaded without registration; a body that does not read is refused there
    // (logged, its session kicked) and the object given back.
    const BYTE* account = reinterpret_cast<const BYTE*>(remap.Account.data());
    Player* player = PlayerLogin::LoadArrival(packet.GetSessionID(), static_cast<int32_t>(remap.IndexInGameServer),
                                              body, bodyLen, account, static_cast<int>(remap.Account.size()));
    if (!player)
    {
        GetLog()->Error("CGameLogic::ProcessSpecialPacket AddPlayer SessionID = 0x%x failed!", packet.GetSessionID());
        return;
    }
    PlayerManager* players = manager->GetPlayerManager();
    GetLog()->Warning("玩家切换地图登录 index = %d, id = %d", player->GetIndex(), player->GetID());
    players->RegistPlayer(player);

    PlayerMapArrival& arrival = player->GetMapArrival();
    arrival.SetPlayerRemap(remap);
    arrival.SetFromCopyMapID(remap.FromCopyMapID);
    arrival.SetFromMapID(remap.FromMapID);
    arrival.SetFromDataMapID(static_cast<int32_t>(remap.FromDataMapID));
    arrival.SetFromPosX(remap.FromPosX);
    arrival.SetFromPosY(remap.FromPosY);
    player->GetLifeState().FromLineID = remap.FromLineID;
    arrival.SetMapTransferUserData(remap.UserData);
    GetLog()->Warning("%d 回报给Balanceserver  自己的MapServerIndex信息, reMap.DestCopyMapID = %d", player->GetID(),
                      remap.DestCopyMapID);

    if (!hosted)
    {
        GetLog()->Warning("curPlayer->GetMapID() Error = %d", manager->GetRealMapID());
        return;
    }
    const int fbType = hosted->GetMapFBType();
    int32_t property = 0;
    int32_t copyIndex = ChooseCopy(manager, *player, remap, fbType, property);
    if (copyIndex == -1 && fbType != fbtNull)
    {
        GameWorld* empty = manager->GetEmptyMap();
        if (!empty)
        {
            GetLog()->Info("Disconnect palyer id = %d, PlayerName = %s, No fb left, fb type = %d", player->GetID(),
                           player->GetName().c_str(), fbType);
            // The player's data arrived whole: the logout saves them.
            player->Kick(disMapCopyFull);
            player->DoDisconnect();
            return;
        }
        copyIndex = empty->GetGameWorldIndex();
        if (fbType == fbtTeam || fbType == fbtFamily || fbType == fbtCountry || fbType == fbtVsRoom ||
            fbType == fbtCrossVSRoom)
            empty->SetPropertyID(property);
        empty->SetOpenState(1);
        GetLog()->Warning("propertyID = %d, changeMapType = %d", property, fbType);
    }
    if (copyIndex != -1)
        player->SetCopyMapID(copyIndex);

    arrival.SetChangeMapNeedInit(1);
    players->RegistFBPlayer(player);
    player->GetPetMgr()->CreatePetList();

    if (!FindMapInfo(manager, static_cast<int32_t>(player->GetPlayerData().MapID)))
    {
        GetLog()->Warning("curPlayer->GetMapID() Error = %d", static_cast<int>(player->GetPlayerData().MapID));
        return;
    }
    player->GetChangeMap().SetDBDataMapID(remap.DestMapID);
    for (const tagMGCreateNPC& npc : remap.CreateNPCs)
        player->GetChangeMap().AddChangeMapTakeCreateNPC(npc.NPCID, npc.Count);
}

int32_t ChangeMapPackets::ChooseCopy(GameWorldManager* manager, Player& player, const tagMGPlayerRemap& remap,
                                     int fbType, int32_t& property)
{
    const int32_t count = manager->GetGameWorldCount();
    const tagDBPlayer& record = player.GetPlayerData();
    switch (fbType)
    {
    case fbtNull:
        return remap.DestCopyMapID < count ? remap.DestCopyMapID : RandomCopy(count);
    case fbtTeam:
    case fbtFamily:
    case fbtCountry:
    case fbtVsRoom:
    case fbtCrossVSRoom:
    {
        property = static_cast<int32_t>(fbType == fbtTeam     ? record.TeamID
                                        : fbType == fbtFamily ? record.FamilyID
                                        : fbType == fbtCountry ? record.Country
                                                               : record.VsRoomId);
        if (property == 0)
            return -1;
        GetLog()->Warning("if(propertyID != 0), propertyID = %d", property);
        for (int32_t i = 0; i < count; ++i)
        {
            GameWorld* world = manager->GetGameWorldByIndex(i);
            if (world && world->GetOpenState() != 0 && world->GetPropertyID() != 0 && world->GetPropertyID() == property)
            {
                GetLog()->Warning("%d 找到组队副本PropertyID = %d, emptyCopyMapIndex = %d", player.GetID(), property, i);
                return i;
            }
        }
        return -1;
    }
    case fbtFamilyWar:
    {
        const DWORD family = record.FamilyID;
        if (family == 0)
            return -1;
        for (int32_t i = 0; i < count; ++i)
        {
            GameWorld* world = manager->GetGameWorldByIndex(i);
            if (!world)
                continue;
            FamilyVS* vs = world->GetGameFB()->GetFamilyVS();
            if (vs->GetFamilyID() != 0 && (vs->GetFamilyID() == family || vs->GetVSFamilyID() == family))
                return i;
        }
        return -1;
    }
    case fbtCountryExam:
        return 0;
    case fbtAllByCountry:
    case fbtAll:
        // Checked against the copies before the player was made.
        return remap.DestCopyMapID == kAnyCopy ? RandomCopy(count) : remap.DestCopyMapID;
    default:
        return -1;
    }
}
