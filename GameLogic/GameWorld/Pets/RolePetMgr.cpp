#include "RolePetMgr.h"

#include <algorithm>

#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCManager.h"
#include "Player.h"
#include "RolePet.h"
#include "SkillManager.h"
#include "tagGUpdatePetBillboard.h"
#include "tagPetDeleteResult.h"
#include "tagPetSetFreeResult.h"
#include "tagRoleSkill.h"
#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
RolePet* AsPet(const GameObjRef& ref)
{
    return static_cast<RolePet*>(ref.Get());
}

// The four bytes of a count.
std::string CountBytes(int count)
{
    std::string out(4, '\0');
    int pos = 0;
    WriteDWORD(out.data(), pos, 4, DWORD(count));
    return out;
}

// Reads the count that opens a section at `pos` of a buffer of `size` bytes;
// a count that is not there is logged with the section's record line.
bool ReadCount(const BYTE* data, int& pos, int size, const char* name, DWORD& count)
{
    if (!CursorFits(pos, 4, size))
    {
        const int left = pos < size ? size - pos : 0;
        GetLog()->Error("Error in %s : %s ", name, left > 0 ? BinToHexStr(data + pos, left).c_str() : "");
        return false;
    }
    count = ReadDWORD(data, pos, size);
    return true;
}

// Reads that many fixed records at `pos`; false when one does not fit (its
// reader logs it).
template <class Record>
bool ReadRecords(const BYTE* data, int& pos, int size, DWORD count, std::vector<Record>& out)
{
    for (DWORD i = 0; i < count; ++i)
    {
        Record record;
        if (record.ReadData(data + pos, 0, size - pos) == 0)
            return false;
        pos += Record::Length;
        out.push_back(record);
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------------------
// The list

RolePet* RolePetMgr::PetList_At(int index) const
{
    if (index < 0 || index >= PetList_Cnt())
        return nullptr;
    return AsPet(m_PetList[size_t(index)]);
}

int RolePetMgr::FindEntry(int petID) const
{
    for (size_t i = 0; i < m_PetIndexList.size(); ++i)
        if (m_PetIndexList[i].PetID == petID)
            return int(i);
    return -1;
}

RolePet* RolePetMgr::PetList_Find(int petID) const
{
    const int at = FindEntry(petID);
    return at < 0 ? nullptr : AsPet(m_PetIndexList[size_t(at)].Pet);
}

int RolePetMgr::FindFreePetIndex() const
{
    for (int index = 0; index < Def_Player_PetList_MaxCnt; ++index)
    {
        bool taken = false;
        for (const GameObjRef& ref : m_PetList)
            if (RolePet* pet = AsPet(ref))
                taken = taken || pet->GetRolePet().PetIndex == index;
        if (!taken)
            return index;
    }
    return -1;
}

bool RolePetMgr::IsFull(const char* fullText) const
{
    if (PetList_Cnt() < Def_Player_PetList_MaxCnt)
        return false;
    GetLog()->Error("%s", fullText);
    return true;
}

RolePet* RolePetMgr::TakePet(RolePet* pet, int npcTypeID, const char* duplicateText)
{
    pet->SetOwner(m_Player);
    pet->SetPetMgr(this);
    pet->SetNPCTypeID(npcTypeID);
    tagRolePet& record = pet->GetRecord();
    record.PlayerID = DWORD(m_Player->GetID());
    record.Pos = 1;
    m_PetList.push_back(pet->GetRef());
    if (FindEntry(pet->GetID()) >= 0)
    {
        GetLog()->SystemError(duplicateText, pet->GetID());
        return nullptr;
    }
    const int id = pet->GetID();
    auto at = std::lower_bound(m_PetIndexList.begin(), m_PetIndexList.end(), id,
                               [](const Entry& e, int key) { return DWORD(e.PetID) < DWORD(key); });
    m_PetIndexList.insert(at, Entry{id, pet->GetRef()});
    return pet;
}

RolePet* RolePetMgr::PetList_Add(int npcTypeID)
{
    if (IsFull("RolePetMgr::PetList_Add pet list full!"))
        return nullptr;
    GameWorld* world = m_Player ? m_Player->GetGameWorld() : nullptr;
    if (!world)
        return nullptr;
    const int petIndex = FindFreePetIndex();
    RolePet* pet = world->GetNPCManager()->AddPlayerPet(m_Player->GetID(), petIndex, npcTypeID);
    if (!pet)
        return nullptr;
    pet->GetRecord().PetIndex = BYTE(petIndex);
    if (!TakePet(pet, npcTypeID, "RolePetMgr::PetList_Add duplicate pet id = %d"))
        return nullptr;
    SortByPetIndex();
    return pet;
}

RolePet* RolePetMgr::PetList_Append(int petID, int npcTypeID)
{
    if (IsFull("RolePetMgr::PetList_Append pet list full!"))
        return nullptr;
    GameWorld* world = m_Player ? m_Player->GetGameWorld() : nullptr;
    if (!world)
        return nullptr;
    RolePet* pet = world->GetNPCManager()->AddPlayerPet(petID);
    if (!pet)
        return nullptr;
    return TakePet(pet, npcTypeID, "RolePetMgr::PetList_Append duplicate pet id = %d");
}

void RolePetMgr::SortByPetIndex()
{
    // A pet whose object has gone sorts last.
    std::stable_sort(m_PetList.begin(), m_PetList.end(), [](const GameObjRef& a, const GameObjRef& b) {
        const RolePet* pa = AsPet(a);
        const RolePet* pb = AsPet(b);
        const int ia = pa ? pa->GetRolePet().PetIndex : 0x100;
        const int ib = pb ? pb->GetRolePet().PetIndex : 0x100;
        return ia < ib;
    });
}

template <class Record>
void RolePetMgr::GiveUp(int petID, const char* failText)
{
    RolePet* pet = PetList_Find(petID);
    if (!pet)
        return;
    const DWORD slot = pet->GetRef().GetSlot();
    pet->ClearAndFree();
    const int at = FindEntry(petID);
    if (at >= 0)
        m_PetIndexList.erase(m_PetIndexList.begin() + at);
    else
        GetLog()->Error(failText, petID);
    for (auto it = m_PetList.begin(); it != m_PetList.end(); ++it)
        if (it->GetSlot() == slot)
        {
            m_PetList.erase(it);
            break;
        }
    if (!m_Player)
        return;
    Record record;
    record.PetID = DWORD(petID);
    std::string bytes;
    record.Write(bytes);
    m_Player->PushSend(bytes.data(), int(bytes.size()), 0, 1);
}

void RolePetMgr::PetList_Delete(int petID)
{
    GiveUp<tagPetDeleteResult>(petID, "RolePetMgr::PetList_Delete failed!pet id = %d");
}

void RolePetMgr::PetList_SetFree(int petID)
{
    GiveUp<tagPetSetFreeResult>(petID, "RolePetMgr::PetList_SetFree failed!pet id = %d");
}

RolePet* RolePetMgr::GetFightPet() const
{
    return AsPet(m_FightPet);
}

void RolePetMgr::SetFightPet(RolePet* pet)
{
    m_FightPet = pet ? pet->GetRef() : GameObjRef();
}

void RolePetMgr::ClearPetList()
{
    m_FightPet = GameObjRef();
    // A copy of the list: giving a pet up does not touch the list, but the
    // references must be read before any of them is renewed.
    const std::vector<GameObjRef> pets = m_PetList;
    for (const GameObjRef& ref : pets)
        if (RolePet* pet = AsPet(ref))
            pet->ClearAndFree();
    m_PetList.clear();
    m_PetIndexList.clear();
    m_OriginPets.clear();
    m_OriginSkills.clear();
}

// ---------------------------------------------------------------------------
// Saved data

int RolePetMgr::LoadData(const BYTE* data, int size)
{
    const int playerID = m_Player ? m_Player->GetID() : 0;
    std::vector<tagRolePet> pets;
    std::vector<tagPetSkill> skills;
    int pos = 0;
    DWORD count = 0;
    if (!data || size < 0 || !ReadCount(data, pos, size, "tagRolePet", count))
        return 0;
    GetLog()->Info("PlayerID:%d 读取宠物数据%d条", playerID, int(count));
    if (!ReadRecords(data, pos, size, count, pets))
        return 0;
    if (!ReadCount(data, pos, size, "tagPetSkill", count))
        return 0;
    GetLog()->Info("PlayerID:%d 读取宠物技能数据%d条", playerID, int(count));
    if (!ReadRecords(data, pos, size, count, skills))
        return 0;
    // Records saved under another player's ID (a renamed or merged player)
    // become this player's.
    for (tagRolePet& pet : pets)
        if (int(pet.PlayerID) != playerID)
        {
            pet.PetID = DWORD(MakePetID(DWORD(playerID), pet.PetIndex));
            pet.PlayerID = DWORD(playerID);
        }
    for (tagPetSkill& skill : skills)
        if (int(skill.PlayerID) != playerID)
        {
            skill.PlayerID = DWORD(playerID);
            skill.PetID = DWORD(MakePetID(DWORD(playerID), int(skill.PetID % 10) - 1));
        }
    ClearPetList();
    m_OriginPets = std::move(pets);
    m_OriginSkills = std::move(skills);
    return pos;
}

void RolePetMgr::CreatePetList()
{
    for (const tagRolePet& origin : m_OriginPets)
    {
        RolePet* pet = PetList_Append(int(origin.PetID), int(origin.NPCID));
        if (!pet)
            continue;
        const std::string bytes = origin.GetBuffer();
        pet->LoadRecord(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()));
    }
    SortByPetIndex();
    for (const tagPetSkill& origin : m_OriginSkills)
    {
        RolePet* pet = PetList_Find(int(origin.PetID));
        if (!pet)
        {
            GetLog()->Error("RolePetMgr::CreatePetList pet id %d not found!", int(origin.PetID));
            continue;
        }
        tagRoleSkill skill;
        skill.PlayerID = origin.PetID;
        skill.SkillID = origin.SkillID;
        skill.RemainTime = origin.RemainTime;
        pet->GetSkillManager()->LoadSaveData(skill);
    }
}

std::string RolePetMgr::GetSaveData()
{
    if (!m_Player || !m_Player->GetInitOK())
        return GetOriginSaveData();
    std::vector<RolePet*> pets;
    for (const GameObjRef& ref : m_PetList)
        if (RolePet* pet = AsPet(ref))
            pets.push_back(pet);
    std::string out = CountBytes(int(pets.size()));
    std::string skills;
    int skillCount = 0;
    for (RolePet* pet : pets)
    {
        out += pet->GetSaveData();
        SkillManager* manager = pet->GetSkillManager();
        for (int i = 0; i < manager->GetSkillCount(); ++i)
        {
            const GameSkill* skill = manager->GetSkillByIndex(i);
            tagPetSkill record;
            record.PetID = DWORD(pet->GetID());
            record.PlayerID = DWORD(m_Player->GetID());
            record.SkillID = WORD(skill->GetSkillID());
            record.RemainTime = DWORD(skill->GetRemainTime());
            skills += record.GetBuffer();
            ++skillCount;
        }
    }
    return out + CountBytes(skillCount) + skills;
}

std::string RolePetMgr::GetOriginSaveData()
{
    std::string out = CountBytes(int(m_OriginPets.size()));
    for (const tagRolePet& pet : m_OriginPets)
        out += pet.GetBuffer();
    out += CountBytes(int(m_OriginSkills.size()));
    for (const tagPetSkill& skill : m_OriginSkills)
        out += skill.GetBuffer();
    GetLog()->Info("GetOriginSaveData!PlayerID:%d 打包宠物技能数据%d条", m_Player ? m_Player->GetID() : 0,
                   int(m_OriginSkills.size()));
    return out;
}

void RolePetMgr::GameServer_UpdatePetBillboard(int a, int b, int c, const std::string& name, int d, int e, int f)
{
    tagGUpdatePetBillboard record;
    record.A = BYTE(a);
    record.B = DWORD(b);
    record.C = DWORD(c);
    record.Name = name;
    record.D = BYTE(d);
    record.E = WORD(e);
    record.F = DWORD(f);
    std::string bytes;
    record.Write(bytes);
    curGameWorldManager()->SendServerPacket(bytes.data(), int32_t(bytes.size()));
}
