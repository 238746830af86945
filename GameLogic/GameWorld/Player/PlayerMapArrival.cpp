/*
 * Rebuilds on this map what a player brought along from another one, and answers the cases where a
 * change of map fails. The remap record held in m_Remap feeds two separate steps: ChangeMapInit
 * takes the destination from it, and InitChangeMapPlayerSummonInfo takes the truck, summons and
 * pets, with RestoreBuffs serving the last two. The origin fields live in the player's data
 * record, where a 0 means not yet known and is filled on the first read. Refusals become a message
 * key with parameters for the client, and the small packets are written into a byte string and
 * pushed to their destination.
 */
#include "PlayerMapArrival.h"

#include "CBuff.h"
#include "CBuffStateManager.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCAngry.h"
#include "NPCManager.h"
#include "Player.h"
#include "PlayerChangeMap.h"
#include "RolePet.h"
#include "SummonNPC.h"
#include "Truck.h"
#include "tagMGPlayerLoadMapState.h"
#include "tagMGPlayerLogoutNoSaveOK.h"
#include "tagTruckPosInfo.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
// A summon made again keeps a hate list of this many entries.
constexpr int kSummonAngryCount = 6;
} // namespace

// ---------------------------------------------------------------------------
// The truck, summons and pets carried over

void PlayerMapArrival::InitChangeMapPlayerSummonInfo()
{
    Player& player = m_Player;
    // Sent ahead of the check for a map copy, so the client gets its line even when nothing can be
    // made again below.
    player.SendPropertyRefresh(CDBPlayerRefresh_FBID, player.GetClientLineID(), 0, false, true);
    GameWorld* world = player.GetGameWorld();
    if (!world)
    {
        LogObjectError(static_cast<uintptr_t>(player.GetIndex()), player.GetID(),
                       "Player::InitChangeMapPlayerSummonInfo player is in no map copy");
        return;
    }
    NPCManager* npcs = world->GetNPCManager();
    // One tick is read for the whole pass, so the summons and all restored buffs start from the
    // same moment. The record itself is not used up here: a second call would walk the same lists
    // and make the truck and summons again.
    const DWORD now = curGameWorldManager()->GetTick();
    const int x = player.GetPosX();
    const int y = player.GetPosY();
    const int country = static_cast<int>(player.GetPlayerData().Country);

    // Only the first truck: a player has one escort.
    if (!m_Remap.Trucks.empty())
    {
        const tagMGTruckChangeMap& carried = m_Remap.Trucks.front();
        if (Truck* truck = npcs->AddPlayerTruck(player.GetID()))
        {
            truck->SetNPCTypeID(static_cast<int>(carried.NPCID));
            truck->SetOwnerID(player.GetID());
            truck->SetOwner(&player);
            truck->SetCountry(country);
            truck->SetMoney(static_cast<int>(carried.Money));
            truck->SetMoneyType(static_cast<int>(carried.MoneyType));
            truck->SetName(player.GetName());
            truck->Reborn(x, y, true);
            // HP and mode go in after Reborn, so the carried values are the last ones written,
            // whatever Reborn sets itself. The summons below keep the same order.
            truck->SetHP(static_cast<int>(carried.HP), static_cast<int>(carried.HPEx), false);
            truck->SetMode(static_cast<int>(carried.Mode));
            // The link back from the player to its truck; Sync_TruckPosInfo reads the truck
            // through this same access and sends nothing while it is unset.
            player.GetStateAccess().SetTruck(truck);
        }
    }

    for (const tagMGSummonChangeMap& carried : m_Remap.Summons)
    {
        // Made as the scripts make a summon: owned, listed, at the player's
        // sight level.
        SummonNPC* summon = player.GetCombat().SummonNewNPC();
        if (!summon)
            continue;
        summon->SetNPCTypeID(static_cast<int>(carried.NPCID));
        summon->SetLV(static_cast<WORD>(carried.LV));
        summon->SetAIType(static_cast<BYTE>(carried.AIType));
        summon->SetCountry(country);
        summon->GetNPCAngry()->Init(kSummonAngryCount);
        summon->SetOwner(&player);
        summon->Reborn(x, y, true);
        // The life of the summon is counted afresh from this server's tick, with only the carried
        // left time as its length. The two calls belong together: a left time without a new birth
        // tick would be measured from the wrong start.
        summon->SetBornTime(static_cast<int>(now));
        summon->SetLastTime(static_cast<int>(carried.LeftTime));
        summon->SetHP(static_cast<int>(carried.HP), static_cast<int>(carried.HPEx), false);
        // Buffs come last, when the creature has its type, level, owner and HP.
        RestoreBuffs(*summon, carried.Buffs, now);
    }

    RolePetMgr* pets = player.GetPetMgr();
    for (const tagMGSummonPetChangeMap& carried : m_Remap.Pets)
    {
        // Unlike the truck and the summons, a pet is not created here: it has to be in the
        // player's pet list already, and the record only supplies its current values. The pet list
        // must therefore be filled before this method runs.
        RolePet* pet = pets->PetList_Find(static_cast<int>(carried.PetID));
        if (!pet)
        {
            GetLog()->Error("Player::InitChangeMapPlayerSummonInfo pet id = %d not found!",
                            static_cast<int>(carried.PetID));
            continue;
        }
        pet->SetMaxHP(static_cast<int>(carried.MaxHP), static_cast<int>(carried.MaxHPEx));
        pet->SetMinAtk(static_cast<int>(carried.MinAtk));
        pet->SetMaxAtk(static_cast<int>(carried.MinAtk));
        pet->SetDef(static_cast<int>(carried.Def));
        pet->SetMAtkMin(static_cast<int>(carried.MAtkMin));
        pet->SetMAtkMax(static_cast<int>(carried.MAtkMin));
        pet->SetMDef(static_cast<int>(carried.MDef));
        pet->SetLeftPoints(static_cast<int>(carried.LeftPoints), true);
        pet->SetGrade(static_cast<int>(carried.Grade), true);
        pet->SetTraining(carried.IsTraining != 0);
        pet->SetQualityLV(static_cast<int>(carried.QualityLV), true);
        // The pet is called out at the player's place only once its carried values are set, and
        // its buffs follow.
        pet->Summon(x, y);
        RestoreBuffs(*pet, carried.Buffs, now);
    }
}

void PlayerMapArrival::RestoreBuffs(Actor& creature, const std::vector<tagMGSummonBuff>& buffs, DWORD now)
{
    for (const tagMGSummonBuff& carried : buffs)
    {
        // Each carried buff names its own kind, so one creature's buffs may be spread over several
        // managers. The lookup is done per buff, and a kind without a manager costs only that
        // buff.
        CBuffStateManager* list = creature.GetBuffManagerByType(carried.BuffType);
        if (!list)
        {
            GetLog()->Error("Player::InitChangeMapPlayerSummonInfo buf type = %d not found!", carried.BuffType);
            continue;
        }
        // The buff is added from its skill first and then overwritten with the carried value,
        // owner and remaining time, so these win over what the skill gave it. A null result means
        // no buff to fill, and the loop goes on with the next one.
        CBuff* buff = list->AddBuff(carried.SkillID, now, true, true);
        if (!buff)
            continue;
        buff->SetValue(static_cast<int>(carried.Value));
        buff->SetOwnerID(static_cast<int>(carried.OwnerID));
        buff->SetOwnerType(carried.OwnerType);
        buff->SetRemainTime(static_cast<int>(carried.RemainTime));
        // The remaining time is a length, not a moment, so it needs a start on this server's
        // clock. With the tick of this pass as the start, the buff runs for exactly what was
        // carried.
        buff->SetCalcStartTick(now);
    }
}

// ---------------------------------------------------------------------------
// Where the player came from

int32_t PlayerMapArrival::GetFromMapID()
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    // The fallback is written back, so the first read fixes the origin: if RealMapID changes
    // later, this still answers the stored value. The four getters below work the same way, each
    // with its own field.
    if (data.FromMapID == 0)
        data.FromMapID = data.RealMapID;
    return static_cast<int32_t>(data.FromMapID);
}

int32_t PlayerMapArrival::GetFromCopyMapID()
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    if (data.FromCopyMapID == 0)
        data.FromCopyMapID = data.CopyMapID;
    return static_cast<int32_t>(data.FromCopyMapID);
}

int32_t PlayerMapArrival::GetFromPosX()
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    // A coordinate of 0 cannot be told from an unset one, so an origin that really lay at 0 is
    // replaced by the current position on the first read. X and Y are tested apart: with a stored
    // origin of (0, 40), only X is replaced.
    if (data.FromPosX == 0)
        data.FromPosX = static_cast<WORD>(m_Player.GetPosX());
    return data.FromPosX;
}

int32_t PlayerMapArrival::GetFromPosY()
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    if (data.FromPosY == 0)
        data.FromPosY = static_cast<WORD>(m_Player.GetPosY());
    return data.FromPosY;
}

int32_t PlayerMapArrival::GetFromDataMapID()
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    // Filled from the player's GetMapID, while GetFromMapID falls back on RealMapID; the two
    // origin fields may thus hold different numbers.
    if (data.FromDataMapID == 0)
        data.FromDataMapID = static_cast<DWORD>(m_Player.GetMapID());
    return static_cast<int32_t>(data.FromDataMapID);
}

bool PlayerMapArrival::SetMapTransferUserData(const std::string& data)
{
    // The limit counts bytes, not characters, and is inclusive: 20480 bytes are stored, 20481 are
    // refused.
    if (data.size() > static_cast<size_t>(MaxMapTransferUserData))
    {
        GetLog()->Error("Player::SetMapTransferUserData PlayerID = %d, %d bytes are more than %d, refused",
                        m_Player.GetID(), static_cast<int>(data.size()), MaxMapTransferUserData);
        return false;
    }
    m_Player.GetLifeState().MapTransferUserData = data;
    return true;
}

void PlayerMapArrival::SetFromMapID(int32_t mapID)
{
    // Storing 0 amounts to forgetting the origin, as the next GetFromMapID fills the field from
    // the current map again. The same holds for the other setters and their getters.
    m_Player.GetPlayerData().FromMapID = static_cast<DWORD>(mapID);
}

void PlayerMapArrival::SetFromCopyMapID(int32_t copyMapID)
{
    m_Player.GetPlayerData().FromCopyMapID = static_cast<DWORD>(copyMapID);
}

void PlayerMapArrival::SetFromPosX(int32_t x)
{
    // The record keeps 16 bits, so x has to lie in 0 to 65535. A larger value wraps: 70000 is
    // stored as 4464, and -1 as 65535.
    m_Player.GetPlayerData().FromPosX = static_cast<WORD>(x);
}

void PlayerMapArrival::SetFromPosY(int32_t y)
{
    m_Player.GetPlayerData().FromPosY = static_cast<WORD>(y);
}

void PlayerMapArrival::SetFromDataMapID(int32_t dataMapID)
{
    m_Player.GetPlayerData().FromDataMapID = static_cast<DWORD>(dataMapID);
}

void PlayerMapArrival::ChangeMapInit()
{
    Player& player = m_Player;
    // An empty pool entry is left alone, its need-init mark included.
    if (player.IsEmpty())
        return;
    tagDBPlayer& data = player.GetPlayerData();
    data.PosX = m_Remap.DestPosX;
    data.PosY = m_Remap.DestPosY;
    player.RenewSightFacts();
    // This line does more than log: the three getters store the current place in any origin field
    // that is still 0. Taking it out would leave those fields unset until the next read.
    LogObjectWarning(static_cast<uintptr_t>(player.GetIndex()), player.GetID(),
                     "玩家%d切换地图登录, 初始化自己FromMapID = %d, FromPosX = %d, FromPosY = %d", player.GetID(),
                     GetFromMapID(), GetFromPosX(), GetFromPosY());
    // Not placed: the next change of position puts the player into the grid
    // of this map and makes its sight ready.
    player.SetViewReady(false);
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), "ChangeMapInit",
                                                    static_cast<int32_t>(curGameWorldManager()->GetTick()));
    // Cleared without regard to what the script does. Only the return for an empty player above
    // leaves the mark standing.
    SetChangeMapNeedInit(0);
}

BYTE PlayerMapArrival::GetChangeMapNeedInit() const
{
    return m_Player.GetLifeState().ChangeMapNeedInit;
}

void PlayerMapArrival::SetChangeMapNeedInit(BYTE needInit)
{
    m_Player.GetLifeState().ChangeMapNeedInit = needInit;
}

// ---------------------------------------------------------------------------
// The target map refused the player

void PlayerMapArrival::Notify_TargetMapServerCanotEnter(int32_t mapID, int32_t reason, const std::string& text)
{
    Player& player = m_Player;
    IGameData* gameData = curGameWorldManager()->GetGameDataPtr();
    // The general key, kept for every reason the switch does not name and for an entry period
    // outside 1 to 3.
    std::string key = "ObjectMapNonentity";
    std::vector<int32_t> params;
    switch (reason)
    {
    case 2:
        key = "CJ_DT_LoadMost";
        break;
    case 6:
        key = "Join_Space_Lost";
        break;
    case 7:
        key = "Campaign_tovarin_0";
        break;
    case 8:
        key = "FB_Close";
        break;
    case 9:
        // Here the text is itself the key of the message; for the other reasons it is not used.
        key = text;
        break;
    case 5:
    {
        // The target's entry period: daily, weekly or monthly, with a second
        // time when it has one.
        const IMapInfo* target = gameData ? gameData->GetMapTable()->Find(mapID) : nullptr;
        // Also reached when there is no game data at all, since the target is null then too. The
        // client gets the same key as for reason 2.
        if (!target)
        {
            key = "CJ_DT_LoadMost";
            break;
        }
        // One row for each period, 1 daily, 2 weekly and 3 monthly, found at period - 1. The
        // second column starts with the bar because it is appended to the first, giving two keys
        // in one string.
        static const char* const kPeriodKeys[][2] = {
            {"EnterMap_Lost_Day", "|EnterMap_Lost_Day01"},
            {"EnterMap_Lost_Week", "|EnterMap_Lost_Week01"},
            {"EnterMap_Lost_Month", "|EnterMap_Lost_Month01"},
        };
        const int period = target->GetPeriod();
        // A period of 0 ends the method here: no notice goes out, and the player's event and
        // movement stay as they are.
        if (period == 0)
        {
            GetLog()->Error("Player::Notify_TargetMapServerCanotEnter mapid = %d Period == 0!", mapID);
            return;
        }
        if (period < 1 || period > 3)
            break;
        key = kPeriodKeys[period - 1][0];
        // A daily period has no day to name, so its parameters start with the hour. The order
        // pushed here, value, hour, minute, is the order the message receives.
        if (period != 1)
            params.push_back(target->GetPeriodValue1());
        params.push_back(target->GetPeriodHour1());
        params.push_back(target->GetPeriodMinute1());
        // The second hour decides whether there is a second time; 0 means none. Example: period 2
        // with value 3 at 20:00 and value 5 at 21:30 gives the key
        // "EnterMap_Lost_Week|EnterMap_Lost_Week01" and the parameters 3, 20, 0, 5, 21, 30. With a
        // second hour of 0 it is "EnterMap_Lost_Week" with 3, 20, 0.
        if (target->GetPeriodHour2() != 0)
        {
            key += kPeriodKeys[period - 1][1];
            if (period != 1)
                params.push_back(target->GetPeriodValue2());
            params.push_back(target->GetPeriodHour2());
            params.push_back(target->GetPeriodMinute2());
        }
        break;
    }
    default:
        break;
    }
    m_Player.NotifyCode(key, params);

    // From here on the map the player still stands on counts, not the refused target. If it is not
    // in the table, its kind is unknown and the player is not released.
    const int32_t hereID = curGameWorldManager()->GetRealMapID();
    const IMapInfo* here = gameData ? gameData->GetMapTable()->Find(hereID) : nullptr;
    if (!here)
    {
        LogObjectWarning(static_cast<uintptr_t>(player.GetIndex()), player.GetID(),
                         "Player::Notify_TargetMapServerCanotEnter mapid = not found!");
        return;
    }
    if (here->GetMapFBType() == 0)
    {
        player.GetActionControl().ExitEvent();
        player.GetActionControl().SetCanMove(1);
    }
}

// ---------------------------------------------------------------------------
// Small packets of the change-of-map road

void PlayerMapArrival::GameServer_SetLoadMapState(BYTE state)
{
    tagMGPlayerLoadMapState record;
    record.State = state;
    std::string bytes;
    record.Write(bytes);
    // The length is passed along with the pointer because the record is binary and may hold zero
    // bytes.
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdGameServer);
}

void PlayerMapArrival::Sync_TruckPosInfo()
{
    Truck* truck = m_Player.GetStateAccess().GetTruck();
    if (!truck)
        return;
    tagTruckPosInfo record;
    record.MapID = static_cast<DWORD>(m_Player.GetMapID());
    record.PosX = static_cast<WORD>(truck->GetPosX());
    record.PosY = static_cast<WORD>(truck->GetPosY());
    std::string bytes;
    record.Write(bytes);
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void PlayerMapArrival::SendToBalanceServerPlayerLogoutNoSaveOKAndClear()
{
    // Logged first, while the index and ID are still the player's: the last call takes the player
    // off the map, so nothing may use it after that.
    LogObjectWarning(static_cast<uintptr_t>(m_Player.GetIndex()), m_Player.GetID(),
                     "%d SendToBalanceServerPlayerLogoutNoSaveOKAndClear", m_Player.GetID());
    std::string bytes;
    tagMGPlayerLogoutNoSaveOK().Write(bytes);
    PlayerSave::SendAndRemove(m_Player, bytes, psdOtherServer);
}
