#pragma once
// One mail as the database server sends it: 113 bytes of fixed fields with the
// content between `ContentLen` and the two flags.
#include <string>

#include "foundation/BaseType.h"

struct tagDBMailList
{
    static constexpr int FixedLength = 113;

    DWORD SenderID;
    DWORD ReceverID;
    char MailID[40];
    BYTE MailType;
    char SenderName[33];
    char Title[21];
    DWORD Money;
    BYTE LetterType;
    BYTE ExistTime;
    WORD ContentLen;   // always the length of Content
    std::string Content;
    BYTE TitleUseSysMessage;
    BYTE ContentUseSysMessage;

    tagDBMailList();
    void Clear();
    int GetLength() const { return FixedLength + static_cast<int>(Content.size()); }
    // Reads the record from `data` (`avail` bytes there). A nonzero `length`
    // below 113 refuses it; a length that differs from what was read is logged
    // with the given bytes. Returns the bytes read, 0 when refused or cut short.
    int ReadData(const BYTE* data, int length, int avail);
};
