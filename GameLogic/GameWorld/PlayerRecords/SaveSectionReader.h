#pragma once
// Walks a login buffer (the same format as a save body) section by section:
// the data record, then sections of a 32-bit little-endian record count and
// that many records back to back, and blocks that their owner reads itself.
// The login, a change-of-map arrival and the mirror set-up all read through
// it.
//
// A section is taken whole or not at all. Its count must leave room for that
// many records within the buffer, and every record must read; otherwise the
// section is refused with the record's error line "Error in <record> : %s "
// (the bytes from the section's start to the buffer's end in hexadecimal),
// nothing of it is handed out, and the position stays at the section's start.
// The reader never reads past the buffer.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/BaseType.h"
#include "foundation/ByteCursor.h"
#include "foundation/RecordLayout.h"

class SaveSectionReader
{
public:
    // Reads `size` bytes from `data`, starting at `pos`.
    SaveSectionReader(const BYTE* data, int size, int pos = 0)
        : m_Data(data), m_Size(data && size > 0 ? size : 0), m_Pos(pos < 0 ? 0 : pos)
    {
    }

    int GetPos() const { return m_Pos; }
    int GetRemain() const { return m_Size - m_Pos; }
    bool AtEnd() const { return m_Pos >= m_Size; }

    // One record read at the position with its own reader (length 0: the
    // buffer's framing vouches for it). False, logged, when the bytes end
    // inside it.
    template <class R>
    bool ReadRecord(R& record, const char* name)
    {
        const int used = record.ReadData(m_Data + m_Pos, 0, m_Size - m_Pos);
        if (used <= 0)
            return Refuse(m_Pos, name, LayoutOf<R>(), 0);
        m_Pos += used;
        return true;
    }

    // One counted section of records of R (fixed-size records carry a static
    // Length, the item record its fixed part as FixedLength).
    template <class R>
    bool ReadSection(std::vector<R>& records, const char* name)
    {
        const int start = m_Pos;
        if (!CursorFits(start, 4, m_Size))
            return Refuse(start, name, LayoutOf<R>(), 4);
        int pos = start;
        const DWORD count = ReadDWORD(m_Data, pos, m_Size);
        // The count alone never decides how far the buffer is read, nor how
        // much is allocated.
        if (static_cast<int64_t>(count) * MinLength<R>() > static_cast<int64_t>(m_Size - pos))
            return Refuse(start, name, LayoutOf<R>(), 4);
        std::vector<R> read(count);
        for (R& record : read)
        {
            const int used = record.ReadData(m_Data + pos, 0, m_Size - pos);
            if (used <= 0)
                return Refuse(start, name, LayoutOf<R>(), 4);
            pos += used;
        }
        records = std::move(read);
        m_Pos = pos;
        return true;
    }

    // A block that its owner reads: `reader` gets the bytes from the position
    // and how many remain, and answers the bytes it used (0 or less: refused).
    bool ReadBlock(const std::function<int(const BYTE* data, int avail)>& reader, const char* name);

private:
    template <class R>
    static int64_t MinLength()
    {
        if constexpr (requires { R::FixedLength; })
            return R::FixedLength;
        else
            return R::Length;
    }

    // The record's field table, so that a refusal line masks its secrets.
    template <class R>
    static const tagRecordLayout* LayoutOf()
    {
        if constexpr (requires { R::Layout(); })
            return &R::Layout();
        else
            return nullptr;
    }

    // Logs the refusal of what starts at `start` (records of `layout` behind
    // `leading` bytes of count) and answers false.
    bool Refuse(int start, const char* name, const tagRecordLayout* layout = nullptr, int leading = 0) const;

    const BYTE* m_Data;
    int m_Size;
    int m_Pos;
};
