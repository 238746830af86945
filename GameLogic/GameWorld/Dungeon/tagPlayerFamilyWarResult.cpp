/*
 * Packs one player's war score into bytes appended to the output, and keeps the name's sent length
 * in step with the name.
 */
#include "tagPlayerFamilyWarResult.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

void tagPlayerFamilyWarResult::SetPlayerName(const std::string& name)
{
    m_PlayerName = name;
    // The stored name stays whole; a 300-byte name gets length 255, and Write copies just that
    // many bytes.
    m_NameLen = static_cast<BYTE>(std::min<size_t>(name.size(), MaxNameLen));
}

void tagPlayerFamilyWarResult::Clear()
{
    *this = tagPlayerFamilyWarResult();
}

void tagPlayerFamilyWarResult::Write(std::string& out) const
{
    const size_t start = out.size();
    const int size = GetLength();
    out.resize(start + static_cast<size_t>(size));
    // Must follow the resize, which may move the string's storage. The writes below fill exactly
    // 15 bytes plus the name.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteDWORD(buf, pos, size, PlayerID);
    WriteBYTE(buf, pos, size, m_NameLen);
    WriteBuffer(buf, pos, size, m_PlayerName.data(), m_NameLen);
    WriteBYTE(buf, pos, size, Job);
    WriteWORD(buf, pos, size, LV);
    WriteBYTE(buf, pos, size, FlagCount);
    WriteWORD(buf, pos, size, Kill);
    WriteWORD(buf, pos, size, RebornCount);
    WriteWORD(buf, pos, size, SecondaryAttack);
}
