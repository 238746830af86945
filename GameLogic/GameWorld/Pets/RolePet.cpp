/*
 * Runs a pet through its life as a map object and reports its state to its owner's client. Summon
 * puts it on the map, SetDead takes it off with its record intact, and ClearAndFree and Clear
 * empty the object for another pet. HP, HPEx and level live in the NPC base and go into m_Record
 * only when the record is replaced or saved; LoadRecord carries them the other way. The Sync_
 * methods fill a record from these sources and send it through the owner, who is looked up at each
 * send; without an owner nothing goes out.
 */
#include "RolePet.h"

#include "GameSkill.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCAngry.h"
#include "NPCManager.h"
#include "Player.h"
#include "PlayerHurtList.h"
#include "RolePetMgr.h"
#include "SkillManager.h"
#include "tagPetAppear.h"
#include "tagPetListRefresh.h"
#include "tagPetPropRefresh.h"
#include "tagPetSkillDelete.h"
#include "tagPetTrainingEnd.h"
#include "tagPetTrainingStart.h"
#include "tagRefreshPetSkill.h"
#include "tagRenamePetResult.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ByteCursor.h"
#include "foundation/GameDefine.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

RolePet::RolePet(GameWorld* world) : SummonNPC(world) {}

RolePet::~RolePet() = default;

// ---------------------------------------------------------------------------
// World object and NPC operations

void RolePet::SetID(int id)
{
    SummonNPC::SetID(id);
    // The Sync_ records name the pet by m_Record.PetID, so it is set along with the object ID.
    // LoadRecord and SetRolePet replace the whole record, PetID included.
    m_Record.PetID = DWORD(id);
}

int RolePet::GetGameNPCObjType()
{
    // SightFactsTable::Read keeps this value as NpcObjType, beside the NPC's type.
    return gnotPet;
}

void RolePet::OnUniqueIDRenewed()
{
    SummonNPC::OnUniqueIDRenewed();
    // The passive buff list is a private member of this class, so the base cannot reset its views.
    m_PassiveBuf.ResetViews();
}

void RolePet::Clear()
{
    // ClearAndFree leaves the ID at 0 once it has deleted the pet from the NPC manager; the test
    // keeps such a pet from being deleted a second time.
    if (GetID() != 0)
        if (GameWorld* world = GetGameWorld())
            world->GetNPCManager()->DeletePet(this);
    ResetSummon();
    GameNPC::Clear();
    m_PetMgr = nullptr;
    m_PetData = 0;
    m_Record.Clear();
    m_BattleProp.Clear();
    m_Grade = 0;
    m_IsTraining = 0;
    m_IsSummon = 0;
    m_LastSummonTick = 0;
    m_PackIndex = -1;
    // The next pet in this object starts without the former one's passive
    // buffs, chosen skill and quality.
    m_PassiveBuf.Clear();
    m_UseSkillID = 0;
    m_QualityLV = 0;
}

bool RolePet::SetNPCTypeID(int npcTypeID)
{
    // The type has to be in place first, because the battle reset below takes its base values from
    // it. On an unknown type the reset is skipped.
    if (!SummonNPC::SetNPCTypeID(npcTypeID))
    {
        GetLog()->LogicError("CRolePet::SetNPCTypeID 找不到NPCID:%d!", npcTypeID);
        return false;
    }
    ResetPetBattleState();
    return true;
}

void RolePet::ResetPetBattleState()
{
    ResetBaseHitAndElements();
    SetHPRestore(GetBaseHPRestore());
    SetOrgSpeed(GetBaseOrgSpeed());
    // The attribute points fall back to the saved ones, and whatever SetBattleProp had put there
    // is lost: with STR 40 in the record and 55 in m_BattleProp, STR is 40 afterwards. Summon,
    // SetDead and SetNPCTypeID all pass through here.
    m_BattleProp.STR = int(m_Record.STR);
    m_BattleProp.PNE = int(m_Record.PNE);
    m_BattleProp.PHY = int(m_Record.PHY);
    m_BattleProp.CON = int(m_Record.CON);
}

// ---------------------------------------------------------------------------
// Life

void RolePet::Summon(int x, int y)
{
    if (m_IsSummon)
    {
        GetLog()->Error("RolePet::Summon pet already summon!");
        return;
    }
    // Buffs, debuffs and aura of an earlier outing are dropped before the fight values are reset;
    // m_PassiveBuf is left as it is.
    GetBuffState()->Clear();
    GetDeBuffState()->Clear();
    GetAura()->Clear();
    ResetPetBattleState();
    SetActionTick(0);
    SetStateSpeed(GetBaseOrgSpeed());
    SetCurMoveType(GetMoveType());
    m_IsSummon = 1;
    if (!m_PetMgr)
    {
        GetLog()->SystemError("RolePet::Summon m_PetMgr == NULL");
        return;
    }
    m_PetMgr->SetFightPet(this);
    // Logged ahead of ResetPos, so that the line shows both the place the pet leaves and the one
    // it takes.
    if (IsDebugMarkerPresent())
        GetLog()->Error("RolePet::Summon UID:%d ID:%d (%d,%d)->(%d,%d)", int(GetUniqueID()), GetID(), GetPosX(),
                        GetPosY(), x, y);
    // The pet gets its place and loses its old action before it turns visible. The view refresh
    // comes last, so that it works from this final state.
    ResetPos(x, y, 0);
    GetNPCAngry()->Clear();
    ChangeAction(laNPCNull);
    SetVisible(true);
    RefreshView();
}

// Reverses Summon. The links to the owner and to the pet manager stay, so the same pet can be
// summoned again later. The three arguments of the NPC death are not used.
void RolePet::SetDead(int /*a*/, int /*b*/, int /*c*/)
{
    SetAttackObj(nullptr);
    PutDownAllPlayer();
    ResetBattleState();
    GetNPCAngry()->Clear();
    GetPlayerHurtList()->Clear();
    // The players that see the pet are told it is gone while they are still
    // its viewers; then it leaves their sight lists and becomes invisible.
    NotifyDisappear();
    // Named with its class, the call runs GameNPC's version and bypasses any override in a class
    // derived from it.
    GameNPC::Disappear();
    ClearDict();
    GetViewerList().Clear();
    ClearSight();
    GetTickManager().ResetAll();
    // Off the map whatever the map's state: a recalled pet is never left
    // listed in the grid.
    RemoveFromMap();
    SetPosNowhere();
    GetLastSight().Clear();
    ResetMoveFields();
    ClearAllTick();
    // The pet goes back to the values of its type and record already here, so while it is recalled
    // it does not show those of its last fight.
    ResetPetBattleState();
    m_IsSummon = 0;
    // The manager gives up its fight pet last, when the pet is off the map. A pet without a
    // manager is no error here, while Summon logs one.
    if (m_PetMgr)
        m_PetMgr->SetFightPet(nullptr);
}

// Viewers are told first, then the pet's own values and the NPC base are emptied, and the NPC
// manager is told near the end. The pet manager gets no call from here: m_PetMgr is just dropped,
// whereas SetDead reports through SetFightPet.
void RolePet::ClearAndFree()
{
    // A pet out in the map goes from the screens of those who see it as a
    // recalled one does, while they are still its viewers; emptied without
    // a word, it would stay shown where it stood.
    if (m_IsSummon && GetVisible())
    {
        NotifyDisappear();
        GameNPC::Disappear();
    }
    m_BattleProp.Clear();
    m_Grade = 0;
    m_IsTraining = 0;
    m_LastSummonTick = 0;
    m_PetData = 0;
    m_IsSummon = 0;
    m_PetMgr = nullptr;
    SetOwner(nullptr);
    SetAttackObj(nullptr);
    m_PassiveBuf.Clear();
    m_UseSkillID = 0;
    m_QualityLV = 0;
    // GameNPC's Clear has taken the pet off the map already.
    GameNPC::Clear();
    // Both cases are only logged, and the cleanup goes on. Without a world the DeletePet call is
    // skipped, but the ID and the record are emptied all the same.
    if (!curGameWorldManager()->GetInitOK())
        GetLog()->Info("RolePet::ClearAndFree() GetGameWorldManager()->GetInitOK() == false");
    else if (!GetGameWorld())
        GetLog()->Info("RolePet::ClearAndFree() this->GetCurrentGameWorld() == NULL");
    // DeletePet gets the pet with its ID still set, so SetID(0) has to come after it.
    if (GetID() != 0)
        if (GameWorld* world = GetGameWorld())
            world->GetNPCManager()->DeletePet(this);
    SetID(0);
    m_Record.Clear();
}

// ---------------------------------------------------------------------------
// Owner and record

Player* RolePet::GetOwnerPlayer() const
{
    GameObj* owner = GetOwner();
    // An owner is held as a plain GameObj, so its type is tested before the cast; one that is not
    // a player counts as no owner.
    return owner && owner->GetGameObjType() == gotPlayer ? static_cast<Player*>(owner) : nullptr;
}

void RolePet::SetRolePet(tagRolePet record)
{
    // The record came by value, so the caller's own copy keeps its numbers. The live pet wins: a
    // record with HP 50 given to a pet with 80 is stored with 80.
    record.HP = DWORD(GetHP());
    record.HPEx = DWORD(GetHPEx());
    record.LV = WORD(GetLV());
    m_Record = record;
}

std::string RolePet::GetSaveData()
{
    // The live values go into m_Record itself, so GetRolePet shows them afterwards too. m_Grade,
    // m_QualityLV and m_IsTraining are not copied in here.
    m_Record.HP = DWORD(GetHP());
    m_Record.HPEx = DWORD(GetHPEx());
    m_Record.LV = WORD(GetLV());
    return m_Record.GetBuffer();
}

int RolePet::LoadRecord(const BYTE* data, int avail)
{
    // Read into a local first, so that data too short to read, for which ReadData answers 0,
    // leaves the pet's record, HP and level as they were.
    tagRolePet record;
    if (record.ReadData(data, 0, avail) == 0)
        return 0;
    m_Record = record;
    SetHP(int(m_Record.HP), int(m_Record.HPEx), false);
    SetLV(m_Record.LV);
    return tagRolePet::Length;
}

int RolePet::GetRolePetPackIndex()
{
    // -1 stands for not computed yet. Once computed, the number no longer follows a change of
    // PetIndex until Clear puts the -1 back.
    if (m_PackIndex == -1)
        m_PackIndex = MakeRolePetPackIndex(m_Record.PetIndex);
    return m_PackIndex;
}

// ---------------------------------------------------------------------------
// Values

void RolePet::SetGrade(int value, bool notify)
{
    m_Grade = value;
    if (notify)
        Sync_RefreshProp(PetInfoRefresh_Grade, value, false);
}

void RolePet::SetLeftPoints(int value, bool notify)
{
    // The refresh below sends what was stored, not the argument: 70000 is cut to a WORD, and the
    // owner is told 4464. SetAIMode and SetIncreateSkillCnt cut to a BYTE in the same way.
    m_Record.LeftPoints = WORD(value);
    if (notify)
        Sync_RefreshProp(PetInfoRefresh_LeftPoints, GetLeftPoints(), false);
}

void RolePet::SetQualityLV(int value, bool notify)
{
    m_QualityLV = value;
    if (notify)
        Sync_RefreshProp(PetInfoRefresh_QualityLV, value, false);
}

void RolePet::SetAIMode(int value, bool notify)
{
    m_Record.AIMode = BYTE(value);
    if (notify)
        Sync_RefreshProp(PetInfoRefresh_AIMode, GetAIMode(), false);
}

void RolePet::SetBattlePower(int value, bool notify)
{
    m_Record.BattlePower = DWORD(value);
    if (notify)
        Sync_RefreshProp(PetInfoRefresh_BattlePower, GetBattlePower(), false);
}

void RolePet::SetIncreateSkillCnt(int value, bool notify)
{
    m_Record.IncreateSkillCnt = BYTE(value);
    if (notify)
        Sync_RefreshProp(PetInfoRefresh_IncreateSkillCnt, GetIncreateSkillCnt(), false);
}

GameSkill* RolePet::GetUseSkill()
{
    // The choice is kept as an ID and looked up at each call, so no pointer to a skill outlives
    // the skill itself. 0 means none is chosen.
    return m_UseSkillID != 0 ? GetSkillManager()->FindSkillBySkillID(m_UseSkillID) : nullptr;
}

void RolePet::SetUseSkill(GameSkill* skill)
{
    m_UseSkillID = skill ? skill->GetSkillID() : 0;
}

// ---------------------------------------------------------------------------
// Records

template <class Record>
void RolePet::SendToOwner(const Record& record)
{
    // Without an owner the record is not even written to bytes. Any record with a Write that
    // appends to a string can be sent this way.
    Player* owner = GetOwnerPlayer();
    if (!owner)
        return;
    std::string bytes;
    record.Write(bytes);
    owner->PushSend(bytes.data(), int(bytes.size()), 0, 1);
}

// Draws on three sources: saved fields from m_Record, attribute points from m_BattleProp, and
// fight values from the NPC base. HP, HPEx and level are read live, because the record's own may
// date from the last load or save.
void RolePet::Sync_PetInfo()
{
    tagPetListRefresh refresh;
    tagPetInfo& info = refresh.Info;
    const tagRolePet& r = m_Record;
    info.PetID = r.PetID;
    info.PlayerID = r.PlayerID;
    info.NPCID = r.NPCID;
    info.Name = r.GetName();
    info.BindType = r.BindType;
    info.LV = WORD(GetLV());
    info.Exp = r.Exp;
    info.Grade = DWORD(m_Grade);
    info.Friendliness = r.Friendliness;
    info.STR = DWORD(m_BattleProp.STR);
    info.PNE = DWORD(m_BattleProp.PNE);
    info.PHY = DWORD(m_BattleProp.PHY);
    info.CON = DWORD(m_BattleProp.CON);
    info.LeftPoints = r.LeftPoints;
    info.HP = DWORD(GetHP());
    info.HPEx = DWORD(GetHPEx());
    info.MaxHP = DWORD(GetMaxHP());
    info.MaxHPEx = DWORD(GetMaxHPEx());
    // The two attack fields carry the minimum attacks, GetMinAtk here and GetMAtkMin below.
    info.PhysicAtk = DWORD(GetMinAtk());
    info.PhysicDef = DWORD(GetDef());
    info.MagicAtk = DWORD(GetMAtkMin());
    info.MagicDef = DWORD(GetMDef());
    SkillManager* skills = GetSkillManager();
    // Sync_SkillList builds the same pairs of skill ID and remaining time, so a change to what an
    // entry holds belongs in both places. A pet without skills sends an empty list.
    for (int i = 0; i < skills->GetSkillCount(); ++i)
    {
        const GameSkill* skill = skills->GetSkillByIndex(i);
        info.SkillList.push_back({DWORD(skill->GetSkillID()), DWORD(skill->GetRemainTime())});
    }
    info.UseCreatorDrugCnt = r.UseCreatorDrugCnt;
    info.DailyTrainCnt = r.DailyTrainCnt;
    info.HPTalent = r.HPTalent;
    info.MPTalent = r.MPTalent;
    info.PhysicAtkTalent = r.PhysicAtkTalent;
    info.MagicAtkTalent = r.MagicAtkTalent;
    info.PhysicDefTalent = r.PhysicDefTalent;
    info.MagicDefTalent = r.MagicDefTalent;
    info.WindAtk = DWORD(GetWindAtk());
    info.WindDef = DWORD(GetWindDef());
    info.FireAtk = DWORD(GetFireAtk());
    info.FireDef = DWORD(GetFireDef());
    info.ThunderAtk = DWORD(GetThunderAtk());
    info.ThunderDef = DWORD(GetThunderDef());
    info.IceAtk = DWORD(GetIceAtk());
    info.IceDef = DWORD(GetIceDef());
    info.PoisionAtk = DWORD(GetPoisionAtk());
    info.PoisionDef = DWORD(GetPoisionDef());
    info.QualityLV = DWORD(m_QualityLV);
    info.AIMode = r.AIMode;
    info.BattlePower = r.BattlePower;
    info.IncreateSkillCnt = r.IncreateSkillCnt;
    info.SkillAtkRate = DWORD(GetSkillAtkRate());
    info.LuckyHitRate = DWORD(GetLuckyHitRate());
    info.LuckyHitVal = DWORD(GetLuckyHitVal());
    info.GreatHitRate = DWORD(GetGreatHitRate());
    info.GreatHitVal = DWORD(GetGreatHitVal());
    info.KillBackHP = DWORD(GetKillBackHP());
    info.KillBackMP = DWORD(GetKillBackMP());
    info.DamageReduceRate = DWORD(GetDamageReduceRate());
    info.DamageBackRate = DWORD(GetDamageBackRate());
    info.GoldFoundRate = DWORD(GetGoldFoundRate());
    info.IgnoreDefRate = DWORD(GetIgnoreDefRate());
    info.BattleValEx1 = DWORD(GetBattleValEx1());
    info.BattleValEx2 = DWORD(GetBattleValEx2());
    info.BattleValEx3 = DWORD(GetBattleValEx3());
    info.BattleValEx4 = DWORD(GetBattleValEx4());
    info.BattleValEx5 = DWORD(GetBattleValEx5());
    info.PetIndex = r.PetIndex;
    SendToOwner(refresh);
}

void RolePet::Sync_SkillList()
{
    tagRefreshPetSkill record;
    record.PetID = m_Record.PetID;
    SkillManager* skills = GetSkillManager();
    for (int i = 0; i < skills->GetSkillCount(); ++i)
    {
        const GameSkill* skill = skills->GetSkillByIndex(i);
        record.Skills.push_back({DWORD(skill->GetSkillID()), DWORD(skill->GetRemainTime())});
    }
    SendToOwner(record);
}

void RolePet::Sync_RefreshProp(int code, int value, bool toAll, bool flag)
{
    tagPetPropRefresh record;
    record.PetID = m_Record.PetID;
    record.Code = BYTE(code);
    // A negative value goes out as its unsigned pattern: -1 is sent as 4294967295.
    record.Value = DWORD(value);
    if (!toAll)
    {
        SendToOwner(record);
        return;
    }
    Player* owner = GetOwnerPlayer();
    if (!owner)
        return;
    std::string bytes;
    record.Write(bytes);
    // The broadcast is the owner's, so it reaches the players who see the owner, not those who see
    // the pet. flag has an effect on this path only.
    owner->NotifyAll(bytes.data(), int(bytes.size()), flag, 0);
}

void RolePet::Sync_PetRenameResult(const std::string& name)
{
    Player* owner = GetOwnerPlayer();
    if (!owner)
        return;
    // The name is only announced; the one in m_Record is not changed here. The true passed below
    // includes the owner among the receivers.
    tagRenamePetResult record;
    record.PetID = m_Record.PetID;
    record.Name = name;
    std::string bytes;
    record.Write(bytes);
    owner->NotifyAll(bytes.data(), int(bytes.size()), true, 0);
}

void RolePet::Sync_PetTrainingStart(int value)
{
    tagPetTrainingStart record;
    record.PetID = m_Record.PetID;
    record.Value = DWORD(value);
    SendToOwner(record);
}

void RolePet::Sync_PetTrainingEnd()
{
    tagPetTrainingEnd record;
    record.PetID = m_Record.PetID;
    SendToOwner(record);
}

void RolePet::Sync_DeleteSkill(int skillID)
{
    // Only the client is told; the pet's skill manager is not touched.
    tagPetSkillDelete record;
    record.PetID = m_Record.PetID;
    record.SkillID = DWORD(skillID);
    SendToOwner(record);
}

std::string RolePet::GetPetAppearData()
{
    tagPetAppear record;
    record.PetID = m_Record.PetID;
    record.NPCID = m_Record.NPCID;
    record.PlayerID = m_Record.PlayerID;
    // This is the pet's own position, although Sync_PetAppear measures the range of its receivers
    // from the owner.
    record.PosX = DWORD(GetPosX());
    record.PosY = DWORD(GetPosY());
    record.DailyTrainCnt = m_Record.DailyTrainCnt;
    std::string bytes;
    record.Write(bytes);
    return bytes;
}

void RolePet::Sync_PetAppear()
{
    Player* owner = GetOwnerPlayer();
    if (!owner)
        return;
    const std::string bytes = GetPetAppearData();
    owner->SendToNearbyPlayers(AppearRange, bytes.data(), int(bytes.size()), false);
}

// Reads the live values, so it has to be built before ClearAndFree, which sets grade, quality and
// training to 0. Building it changes nothing in the pet's own fields.
tagMGSummonPetChangeMap RolePet::BuildChangeMapRecord()
{
    tagMGSummonPetChangeMap record;
    record.PetID = DWORD(GetID());
    record.MaxHP = DWORD(GetMaxHP());
    record.MaxHPEx = DWORD(GetMaxHPEx());
    record.MinAtk = DWORD(GetMinAtk());
    record.Def = DWORD(GetDef());
    record.MAtkMin = DWORD(GetMAtkMin());
    record.MDef = DWORD(GetMDef());
    record.LeftPoints = m_Record.LeftPoints;
    record.Grade = DWORD(m_Grade);
    record.QualityLV = DWORD(m_QualityLV);
    record.IsTraining = m_IsTraining;
    record.Buffs = CollectChangeMapBuffs(*this);
    return record;
}
