#pragma once
// The small pieces the generated record readers and writers share, on top of
// the byte cursor: a length or count cut to what its field can say, texts whose
// length is a field, and the check that a count's entries fit before any is
// made.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "BaseType.h"
#include "ByteCursor.h"

// A container's size as the record says it: never more than `cap`, so that a
// length or count field always matches what follows it.
inline int RecordCap(size_t size, int cap)
{
    return size < static_cast<size_t>(cap) ? static_cast<int>(size) : cap;
}

// The total length of the first `count` nested records.
template <typename T>
int RecordSumLength(const std::vector<T>& entries, int count)
{
    int length = 0;
    for (int i = 0; i < count; ++i)
        length += entries[static_cast<size_t>(i)].GetLength();
    return length;
}

// Throws CursorOverrun unless `count` entries of at least `width` bytes each
// fit at `pos`: a count that runs past the bytes is refused before anything
// is allocated for it.
inline void RecordCheckCount(int pos, DWORD count, int width, int size)
{
    const long long need = static_cast<long long>(count) * width;
    if (!CursorFits(pos, 0, size) || need > size - pos)
        throw CursorOverrun(pos, need > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(need), size);
}

// Reads `length` bytes at `pos` into `out`; throws CursorOverrun, reading
// nothing, when they run past `size`.
inline void RecordReadText(const BYTE* data, int& pos, int size, std::string& out, DWORD length)
{
    RecordCheckCount(pos, length, 1, size);
    out.assign(reinterpret_cast<const char*>(data) + pos, length);
    pos += static_cast<int>(length);
}

// A fixed-width text held as a string: its bytes up to the first zero, the
// last byte taken as 0.
inline std::string RecordReadFixedText(const BYTE* data, int& pos, int size, int width)
{
    RecordCheckCount(pos, static_cast<DWORD>(width), 1, size);
    const char* text = reinterpret_cast<const char*>(data) + pos;
    pos += width;
    return std::string(text, strnlen(text, static_cast<size_t>(width - 1)));
}

// A string written into a fixed-width text: cut to the width, zero-padded.
inline void RecordWriteFixedText(BYTE* buf, int& pos, int size, const std::string& text, int width)
{
    if (!CursorFits(pos, width, size))
        throw CursorOverrun(pos, width, size);
    const int n = RecordCap(text.size(), width);
    std::memcpy(buf + pos, text.data(), static_cast<size_t>(n));
    std::memset(buf + pos + n, 0, static_cast<size_t>(width - n));
    pos += width;
}
