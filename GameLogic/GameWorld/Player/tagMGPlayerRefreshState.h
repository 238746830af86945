#pragma once
// A property of a player that the GameServer tracks has changed: the refresh
// code (the CDBPlayerRefresh_ constants) and two values. 11 bytes, group 1,
// type 2, sent to the GameServer.
#include <string>

#include "foundation/BaseType.h"

struct tagMGPlayerRefreshState
{
    static constexpr int Length = 11;
    static constexpr BYTE Cmd = 0x01;
    static constexpr BYTE SubCmd = 0x02;

    BYTE RefreshType = 0;
    DWORD Value = 0;
    DWORD ValueEx = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
