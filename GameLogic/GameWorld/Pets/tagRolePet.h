#pragma once
// One pet as a player's save data holds it: 107 bytes. The 1- and 2-byte
// fields are unsigned; the reserved bytes are kept as loaded.
// Written by hand: a refused record keeps what it held, and a given length
// below the record is refused without a log line while a buffer too short
// for it is logged; neither saved-record rule of the record tables reads so.
#include <string>

#include "foundation/BaseType.h"

struct tagRolePet
{
    static constexpr int Length = 107;

    DWORD PetID;     // MakePetID (PlayerID, PetIndex)
    DWORD PlayerID;  // the owner
    DWORD NPCID;     // the pet's NPC type
    char Name[24];   // zero-terminated: its last byte is always 0 once read
    WORD Friendliness;
    DWORD HP;
    DWORD HPEx;
    BYTE Reserved1[4];
    WORD LV;
    DWORD Exp;
    WORD HPTalent;
    WORD MPTalent;
    WORD PhysicAtkTalent;
    WORD MagicAtkTalent;
    WORD PhysicDefTalent;
    WORD MagicDefTalent;
    BYTE BindType;
    DWORD STR;
    DWORD PNE;
    DWORD PHY;
    DWORD CON;
    BYTE Pos;
    BYTE DailyTrainCnt;
    DWORD RemainTrainTime;
    BYTE UseCreatorDrugCnt;
    WORD LeftPoints;
    BYTE AIMode;
    BYTE IsBattle;
    DWORD BattlePower;
    BYTE IncreateSkillCnt;
    BYTE TrainType;
    BYTE PetIndex;   // 0 .. 4
    BYTE Reserved2[4];

    tagRolePet();
    void Clear();
    int GetLength() const { return Length; }
    std::string GetName() const;
    // Reads 107 bytes from at most `avail`, the name cut to its last byte. A
    // nonzero `length` below 107 reads nothing (0); a longer one is read and
    // logged with the given bytes. Fewer than 107 bytes to read refuse the
    // record with its error line (0). A refused record is left as it was.
    int ReadData(const BYTE* data, int length, int avail);
    std::string GetBuffer() const;
};
