/*
 * Reads and writes the GM address section through the shared section helpers, and compares
 * addresses by their trimmed text.
 */
#include "PlayerGMIPList.h"

#include "FixedText.h"
#include "SaveSection.h"
#include "SaveSectionReader.h"

namespace
{
// Without spaces and control characters at either end.
std::string Trimmed(const std::string& text)
{
    // Both scans stop where they meet, so an empty or all-blank text gives "". The casts keep
    // bytes from 0x80 up from reading as negative and being trimmed.
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

bool PlayerGMIPList::Load(SaveSectionReader& reader)
{
    return reader.ReadSection(m_List, "tagDBGMIP");
}

std::string PlayerGMIPList::GetSaveData() const
{
    return SaveSection::Write(m_List);
}

bool PlayerGMIPList::IsPermitted(const std::string& ip) const
{
    const std::string own = Trimmed(ip);
    for (const tagDBGMIP& record : m_List)
        if (Trimmed(GetFixedText(record.IP, sizeof record.IP)) == own)
            return true;
    return false;
}
