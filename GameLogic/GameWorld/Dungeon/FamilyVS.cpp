/*
 * Wraps the war's data record, turning its fixed-size name fields into strings and back, and makes
 * the score object when it is first needed.
 */
#include "FamilyVS.h"

#include "FamilyWarRecord.h"
#include "FixedText.h"

// Defined here because unique_ptr needs the complete FamilyWarRecord to delete it.
FamilyVS::FamilyVS() = default;

FamilyVS::~FamilyVS() = default;

std::string FamilyVS::GetFamilyName() const
{
    return GetFixedText(m_Data.FamilyName, tagDBFamilyVS::NameSize);
}

void FamilyVS::SetFamilyName(const std::string& name)
{
    SetFixedText(m_Data.FamilyName, tagDBFamilyVS::NameSize, name);
}

std::string FamilyVS::GetVSFamilyName() const
{
    return GetFixedText(m_Data.VSFamilyName, tagDBFamilyVS::NameSize);
}

void FamilyVS::SetVSFamilyName(const std::string& name)
{
    SetFixedText(m_Data.VSFamilyName, tagDBFamilyVS::NameSize, name);
}

void FamilyVS::Clear()
{
    m_Data.Clear();
    // Cleared in place, so a pointer from GetFamilyWarRecord stays valid.
    if (m_WarRecord)
        m_WarRecord->Clear();
}

FamilyWarRecord* FamilyVS::GetFamilyWarRecord()
{
    if (!m_WarRecord)
        m_WarRecord = std::make_unique<FamilyWarRecord>();
    return m_WarRecord.get();
}
