/*
 * Packs one billboard player by growing the output to the exact size and filling the new bytes in
 * place.
 */
#include "tagFBBillboardPlayer.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

void tagFBBillboardPlayer::SetPlayerName(const std::string& name)
{
    m_PlayerName = name;
    // Only the sent length is capped: a 300-byte name is stored whole with length 255.
    m_NameLen = static_cast<BYTE>(std::min<size_t>(name.size(), MaxNameLen));
}

void tagFBBillboardPlayer::Write(std::string& out) const
{
    const size_t start = out.size();
    const int size = GetLength();
    out.resize(start + static_cast<size_t>(size));
    // Taken after the resize, which may move the string's storage.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteDWORD(buf, pos, size, PlayerID);
    WriteBYTE(buf, pos, size, m_NameLen);
    WriteBuffer(buf, pos, size, m_PlayerName.data(), m_NameLen);
    WriteBYTE(buf, pos, size, Country);
    WriteDWORD(buf, pos, size, static_cast<DWORD>(Point));
}
