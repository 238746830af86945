#include "Player.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "CGameMap.h"
#include "CGameMapObj.h"
#include "CBuff.h"
#include "FixedText.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "PlayerManager.h"
#include "PlayerSave.h"
#include "PlayerSendFacts.h"
#include "SaveSectionReader.h"
#include "tagAreaPlayerAppearEx.h"
#include "tagMGPlayerRefreshState.h"
#include "tagMoveFail.h"
#include "PlayerNotices.h"
#include "tagObjResetPos.h"
#include "tagObjPropertyRefresh.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ByteCursor.h"
#include "foundation/CommonHelpers.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataRecords.h"
#include "foundation/RecordDump.h"
#include "foundation/LogFront.h"
#include "foundation/GameDefine.h"
#include "foundation/PlayerDefine.h"
#include "foundation/TextHelpers.h"

namespace
{
// The save type of a save packet for the database server (the real-time
// backup writes 81).
constexpr BYTE kSaveToDataServer = 80;
} // namespace

Player::Player()
{
    m_Connection.SetOwner(this);
    m_PetMgr.SetPlayer(this);
    m_ItemManager.SetOwner(this);
    m_ItemManager.Init();
    // The sight refresh of a player runs on tick 2.
    GetTickManager().SetTick(2, 2000);
    Actor::SetAtkInterval(0);
    GameObj::SetIndex(-1);
    Clear();
}

Player::~Player() = default;

int Player::GetGameObjType()
{
    return gotPlayer;
}

std::string Player::GetName()
{
    return GetFixedText(m_PlayerData.PlayerName, sizeof m_PlayerData.PlayerName);
}

std::string Player::GetAccID() const
{
    return GetFixedText(m_PlayerData.AccID, sizeof m_PlayerData.AccID);
}

std::string Player::GetAccountAccID() const
{
    return GetFixedText(m_AccountData.AccID, sizeof m_AccountData.AccID);
}

int32_t Player::GetMapID() const
{
    return curGameWorldManager()->GetMapID();
}

int32_t Player::GetClientLineID() const
{
    return GameData_GetMapFileLoader()->GetLineID(static_cast<int>(m_PlayerData.RealMapID),
                                                  static_cast<int>(m_PlayerData.CopyMapID));
}

void Player::SetInitOK(BYTE ok)
{
    m_Life.InitOK = ok;
    GameWorldManager* manager = curGameWorldManager();
    m_PlayerData.MapID = static_cast<DWORD>(manager->GetMapID());
    m_PlayerData.RealMapID = static_cast<DWORD>(manager->GetRealMapID());
}

bool Player::SetSpeed(int speed)
{
    m_Action.Speed = speed;
    const bool moved = GameObj::SetSpeed(speed);
    SendPropertyRefresh(CDBPlayerRefresh_Speed, speed, 0, true, true);
    return moved;
}

void Player::ChangePos(int x, int y)
{
    // A player that has logged off keeps its place until its object is
    // cleared: it is no longer moved in the grid.
    if (GetIsLoginOff() != 0)
        return;
    if (GameWorld* world = GetGameWorld())
        if (!world->GetMap()->MoveObj(this, m_PlayerData.PosX, m_PlayerData.PosY, x, y))
            return;
    m_PlayerData.PosX = static_cast<WORD>(x);
    m_PlayerData.PosY = static_cast<WORD>(y);
    RenewSightFacts();
    if (IsMoving() && x == GetDestPosX() && y == GetDestPosY())
        StopMove();
    if (!GetViewReady())
        SetViewReady(true);
}

void Player::ResetPos(int x, int y, int value)
{
    ChangePos(x, y);
    // A place the map refused (no such cell) or that a logged-off player can
    // no longer take is not where the player stands: nobody is told of it.
    if (GetPosX() != x || GetPosY() != y)
        return;
    GameObj::StopMove();
    tagObjResetPos record;
    record.ObjID = static_cast<DWORD>(GetID());
    record.ObjType = static_cast<BYTE>(GetGameObjType());
    record.PosX = static_cast<WORD>(x);
    record.PosY = static_cast<WORD>(y);
    record.Value = static_cast<DWORD>(value);
    std::string bytes;
    record.Write(bytes);
    NotifyAll(bytes.data(), static_cast<int>(bytes.size()), true, 0);
}

void Player::InitPos(int x, int y)
{
    m_PlayerData.PosX = 0xFFFF;
    m_PlayerData.PosY = 0xFFFF;
    RenewSightFacts();
    ChangePos(x, y);
}

bool Player::IsBattleState()
{
    return GetAngryNPCCount() != 0 || m_Action.BattleState != 0;
}

void Player::Clear()
{
    // The line names the player before its record is zeroed.
    if (GetID() != 0)
        LogObjectWarning(GetSessionID(), GetID(), "%d 清空人物", GetID());
    m_AccountData.Clear();
    m_KillList.Clear();
    m_GMIPList.Clear();
    m_Exam.Clear();
    m_PetExpiations.Clear();
    m_Expiations.Clear();
    m_DBRequests.Clear();
    m_MailList.Clear();
    m_MailBox.Clear();
    // A pooled object must not hand the next player the last one's trade
    // offer, requests, friends or forbidden item types.
    m_Trade.Clear();
    m_Friends.ClearFriend();
    m_ForbiddenItemTypes.Clear();
    // The items go back to the factory; the packs and their slots stay.
    m_ItemManager.ClearAll();
    // The pets go back to the copy's NPC manager, and the next player in this
    // object starts without this one's escort.
    m_PetMgr.ClearPetList();
    m_RoleTruck.Clear();
    m_IdentifyManager.Clear();
    m_GamblingManager.Clear();
    m_StoneBreakManager.Clear();
    // The stall goes with its owner; the dungeon event list stays for the
    // scripts to clear, the screen directions do not.
    m_Stall.Clear();
    m_ListRecords.ClearScreenDirection();
    m_Combat.DismissSummons();
    Actor::Clear();
    m_ItemCD.Clear();
    // While the record still holds the player's ID: the viewers are told
    // whose buffs went.
    for (int kind = bfBuff; kind < btBufMax; ++kind)
    {
        CBuffStateManager* list = GetBuffManagerByType(kind);
        if (!list)
        {
            GetLog()->Error("Player::Clear player id = %d buf type = %d not found!", GetID(), kind);
            continue;
        }
        list->Clear();
    }
    m_ActionControl.Clear();
    m_Attributes.Clear();
    m_StateAccess.Clear();
    GameObj::Clear();
    // What the leaving player had to tell is told: its link goes now.
    m_Connection.Clear();
    // Every value of the last player goes with it, those the scripts keep
    // (attack target, base speed, family money, coins, the card, order and
    // merge data) included: the next player of this object starts as a new
    // one.
    m_Life = PlayerLifeState{};
    m_Action = PlayerActionState{};
    m_Values = PlayerScriptValues{};
    m_Replies = PlayerServerReplies{};
    // The teams that list this object let go of it before it plays someone
    // else.
    m_TeamLinks.LeaveAll();
    m_PlayerData.Clear();
    RenewSightFacts();
    m_SkillManager.Clear();
    m_BattleFormation.Clear();
    m_MissionManager.Clear();
    m_NomalDict.ClearAllNomalDict();
    m_RepeatEvents.Clear();
    m_GMOperManager.Clear();
    m_DienstgradManager.Clear();
    m_ChangeMap.Clear();
    m_MapArrival.Clear();
}

void Player::OnUniqueIDRenewed()
{
    Actor::OnUniqueIDRenewed();
    m_View.Reset();
    for (CBuffStateManager* list : {&m_IncBuff, &m_EquipBuff, &m_MapBuff, &m_PassiveBuf})
        list->ResetViews();
    m_Exam.ResetView();
    m_SkillManager.ResetViews();
    m_BattleFormation.ResetView();
    m_MailList.ResetView();
    m_MailBox.GetPlayerEditMail().ResetView();
    m_Trade.GetTradeList().ResetView();
    m_Account.ResetView();
    m_PetMgr.ResetView();
    m_ItemManager.ResetViews();
    m_GMOperManager.ResetView();
    m_DienstgradManager.ResetView();
    m_Stall.GetShop().ResetView();
    for (IdentifyManager* results : {&m_IdentifyManager, &m_GamblingManager, &m_StoneBreakManager})
        results->ResetViews();
}

void Player::SendToNearbyPlayers(int range, const char* data, int length, bool includeSelf)
{
    GameWorld* world = GetGameWorld();
    if (!world)
        return;
    CGameMap* map = world->GetMap();
    PlayerManager* players = curGameWorldManager()->GetPlayerManager();
    const int px = m_PlayerData.PosX, py = m_PlayerData.PosY;
    for (int x = px - range; x < px + range; ++x)
        for (int y = py - range; y < py + range; ++y)
        {
            if (!map->IsValidPos(x, y))
                continue;
            CGameMapObj* cell = map->GetPosObj(x, y);
            if (!cell)
                continue;
            for (int i = 0; i < cell->GetObjCount(); ++i)
            {
                GameObj* obj = cell->GetObjByIndex(i);
                if (!obj || obj->GetGameObjType() != gotPlayer || (obj == this && !includeSelf))
                    continue;
                if (Player* player = players->GetPlayerByIndex(obj->GetIndex()))
                    player->PushSend(data, length, 0, 1);
            }
        }
}

namespace
{
// A compensation read from its bytes joins the list only when it read.
template <class T>
T* AddRead(AList<T>& list, const BYTE* data, int length)
{
    auto made = std::make_unique<T>();
    if (made->ReadData(data, length) == 0)
        return nullptr;
    list.Add(made.get());
    return made.release();
}
} // namespace

PetExpiation* Player::AddPetExpiation(const BYTE* data, int length)
{
    return AddRead(m_PetExpiations, data, length);
}

Expiation* Player::AddExpiation(const BYTE* data, int length)
{
    return AddRead(m_Expiations, data, length);
}


CBuffStateManager* Player::GetBuffManagerByType(int type)
{
    if (CBuffStateManager* list = Actor::GetBuffManagerByType(type))
        return list;
    switch (type)
    {
    case bfIncBuff:
        return &m_IncBuff;
    case btPassiveBuf:
        return &m_PassiveBuf;
    case bfEquipBuff:
        return &m_EquipBuff;
    case bfMapBuff:
        return &m_MapBuff;
    default:
        return nullptr;
    }
}

std::string Player::GetBuffSaveData()
{
    std::string records;
    DWORD count = 0;
    for (int kind = bfBuff; kind < btBufMax; ++kind)
    {
        if (kind >= btPassiveBuf && kind <= bfMapBuff)
            continue;
        const CBuffStateManager* list = GetBuffManagerByType(kind);
        if (!list)
        {
            GetLog()->Error("Player::GetBuffSaveData player id = %d, buf manager of type %d not found!", GetID(), kind);
            continue;
        }
        records += list->GetBuffSaveData();
        count += static_cast<DWORD>(list->GetBuffCount());
    }
    return PrependDWORD(records, count);
}

bool Player::LoadBuffSaveData(const BYTE* data, int size, int& pos)
{
    SaveSectionReader reader(data, size, pos);
    std::vector<tagRoleBuff> records;
    if (!reader.ReadSection(records, "tagRoleBuff"))
        return false;
    pos = reader.GetPos();
    GetLog()->Info("Player index = %d, PlayerId = %u role RoleBuffCount = %d", GetIndex(),
                   static_cast<unsigned>(GetID()), static_cast<int>(records.size()));
    for (tagRoleBuff& record : records)
    {
        record.PlayerID = static_cast<DWORD>(GetID());
        CBuffStateManager* list = GetBuffManagerByType(record.BuffType);
        if (!list)
        {
            GetLog()->Error("Can't find buff manager, buff type = %d", record.BuffType);
            continue;
        }
        list->LoadBuffData(record);
    }
    return true;
}

std::string Player::GetPackData()
{
    const std::string sections[] = {
        GetPlayerDataBuffer(),
        m_ItemManager.GetSaveData(),
        m_MissionManager.GetSaveData(), // missions, then their properties
        m_SkillManager.GetSaveData(),
        GetBuffSaveData(),
        m_RepeatEvents.GetSaveData(),
        m_RoleTruck.GetSaveData(),
        m_GMOperManager.GetSaveData(),
        m_GMIPList.GetSaveData(),
        m_PetMgr.GetSaveData(), // the pets, then their skills
        m_NomalDict.GetSaveData(),
        m_DienstgradManager.GetSaveData(),
        m_BattleFormation.GetSaveData(),
    };
    size_t total = 0;
    for (const std::string& section : sections)
        total += section.size();
    std::string body;
    body.reserve(total);
    for (const std::string& section : sections)
        body += section;
    return body;
}

std::string Player::GetPackSaveData(BYTE reason, BYTE saveType)
{
    if (IsEmpty())
    {
        GetLog()->Error("Player::GetPackSaveData this->IsEmpty()");
        return std::string();
    }
    return PlayerSave::SavePacket(saveType, reason, GetPackData());
}

void Player::PushSaveData(BYTE reason)
{
    const std::string packet = GetPackSaveData(reason, kSaveToDataServer);
    PushSend(packet.data(), static_cast<int>(packet.size()), 0, psdOtherServer);
}

RoleMission* Player::GetMissionByIndex(int32_t index)
{
    const int32_t count = m_MissionManager.GetMissionCount();
    if (index < 0 || index >= count)
    {
        GetLog()->Error("Player::GetMissionByIndex player id = %d index = %d out of range, mission count = %d", GetID(),
                        index, count);
        return nullptr;
    }
    return m_MissionManager.GetMissionByIndex(index);
}

bool Player::IsPlayerInPermitIP() const
{
    return m_GMIPList.IsPermitted(GetFixedText(m_PlayerData.IP, sizeof m_PlayerData.IP));
}

int Player::NotifyAll(const char* data, int length, bool includeSelf, int limit)
{
    int sent = 0;
    PlayerConnection::ClientBroadcast out(data, length);
    const bool straight = out.IsStraight();
    const PlayerSendFacts::Table table = PlayerSendFacts::Current();
    // Only the players of the sight can take the bytes: their references
    // are walked, in sight order, never the sight entries themselves.
    const std::vector<GameObjRef>& viewers = GetCurSight().GetPlayerRefs();
    const int count = static_cast<int>(viewers.size());
    const DWORD self = GetRef().GetSlot();
    const int level = GetSightLevel();
    // Each viewer is checked by its send facts, not by its object: a crowd's
    // objects are far apart in memory and long out of the caches. The facts
    // of the viewers a little ahead are fetched while these are checked.
    constexpr int kAhead = 8;
    // The references themselves are fetched further ahead, a cache line of
    // them at a time: the sender's list is not in the caches either.
    constexpr int kRefsAhead = 64;
    for (int i = 0; i < count; ++i)
    {
        if (i % 8 == 0 && i + kRefsAhead < count)
            __builtin_prefetch(&viewers[size_t(i + kRefsAhead)]);
        if (i + kAhead < count)
            table.Prefetch(viewers[size_t(i + kAhead)]);
        const GameObjRef ref = viewers[size_t(i)];
        // No facts: the player is gone, or its object holds another since.
        PlayerSendFacts* other = table.Find(ref);
        if (!other || ref.GetSlot() == self || other->Blind)
            continue;
        if (other->SightLevel != level && other->SightLevel != 1 && level != 1)
            continue;
        // A limit ends the walk once limit + 1 viewers have the bytes.
        if (limit != 0 && sent > limit)
            break;
        // A refused send is logged by what the player object says of itself;
        // a test's packet sink is handed the object.
        if (straight && other->Refused == 0)
            out.AddByFacts(*other);
        else
            out.AddByObject(ref);
        ++sent;
    }
    out.Flush();
    if (includeSelf)
        PushSend(data, length, 0, 1);
    return sent;
}

// The display state another client draws the player in: what it is doing
// comes before whether it is alive, so a dead player still seated shows seated.
static BYTE AppearState(int32_t action, int32_t vehicle, int32_t gameEvent, bool alive)
{
    if (action == paSit)
        return cpsSit;
    if (vehicle == pvHorse)
        return cpsRide;
    if (vehicle == pvTruck)
        return cpsTruck;
    if (action == paGameEvent && gameEvent == geDance)
        return cpsDance;
    if (action == paGameEvent && gameEvent == geFish)
        return cpsFishing;
    if (action == paProduce)
        return cpsProduce;
    return alive ? cpsNull : cpsDie;
}

void Player::BuildAppearData(std::string& out)
{
    out.clear();
    const tagDBPlayer& data = m_PlayerData;
    const RolePack* equip = m_ItemManager.GetPack(rptEquip);
    if (!equip)
    {
        // Without its equipment pack the player cannot be drawn: nothing is shown.
        LogObjectError(0, GetID(), "%d Player::GetAreaInfoData, rolePackCount = %d", GetID(),
                       m_ItemManager.GetPackCount());
        return;
    }
    tagAreaPlayerAppearEx record;
    const bool alive = data.HP != 0 || data.HPEx != 0;
    record.PlayerID = data.PlayerID;
    record.PlayerName = GetName();
    record.IsAlive = alive ? 1 : 0;
    record.PosX = static_cast<WORD>(GetPosX());
    record.PosY = static_cast<WORD>(GetPosY());
    record.Speed = static_cast<WORD>(GetSpeed());
    record.ReincarnationLv = data.ReincarnationLv;
    record.LV = static_cast<WORD>(data.LV);
    record.Job = static_cast<BYTE>(data.Job);
    record.Face = data.Face;
    record.FacePic = data.FacePic;
    record.TeamLV = static_cast<BYTE>(m_StateAccess.GetTeamLV());
    record.TeamID = data.TeamID;
    record.HP = data.HP;
    record.HPEx = data.HPEx;
    record.MaxHP = static_cast<DWORD>(GetMaxHP());
    record.MaxHPEx = static_cast<DWORD>(GetMaxHPEx());
    record.PlayerState = AppearState(m_ActionControl.GetPlayerAction(), m_StateAccess.GetPlayerVehicle(),
                                     m_StateAccess.GetPlayerGameEvent(), alive);
    record.IsHideMask = data.IsHideMask;
    record.Country = static_cast<BYTE>(data.Country);
    record.FamilyID = data.FamilyID;
    if (data.FamilyID != 0)
        record.FamilyName = GetFixedText(data.FamilyName, sizeof data.FamilyName);
    // The buffs whose skill the client shows, kind by kind, each list in its
    // order.
    for (int kind = bfBuff; kind < btBufMax; ++kind)
    {
        const CBuffStateManager* list = GetBuffManagerByType(kind);
        if (!list)
            continue;
        for (int i = 0; i < list->GetBuffCount(); ++i)
        {
            const CBuff* buff = list->GetBuff(i);
            if (!buff->GetSkill() || buff->GetSkill()->GetClientEffectType() == 0)
                continue;
            record.Buffs.push_back({static_cast<BYTE>(kind), static_cast<WORD>(buff->GetShownSkillID()),
                                    static_cast<DWORD>(buff->GetRemainTime()), static_cast<DWORD>(buff->GetOwnerID()),
                                    static_cast<BYTE>(buff->GetOwnerType())});
        }
    }
    // What it wears: the nine places from the weapon to the horse, then the
    // three places its ExAttr15 names, three decimal digits each. A place
    // named twice lists its item twice.
    const DWORD shownPlaces = data.ExAttr15;
    const int32_t places[] = {retWeapon, retClothes, retMask, retArm, retShoes, retNeck, retINC1, retINC2, retHorse,
                              static_cast<int32_t>(shownPlaces % 1000), static_cast<int32_t>(shownPlaces / 1000 % 1000),
                              static_cast<int32_t>(shownPlaces / 1000000 % 1000)};
    for (int32_t place : places)
    {
        const RoleItem* slot = equip->GetAt(place);
        if (slot && !slot->IsEmpty())
            record.Equips.push_back(slot->GetItemTypeID());
    }
    record.Visible = GetVisible() ? 1 : 0;
    record.EquipShowSwitch = data.EquipShowSwitch;
    record.FamilyMemberLV = static_cast<BYTE>(m_Values.FamilyMemberLV);
    record.Faction = static_cast<BYTE>(data.Faction);
    record.OfficialRank = data.OfficialRank;
    record.CurGradID = static_cast<DWORD>(m_DienstgradManager.GetCurGradID());
    record.ModelMark = data.ModelMark;
    record.PKValue = data.PKValue;
    record.GMLevel = data.GMLevel;
    record.BattleValEx1 = static_cast<DWORD>(GetBattleValEx1());
    record.ExAttr1 = data.ExAttr1;
    record.ExAttr2 = data.ExAttr2;
    record.ExAttr3 = data.ExAttr3;
    record.ExAttr4 = data.ExAttr4;
    record.ExAttr5 = data.ExAttr5;
    record.ServerID = data.ServerID;
    record.State = static_cast<BYTE>(data.State);
    record.ExAttr15 = data.ExAttr15;
    record.ExAttr16 = data.ExAttr16;
    record.ExAttr17 = data.ExAttr17;
    record.ExAttr18 = data.ExAttr18;
    record.ExAttr19 = data.ExAttr19;
    record.ExAttr20 = data.ExAttr20;
    record.Write(out);
}

void Player::SendPropertyRefresh(WORD code, int value, int valueEx, bool broadcast, bool includeSelf)
{
    if (m_Life.RefreshStateOff != 0)
        return;
    tagObjPropertyRefresh record;
    record.ObjID = static_cast<DWORD>(GetID());
    record.ObjType = static_cast<BYTE>(GetGameObjType());
    record.RefreshType = code;
    record.Value = static_cast<DWORD>(value);
    record.ValueEx = static_cast<DWORD>(valueEx);
    std::string bytes;
    record.Write(bytes);
    if (broadcast)
        NotifyAll(bytes.data(), static_cast<int>(bytes.size()), includeSelf, 0);
    else
        PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void Player::SendGameServerRefreshState(BYTE code, int value, int valueEx)
{
    tagMGPlayerRefreshState record;
    record.RefreshType = code;
    record.Value = static_cast<DWORD>(value);
    record.ValueEx = static_cast<DWORD>(valueEx);
    std::string bytes;
    record.Write(bytes);
    PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdGameServer);
}

void Player::MoveFail()
{
    Sync_MoveFail(GetDestPosX(), GetDestPosY());
}

void Player::Sync_MoveFail(int x, int y)
{
    tagMoveFail record;
    record.PosX = static_cast<WORD>(GetPosX());
    record.PosY = static_cast<WORD>(GetPosY());
    record.DestPosX = static_cast<WORD>(x);
    record.DestPosY = static_cast<WORD>(y);
    const std::string bytes = record.GetBuffer();
    PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
    StopMove();
}

void Player::NotifyCode(const std::string& msgKey, const std::vector<int32_t>& params)
{
    std::vector<tagNotifyStr> wire;
    for (int32_t value : params)
    {
        tagNotifyStr param;
        param.Value = static_cast<DWORD>(value);
        wire.push_back(param);
    }
    PlayerNotices(*this).NotifyCode(msgKey, wire);
}
