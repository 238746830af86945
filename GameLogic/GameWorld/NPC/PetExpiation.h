#pragma once
// A pet that a player is owed: one compensation record from the database
// server, kept in the player's pet compensation list until the scripts hand
// the pet out and clear the list.
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "tagPetExpiation.h"

class PetExpiation
{
public:
    PetExpiation() = default;
    PetExpiation(const PetExpiation&) = delete;
    PetExpiation& operator=(const PetExpiation&) = delete;

    // The scripts' view, made on the first request and deleted with the
    // compensation.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    // Reads the record from the `length` bytes the database server delivered.
    // Fewer than 405 are refused with an error line and leave the record zero
    // (0); more are read as far as the record goes and logged. Returns the
    // bytes read: 405, or 0.
    int ReadData(const BYTE* data, int length);

    int32_t GetExpiationIndex() const { return static_cast<int32_t>(m_Data.ExpiationIndex); }
    std::string GetAccID() const;
    int32_t GetNPCID() const { return static_cast<int32_t>(m_Data.NPCID); }
    WORD GetLv() const { return m_Data.Lv; }
    int32_t GetExp() const { return static_cast<int32_t>(m_Data.Exp); }
    WORD GetFriendliness() const { return m_Data.Friendliness; }
    BYTE GetBindType() const { return m_Data.BindType; }
    BYTE GetUseCreatorDrugCnt() const { return m_Data.UseCreatorDrugCnt; }
    std::string GetSkillIDList() const;
    WORD GetHPTalent() const { return m_Data.HPTalent; }
    WORD GetPhysicAtkTalent() const { return m_Data.PhysicAtkTalent; }
    WORD GetMagicAtkTalent() const { return m_Data.MagicAtkTalent; }
    WORD GetPhysicDefTalent() const { return m_Data.PhysicDefTalent; }
    WORD GetMagicDefTalent() const { return m_Data.MagicDefTalent; }
    // The time of day of the compensation in the platform's time format, the
    // date left out. The text is kept until the next call.
    const std::string& GetExpiationTime();

    const tagPetExpiation& GetData() const { return m_Data; }

private:
    ScriptViewHolder<PetExpiation> m_View;
    tagPetExpiation m_Data;
    std::string m_TimeText;
};
