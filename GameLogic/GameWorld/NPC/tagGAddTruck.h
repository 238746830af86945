#pragma once
// A truck appears, told to the GameServer (3, 1): owner, country, truck and
// map IDs and the truck's name behind a two-byte length; 18 + n bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGAddTruck
{
    static constexpr int FixedLength = 18;
    static constexpr BYTE Cmd = 0x03;
    static constexpr BYTE SubCmd = 0x01;
    // The name's length is two bytes.
    static constexpr int MaxNameLength = 0xFFFF;

    DWORD OwnerID = 0;
    BYTE Country = 0;
    DWORD TruckID = 0;
    DWORD MapID = 0;
    // At most MaxNameLength bytes go out.
    std::string Name;

    int GetNameLength() const;
    int GetLength() const { return FixedLength + GetNameLength(); }
    void Write(std::string& out) const;
};
