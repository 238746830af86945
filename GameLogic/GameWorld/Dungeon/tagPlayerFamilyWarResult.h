#pragma once
// One player's score in a family war as the client sees it. 15 bytes plus the
// name on the wire.
#include <string>

#include "foundation/BaseType.h"

struct tagPlayerFamilyWarResult
{
    static constexpr int FixedLength = 15;
    // The name's length travels in one byte.
    static constexpr int MaxNameLen = 255;

    DWORD PlayerID = 0;
    BYTE Job = 0;
    WORD LV = 0;
    BYTE FlagCount = 0;
    WORD Kill = 0;
    WORD RebornCount = 0;
    WORD SecondaryAttack = 0;

    // Stores the name and its length. A name longer than the length byte can
    // describe goes out cut to 255 bytes, so that the length always matches
    // the bytes that follow it.
    void SetPlayerName(const std::string& name);
    const std::string& GetPlayerName() const { return m_PlayerName; }
    BYTE GetNameLen() const { return m_NameLen; }

    // Every field 0 and the name empty.
    void Clear();
    int GetLength() const { return FixedLength + m_NameLen; }
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;

private:
    BYTE m_NameLen = 0;
    std::string m_PlayerName;
};
