#pragma once
// The byte cursor: fixed-width little-endian values read and written at a
// moving position in a raw buffer. Every packet and record codec is built on it.
//
// Bytes come from peers, saved records and files, so every call knows where its
// buffer ends: a read or write that would pass `size` moves nothing, leaves the
// position where it was and throws CursorOverrun. Record readers catch it and
// report their own "Error in tag<Name> : %s " line; nothing is ever read from
// beyond the buffer.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "BaseType.h"

class CursorOverrun : public std::out_of_range
{
public:
    CursorOverrun(int pos, int width, int size);
    int Pos() const { return m_Pos; }
    int Width() const { return m_Width; }
    int Size() const { return m_Size; }

private:
    int m_Pos;
    int m_Width;
    int m_Size;
};

// True when `width` bytes fit at `pos` in a buffer of `size` bytes.
inline bool CursorFits(int pos, int width, int size)
{
    return pos >= 0 && width >= 0 && size >= 0 && pos <= size && width <= size - pos;
}

BYTE ReadBYTE(const void* buf, int& pos, int size);
WORD ReadWORD(const void* buf, int& pos, int size);
DWORD ReadDWORD(const void* buf, int& pos, int size);
int32_t ReadInt(const void* buf, int& pos, int size);   // a DWORD taken as signed
double ReadDouble(const void* buf, int& pos, int size);
void ReadBuffer(const void* buf, int& pos, int size, void* dest, int n);

void WriteBYTE(void* buf, int& pos, int size, BYTE value);
void WriteWORD(void* buf, int& pos, int size, WORD value);
void WriteDWORD(void* buf, int& pos, int size, DWORD value);
void WriteDouble(void* buf, int& pos, int size, double value);
void WriteBuffer(void* buf, int& pos, int size, const void* src, int n);

// Whether `bytes` hold exactly one record of that kind: it reads whole from
// the start and leaves nothing over. Nothing is logged, so that a check run on
// every packet can ask it.
template <class Record>
bool ReadRecordExactly(const BYTE* bytes, int length, Record& record)
{
    int pos = 0;
    try
    {
        record.Read(bytes, pos, length);
    }
    catch (const CursorOverrun&)
    {
        return false;
    }
    return pos == length;
}
