/*
 * Holds the reader's untemplated half: handing a block to its owner, and logging a refusal.
 */
#include "SaveSectionReader.h"

#include "foundation/HexText.h"
#include "foundation/RecordDump.h"
#include "foundation/LogFront.h"

bool SaveSectionReader::ReadBlock(const std::function<int(const BYTE* data, int avail)>& reader, const char* name)
{
    const int used = AtEnd() ? 0 : reader(m_Data + m_Pos, m_Size - m_Pos);
    // An owner claiming more bytes than remain is refused too, so the position never passes the
    // end.
    if (used <= 0 || used > m_Size - m_Pos)
        return Refuse(m_Pos, name);
    m_Pos += used;
    return true;
}

bool SaveSectionReader::Refuse(int start, const char* name, const tagRecordLayout* layout, int leading) const
{
    // A start beyond the end, say 50 of 40, logs no bytes.
    const int rest = start < m_Size ? m_Size - start : 0;
    std::string hex;
    if (rest > 0)
        hex = layout ? RecordListHexStr(*layout, m_Data + start, rest, leading < rest ? leading : rest)
                     : BinToHexStr(m_Data + start, rest);
    GetLog()->Error("Error in %s : %s ", name, hex.c_str());
    return false;
}
