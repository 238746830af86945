/*
 * Takes a player from its current map to another in two steps. ResetWorldPosReq turns a wanted
 * map, place and line into a request to another server. Once the stored answer m_Answer allows the
 * change, DoResetWorldPosAndClear tells the client its destination, packs the whole player with
 * its truck, summons and pets into one packet and gives the player up through PlayerSave. The list
 * m_CreateNPCs travels in that same packet, so it has to be filled before the second step. A
 * refused change leaves the player on its map.
 */
#include "PlayerChangeMap.h"

#include <cstdlib>

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerMapArrival.h"
#include "RolePet.h"
#include "SummonNPC.h"
#include "Truck.h"
#include "tagMBChangeMapRequest.h"
#include "tagMGPlayerRemap.h"
#include "tagSetWorldPos.h"
#include "tagMGTeamEnterFB.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

namespace
{
// The GameServer's answer codes that the refusal notice reads.
constexpr int32_t kCmeNull = 0;

// A copy or line drawn uniformly below n (n > 0), as the run time draws it.
int32_t RandomBelow(int32_t n)
{
    // The remainder lies in 0 .. n-1, so with n = 3 the result is 0, 1 or 2 and can index a list
    // of n entries directly.
    return static_cast<int32_t>(std::rand() % n);
}
} // namespace

// Drops the answer and the NPC list, so that the next player of a pooled object does not travel
// with what the last one left here.
void PlayerChangeMap::Clear()
{
    m_Answer = tagBMCanChangeMap();
    m_CreateNPCs.clear();
}

// Takes a map ID but sends the client the data map ID of that map's record. Several maps can share
// one data map, so the two numbers need not be equal. An unknown map is logged and nothing is
// sent.
void PlayerChangeMap::Sync_SetWorldPos(int32_t mapID, int32_t x, int32_t y)
{
    const tagMapListRecord* map = GameData_GetMapFileLoader()->FindByID(mapID);
    if (!map)
    {
        GetLog()->ConfigError("Player::Sync_SetWorldPos() mapid = %d not found!", mapID);
        return;
    }
    tagSetWorldPos record;
    record.DataMapID = static_cast<DWORD>(map->GetDataMapID());
    record.PosX = static_cast<WORD>(x);
    record.PosY = static_cast<WORD>(y);
    std::string bytes;
    record.Write(bytes);
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

int32_t PlayerChangeMap::GetResetWorldPosAskTick() const
{
    return m_Player.GetScriptValues().ResetWorldPosAskTick;
}

// Only asks: the player's place does not change here. With keepCopy the line is not used to
// choose. Otherwise a line from 0 up is a line ID, -1 means the player's present line, -2 means a
// random copy of exactly the map asked for, and other negative values are logged and refused.
void PlayerChangeMap::ResetWorldPosReq(int32_t mapID, int32_t x, int32_t y, BYTE changeType, int32_t line,
                                       const std::string& msg, bool keepCopy)
{
    const int32_t index = m_Player.GetIndex();
    const int32_t id = m_Player.GetID();
    // Stamped before the checks, so a request that is refused below also renews the ask tick.
    m_Player.GetScriptValues().ResetWorldPosAskTick = static_cast<int32_t>(curGameWorldManager()->GetTick());
    LogObjectWarning(static_cast<uintptr_t>(index), id, "%d : Player::ResetWorldPos(%d, %d, %d, %d)", id, mapID, x, y,
                     line);
    if (line == -1)
        line = m_Player.GetClientLineID();

    IMapFileLoader* maps = GameData_GetMapFileLoader();
    const tagMapListRecord* map = maps->FindByID(mapID);
    if (!map)
    {
        // The player stays where it is, so it must be allowed to move again.
        m_Player.GetActionControl().SetCanMove(1);
        LogObjectWarning(static_cast<uintptr_t>(index), id, "mapID %d not found in MapID.txt", mapID);
        return;
    }
    // A data map that no map of the list serves has no line either.
    const std::vector<tagMapLine> lines = maps->GetDataMapLines(map->GetDataMapID());
    if (lines.empty())
    {
        GetLog()->ConfigError("Player::ResetWorldPosReq DataMapID = %d not found!", map->GetDataMapID());
        return;
    }

    int32_t lineMapID = -1;
    int32_t copyMapID = -1;
    // The line map stays -1 here, and only the copy index is settled. A player in copy 5 keeps 5
    // on a map with 8 copies; on a map with 4 copies, 5 is out of range and one of 0 .. 3 is
    // drawn.
    if (keepCopy)
    {
        copyMapID = m_Player.GetCopyMapID();
        if (copyMapID < 0 || copyMapID >= map->GetCopyCount())
            copyMapID = RandomBelow(map->GetCopyCount());
    }
    else if (line >= 0)
    {
        // The line is a line ID: the line -1 stands for is the player's own.
        const tagMapLine* chosen = nullptr;
        for (const tagMapLine& candidate : lines)
            if (candidate.LineID == line)
            {
                chosen = &candidate;
                break;
            }
        // An unknown line does not stop the request. It is logged, and one of the data map's lines
        // is drawn instead; the list is known not to be empty at this point.
        if (!chosen)
        {
            chosen = &lines[static_cast<size_t>(RandomBelow(static_cast<int32_t>(lines.size())))];
            GetLog()->Error("Player::ResetWorldPosReq fbID = %d not found!", line);
        }
        // The line may belong to another map with the same data map, so the request carries this
        // map beside the one asked for.
        lineMapID = chosen->Map->GetMapID();
        copyMapID = chosen->CopyMapID;
    }
    else if (line == -2)
    {
        lineMapID = map->GetMapID();
        copyMapID = RandomBelow(map->GetCopyCount());
    }
    else
    {
        LogObjectError(static_cast<uintptr_t>(index), id, "%d : Player::ResetWorldPos(%d, %d, %d, %d) toFbID:%d", id,
                       mapID, x, y, line, -1);
        return;
    }

    const tagDBPlayer& data = m_Player.GetPlayerData();
    tagMBChangeMapRequest request;
    request.MapID = static_cast<DWORD>(mapID);
    request.LineMapID = lineMapID;
    request.PosX = static_cast<DWORD>(x);
    request.PosY = static_cast<DWORD>(y);
    request.ChangeMapType = changeType;
    request.CopyMapID = static_cast<BYTE>(copyMapID);
    request.TeamID = static_cast<DWORD>(m_Player.GetStateAccess().GetTeamID());
    request.TeamLV = static_cast<BYTE>(m_Player.GetStateAccess().GetTeamLV());
    request.FamilyID = data.FamilyID;
    request.Country = static_cast<BYTE>(data.Country);
    request.Msg = msg;
    std::string bytes;
    request.Write(bytes);
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}

// Hands the decision to go on to the player's message script, with the present tick.
void PlayerChangeMap::PlayerCanResetWorldPos()
{
    LogObjectWarning(static_cast<uintptr_t>(m_Player.GetIndex()), m_Player.GetID(), "%d PlayerCanResetWorldPos()",
                     m_Player.GetID());
    GetClientScriptLoader()->RunPlayerMessageScript(m_Player.GetIndex(), "PlayerCanResetWorldPos",
                                                    static_cast<int32_t>(curGameWorldManager()->GetTick()));
}

// Returns false when the player stays and true once it has been sent off. The packet is built
// completely before the player is given up, because every section is read from the live object.
bool PlayerChangeMap::DoResetWorldPosAndClear()
{
    // A copy of its own, so the steps below do not depend on m_Answer, which Clear resets.
    const tagBMCanChangeMap answer = m_Answer;
    Player& player = m_Player;
    const int32_t index = player.GetIndex();
    const int32_t id = player.GetID();

    // The player can only be packed with the record of the map it is on:
    // without it, it stays here, and its client is not sent off to a place it
    // never reaches.
    IGameData* gameData = curGameWorldManager()->GetGameDataPtr();
    const IMapInfo* here = gameData ? gameData->GetMapTable()->Find(player.GetMapID()) : nullptr;
    if (!here)
    {
        LogObjectWarning(static_cast<uintptr_t>(index), id, "curPlayer %d curPlayer->GetMapID() Error = %d", id,
                         player.GetMapID());
        player.GetMapArrival().Notify_TargetMapServerCanotEnter(static_cast<int32_t>(answer.MapID), kCmeNull, "");
        // Staying, it may move again, as after any refused change of map.
        player.GetActionControl().SetCanMove(1);
        return false;
    }

    Sync_SetWorldPos(static_cast<int32_t>(answer.MapID), static_cast<int32_t>(answer.PosX),
                     static_cast<int32_t>(answer.PosY));

    tagMGPlayerRemap remap;
    remap.PlayerID = static_cast<DWORD>(id);
    remap.SessionID = player.GetSessionID();
    remap.IndexInGameServer = static_cast<DWORD>(player.GetIndexInGameServer());
    remap.DestMapID = static_cast<WORD>(answer.MapID);
    remap.DestPosX = static_cast<WORD>(answer.PosX);
    remap.DestPosY = static_cast<WORD>(answer.PosY);
    remap.DestCopyMapID = answer.CopyMapID;

    // In a dungeon the player is sent back to where it entered it from.
    PlayerMapArrival& arrival = player.GetMapArrival();
    // On an ordinary map the way back is the player's present place. In a dungeon the place
    // recorded at arrival is passed on, so going from one dungeon straight into another does not
    // make the first one the way back.
    if (here->GetMapFBType() == 0)
    {
        remap.FromMapID = static_cast<WORD>(player.GetPlayerData().RealMapID);
        remap.FromDataMapID = static_cast<DWORD>(player.GetMapID());
        remap.FromCopyMapID = static_cast<WORD>(player.GetCopyMapID());
        remap.FromPosX = static_cast<WORD>(player.GetPosX());
        remap.FromPosY = static_cast<WORD>(player.GetPosY());
    }
    else
    {
        remap.FromMapID = static_cast<WORD>(arrival.GetFromMapID());
        remap.FromDataMapID = static_cast<DWORD>(arrival.GetFromDataMapID());
        remap.FromCopyMapID = static_cast<WORD>(arrival.GetFromCopyMapID());
        remap.FromPosX = static_cast<WORD>(arrival.GetFromPosX());
        remap.FromPosY = static_cast<WORD>(arrival.GetFromPosY());
    }
    remap.FromLineID = static_cast<WORD>(player.GetClientLineID());
    // Packed before the truck disappears and the pets are set dead below, so the save body shows
    // the player as it was before those steps.
    remap.PackData = player.GetPackData();
    remap.Account = player.GetAccountData().GetBuffer();

    if (answer.TakeTruck != 0)
        if (Truck* truck = player.GetStateAccess().GetTruck())
        {
            // The record has to be built while the truck still stands on the map; only then is it
            // taken away.
            remap.Trucks.push_back(truck->BuildChangeMapRecord());
            truck->Disappear();
        }
    for (int i = 0; i < player.GetSummonCount(); ++i)
        if (auto* summon = dynamic_cast<SummonNPC*>(player.GetSummonNPCAt(i)))
            remap.Summons.push_back(summon->BuildChangeMapRecord());

    // A player that changes map again before its client loaded this one keeps
    // what it arrived with.
    if (player.GetMapLoadOK())
    {
        remap.LastVehicle = static_cast<BYTE>(player.GetStateAccess().GetPlayerVehicle());
        remap.LastRidehorseState = static_cast<BYTE>(player.GetActionState().PlayerRidehorseState);
    }
    else
    {
        remap.LastVehicle = arrival.GetLastMapPlayerVehicle();
        remap.LastRidehorseState = arrival.GetLastMapPlayerRidehorseState();
    }
    remap.CreateNPCs = m_CreateNPCs;
    // Covers the save body alone, not the truck, summon or pet records. PackData must not change
    // after this.
    remap.CRC = CRC32(0, reinterpret_cast<const BYTE*>(remap.PackData.data()), static_cast<int>(remap.PackData.size()));
    remap.ChangeLine = static_cast<BYTE>(player.GetScriptValues().PlayerChangeLine);
    // The mark counts for one change of map: it is copied into the packet, then reset.
    player.GetScriptValues().PlayerChangeLine = 0;

    RolePetMgr* pets = player.GetPetMgr();
    for (int i = 0; i < pets->PetList_Cnt(); ++i)
    {
        RolePet* pet = pets->PetList_At(i);
        // Pets that are not summoned need no record of their own and are left untouched.
        if (!pet || !pet->GetIsSummon())
            continue;
        remap.Pets.push_back(pet->BuildChangeMapRecord());
        // Takes the summoned pet off this map. It follows the record, which must describe the
        // living pet.
        pet->SetDead(0, 0, 0);
    }
    remap.UserData = player.GetLifeState().MapTransferUserData;

    std::string bytes;
    remap.Write(bytes);
    // Has to be the last step, since the player is given up here and must not be read afterwards.
    PlayerSave::SendAndRemove(player, bytes, psdOtherServer);
    return true;
}

// An index outside the list answers 0 instead of reading past its end.
DWORD PlayerChangeMap::GetChangeMapTakeNPCIDByIndex(int index) const
{
    if (index < 0 || index >= GetChangeMapTakeNPCCount())
        return 0;
    return m_CreateNPCs[static_cast<size_t>(index)].NPCID;
}

WORD PlayerChangeMap::GetChangeMapTakeNPCCountByIndex(int index) const
{
    if (index < 0 || index >= GetChangeMapTakeNPCCount())
        return 0;
    return m_CreateNPCs[static_cast<size_t>(index)].Count;
}

// Changes the data record only; the player is not moved by it.
void PlayerChangeMap::SetDBDataMapID(int32_t dataMapID)
{
    m_Player.GetPlayerData().MapID = static_cast<DWORD>(dataMapID);
}

// Goes to the GameServer destination, unlike the change-of-map packets above, which use
// psdOtherServer.
void PlayerChangeMap::GameServer_TeamEnterFB(BYTE value)
{
    tagMGTeamEnterFB record;
    record.Value = value;
    std::string bytes;
    record.Write(bytes);
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdGameServer);
}
