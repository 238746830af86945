#pragma once
// The code of a fixed-size saved record, made from one list of its fields in
// wire order. FIELDS(NUM, TEXT, BYTES) names each field once: NUM(kind, name)
// for a number that the byte cursor reads and writes as Read<kind> and
// Write<kind> (BYTE, WORD, DWORD, Double), TEXT(name) for a GBK text whose
// last byte the reader forces to 0, BYTES(name) for bytes kept as they came
// (reserved bytes travel back unchanged).
//
// MS_FIXED_RECORD_CODEC(Type, FIELDS) defines, for a packed struct Type with
// a static Length:
// - the constructor and Clear, which zero the record;
// - ReadData(data, length, avail): zeroes the record; a nonzero length below
//   Length refuses it (0, the record stays zero); then reads Length bytes,
//   never past `avail` (fewer refuse the record); a nonzero length above
//   Length is logged with the record's error line "Error in <Type> : %s " and
//   the given bytes in hexadecimal, and the record stays read. Returns Length
//   or 0;
// - GetBuffer(): the record's Length bytes.
#include <cstring>
#include <string>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

#define MS_FR_READ_NUM(kind, name) name = Read##kind(data, pos, avail);
#define MS_FR_READ_TEXT(name)                        \
    ReadBuffer(data, pos, avail, name, sizeof name); \
    name[sizeof name - 1] = 0;
#define MS_FR_READ_BYTES(name) ReadBuffer(data, pos, avail, name, sizeof name);
#define MS_FR_WRITE_NUM(kind, name) Write##kind(buf, pos, Length, name);
#define MS_FR_WRITE_BUFFER(name) WriteBuffer(buf, pos, Length, name, sizeof name);

#define MS_FIXED_RECORD_CODEC(Type, FIELDS)                                                                      \
    Type::Type()                                                                                                 \
    {                                                                                                            \
        Clear();                                                                                                 \
    }                                                                                                            \
    void Type::Clear()                                                                                           \
    {                                                                                                            \
        std::memset(static_cast<void*>(this), 0, sizeof *this);                                                  \
    }                                                                                                            \
    int Type::ReadData(const BYTE* data, int length, int avail)                                                  \
    {                                                                                                            \
        Clear();                                                                                                 \
        if (length != 0 && length < Length)                                                                      \
            return 0;                                                                                            \
        if (!data || !CursorFits(0, Length, avail))                                                              \
            return 0;                                                                                            \
        int pos = 0;                                                                                             \
        FIELDS(MS_FR_READ_NUM, MS_FR_READ_TEXT, MS_FR_READ_BYTES)                                                \
        if (length != 0 && length != Length)                                                                     \
            GetLog()->Error("Error in " #Type " : %s ", BinToHexStr(data, length < avail ? length : avail).c_str()); \
        return Length;                                                                                           \
    }                                                                                                            \
    std::string Type::GetBuffer() const                                                                          \
    {                                                                                                            \
        std::string out(Length, '\0');                                                                           \
        BYTE* buf = reinterpret_cast<BYTE*>(out.data());                                                         \
        int pos = 0;                                                                                             \
        FIELDS(MS_FR_WRITE_NUM, MS_FR_WRITE_BUFFER, MS_FR_WRITE_BUFFER)                                          \
        return out;                                                                                              \
    }
