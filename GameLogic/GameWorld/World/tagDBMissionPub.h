#pragma once
// One published mission as the scripts keep it: 13 bytes, zeroed when made.
#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagDBMissionPub
{
    DWORD MissionID = 0;
    BYTE MissinoPubType = 0;
    DWORD PubID = 0;
    BYTE Reserved[4] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagDBMissionPub) == 13, "tagDBMissionPub is 13 bytes");
