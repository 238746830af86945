#pragma once
// One player of a dungeon's billboard as the client sees it: ID, name,
// country and points. 10 bytes plus the name on the wire.
#include <string>

#include "foundation/BaseType.h"

struct tagFBBillboardPlayer
{
    static constexpr int FixedLength = 10;
    // The name's length travels in one byte.
    static constexpr int MaxNameLen = 255;

    DWORD PlayerID = 0;
    BYTE Country = 0;
    int32_t Point = 0;

    // Stores the name and its length. A name longer than the length byte can
    // describe goes out cut to 255 bytes, so that the length always matches
    // the bytes that follow it.
    void SetPlayerName(const std::string& name);
    const std::string& GetPlayerName() const { return m_PlayerName; }
    BYTE GetNameLen() const { return m_NameLen; }

    int GetLength() const { return FixedLength + m_NameLen; }
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;

private:
    BYTE m_NameLen = 0;
    std::string m_PlayerName;
};
