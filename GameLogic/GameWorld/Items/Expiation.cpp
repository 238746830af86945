/*
 * Decodes one serialized compensation into the held record and gives its time and account out as
 * strings.
 */
#include "Expiation.h"

#include "FixedText.h"
#include "foundation/DateTime.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

int Expiation::ReadData(const BYTE* data, int length)
{
    // Null data or a negative length counts as 0 bytes, for the read and for the dump alike.
    const int avail = data && length > 0 ? length : 0;
    const int read = m_Data.ReadData(data, avail, avail);
    if (read == 0)
        GetLog()->Error("Error in tagExpiation : %s ", RecordHexStr(tagExpiation::Layout(), data, avail).c_str());
    return read;
}

std::string Expiation::GetExpiationTime() const
{
    return FormatDateTimeStr(m_Data.ExpiationTime);
}

std::string Expiation::GetAccID() const
{
    return GetFixedText(m_Data.AccID, sizeof m_Data.AccID);
}
