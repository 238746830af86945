/*
 * Builds values from single bytes by shifting, so neither the host's byte order nor the buffer's
 * alignment matters. Every access passes Check before it touches the buffer, and the position
 * moves last, which is what keeps it unchanged after a throw.
 */
#include "ByteCursor.h"

#include <cstring>

// The text reads, for example, "byte cursor overrun: 4 bytes at 6 of 8".
CursorOverrun::CursorOverrun(int pos, int width, int size)
    : std::out_of_range("byte cursor overrun: " + std::to_string(width) + " bytes at " +
                        std::to_string(pos) + " of " + std::to_string(size)),
      m_Pos(pos), m_Width(width), m_Size(size)
{
}

namespace
{
inline void Check(int pos, int width, int size)
{
    if (!CursorFits(pos, width, size))
        throw CursorOverrun(pos, width, size);
}

template <typename T>
T ReadLE(const void* buf, int& pos, int size)
{
    Check(pos, sizeof(T), size);
    const BYTE* p = static_cast<const BYTE*>(buf) + pos;
    T v = 0;
    // The lowest byte comes first: 34 12 reads as 0x1234. Each byte is widened to T before the
    // shift, as a shift of 32 or more would not be defined on an int.
    for (size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<T>(v | (static_cast<T>(p[i]) << (8 * i)));
    pos += sizeof(T);
    return v;
}

template <typename T>
void WriteLE(void* buf, int& pos, int size, T value)
{
    Check(pos, sizeof(T), size);
    BYTE* p = static_cast<BYTE*>(buf) + pos;
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
    pos += sizeof(T);
}
} // namespace

BYTE ReadBYTE(const void* buf, int& pos, int size) { return ReadLE<BYTE>(buf, pos, size); }
WORD ReadWORD(const void* buf, int& pos, int size) { return ReadLE<WORD>(buf, pos, size); }
DWORD ReadDWORD(const void* buf, int& pos, int size) { return ReadLE<DWORD>(buf, pos, size); }
int32_t ReadInt(const void* buf, int& pos, int size) { return static_cast<int32_t>(ReadDWORD(buf, pos, size)); }

double ReadDouble(const void* buf, int& pos, int size)
{
    // The bits are assembled as an integer and then copied, since reading them through a double
    // pointer would break the aliasing rules.
    uint64_t bits = ReadLE<uint64_t>(buf, pos, size);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ReadBuffer(const void* buf, int& pos, int size, void* dest, int n)
{
    // Check also refuses a negative n, so the test below only skips zero, where dest may be null
    // and memcpy must not be called.
    Check(pos, n, size);
    if (n > 0)
        std::memcpy(dest, static_cast<const BYTE*>(buf) + pos, n);
    pos += n;
}

void WriteBYTE(void* buf, int& pos, int size, BYTE value) { WriteLE<BYTE>(buf, pos, size, value); }
void WriteWORD(void* buf, int& pos, int size, WORD value) { WriteLE<WORD>(buf, pos, size, value); }
void WriteDWORD(void* buf, int& pos, int size, DWORD value) { WriteLE<DWORD>(buf, pos, size, value); }

void WriteDouble(void* buf, int& pos, int size, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLE<uint64_t>(buf, pos, size, bits);
}

void WriteBuffer(void* buf, int& pos, int size, const void* src, int n)
{
    Check(pos, n, size);
    if (n > 0)
        std::memcpy(static_cast<BYTE*>(buf) + pos, src, n);
    pos += n;
}
