/*
 * Fills a pet compensation record from raw database bytes and turns its fixed-width text fields
 * and its stored time into strings on request.
 */
#include "PetExpiation.h"

#include "FixedText.h"
#include "foundation/DateTime.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int PetExpiation::ReadData(const BYTE* data, int length)
{
    // A null pointer or a negative length counts as 0 bytes, so neither the read nor the hex dump
    // below goes through it.
    const int avail = data && length > 0 ? length : 0;
    const int read = m_Data.ReadData(data, avail, avail);
    if (read == 0)
        GetLog()->Error("Error in tagPetExpiation : %s ", BinToHexStr(data, avail).c_str());
    return read;
}

std::string PetExpiation::GetAccID() const
{
    return GetFixedText(m_Data.AccID, sizeof m_Data.AccID);
}

std::string PetExpiation::GetSkillIDList() const
{
    return GetFixedText(m_Data.SkillIDList, sizeof m_Data.SkillIDList);
}

const std::string& PetExpiation::GetExpiationTime()
{
    m_TimeText = FormatTimeStr(m_Data.ExpiationTime);
    return m_TimeText;
}
