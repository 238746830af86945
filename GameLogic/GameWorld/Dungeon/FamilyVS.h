#pragma once
// The family war of one dungeon copy: the two families that fight in it with
// their levels, whether the war was accepted and how long it has left, and
// the war's score. The GameServer assigns the families; scripts keep the rest.
#include <memory>
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "tagDBFamilyVS.h"

class FamilyWarRecord;

class FamilyVS
{
public:
    FamilyVS();
    ~FamilyVS();
    FamilyVS(const FamilyVS&) = delete;
    FamilyVS& operator=(const FamilyVS&) = delete;

    DWORD GetFamilyID() const { return m_Data.FamilyID; }
    void SetFamilyID(DWORD id) { m_Data.FamilyID = id; }
    // The text of the name field: up to its first zero, at most 33 bytes.
    std::string GetFamilyName() const;
    // Zeroes the field and keeps at most its 33 bytes of the name.
    void SetFamilyName(const std::string& name);
    DWORD GetVSFamilyID() const { return m_Data.VSFamilyID; }
    void SetVSFamilyID(DWORD id) { m_Data.VSFamilyID = id; }
    std::string GetVSFamilyName() const;
    void SetVSFamilyName(const std::string& name);
    int32_t GetFamilyLV() const { return m_FamilyLV; }
    void SetFamilyLV(int32_t lv) { m_FamilyLV = lv; }
    int32_t GetVSFamilyLV() const { return m_VSFamilyLV; }
    void SetVSFamilyLV(int32_t lv) { m_VSFamilyLV = lv; }
    BYTE GetIsAccept() const { return m_Data.IsAccept; }
    void SetIsAccept(BYTE value) { m_Data.IsAccept = value; }
    WORD GetRemainDate() const { return m_Data.RemainDate; }
    void SetRemainDate(WORD value) { m_Data.RemainDate = value; }

    // Forgets who fights (IDs, names, acceptance, days left) and clears the
    // score when there is one. The two levels are kept.
    void Clear();

    // The war's score, made on the first request and kept.
    FamilyWarRecord* GetFamilyWarRecord();

    // The scripts' view, made on the first request; it goes with the war.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagDBFamilyVS m_Data;
    int32_t m_FamilyLV = 0;
    int32_t m_VSFamilyLV = 0;
    std::unique_ptr<FamilyWarRecord> m_WarRecord;
    ScriptViewHolder<FamilyVS> m_View;
};
