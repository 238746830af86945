#pragma once
// One pet compensation as the database server sends it: a pet owed to an
// account, 405 bytes. The server keeps it for the scripts and interprets
// nothing in it.
#include "foundation/BaseType.h"

struct tagPetExpiation
{
    static constexpr int Length = 405;

    DWORD ExpiationIndex;
    char AccID[65];          // zero-terminated: its last byte is always 0
    double ExpiationTime;    // a date-time value
    DWORD NPCID;             // the pet's NPC type
    WORD Lv;
    DWORD Exp;
    WORD Friendliness;
    BYTE BindType;
    BYTE UseCreatorDrugCnt;
    char SkillIDList[300];   // zero-terminated: its last byte is always 0
    WORD HPTalent;
    WORD PhysicAtkTalent;
    WORD MagicAtkTalent;
    WORD PhysicDefTalent;
    WORD MagicDefTalent;
    // 0 when the database server had no pet compensation waiting.
    DWORD ResultFlag;

    tagPetExpiation();
    void Clear();
    int GetLength() const { return Length; }
    // Zeroes the record, then reads 405 bytes with both texts cut to their
    // last byte. A nonzero `length` below 405 refuses the record (0); a longer
    // one is read and logged with the given bytes. `avail` bounds what is
    // read: fewer than 405 bytes there refuse the record too. Returns 405, or
    // 0 when refused (the record then stays zero).
    int ReadData(const BYTE* data, int length, int avail);
};
