#include "RecordDump.h"

#include <vector>

#include "HexText.h"

namespace
{
// The unsigned little-endian value of `width` bytes.
long long ReadCount(const unsigned char* p, int width)
{
    long long v = 0;
    for (int i = 0; i < width && i < 4; ++i)
        v |= static_cast<long long>(p[i]) << (8 * i);
    return v;
}

int ElementWidth(const tagRecordField& f)
{
    return f.Width > 0 ? f.Width : 1;
}

void Mark(std::vector<unsigned char>& mask, long long first, long long end)
{
    const long long size = static_cast<long long>(mask.size());
    for (long long i = first < 0 ? 0 : first; i < end && i < size; ++i)
        mask[static_cast<size_t>(i)] = 1;
}

// Walks one record from `pos` over `count` bytes, marking its secret bytes.
// Returns where the record ends by its own lengths; at or past `count` once the
// bytes end inside it. `firstVariable` gets the start of its first variable
// part, if it has one inside the bytes.
long long Walk(const tagRecordLayout& layout, const unsigned char* data, int count, long long pos,
               std::vector<unsigned char>& mask, long long* firstVariable, int depth)
{
    std::vector<long long> starts(static_cast<size_t>(layout.FieldCount), -1);
    for (int i = 0; i < layout.FieldCount; ++i)
    {
        const tagRecordField& f = layout.Fields[i];
        starts[static_cast<size_t>(i)] = pos;
        long long span = static_cast<long long>(f.Width) * f.Count;
        if (f.LengthField >= 0)
        {
            if (firstVariable && *firstVariable < 0)
                *firstVariable = pos;
            const tagRecordField& c = layout.Fields[f.LengthField];
            const long long at = starts[static_cast<size_t>(f.LengthField)];
            if (at < 0 || at + c.Width > count)
                return count + 1LL;
            const long long n = ReadCount(data + at, c.Width);
            if (f.Kind == RecordFieldRecords)
            {
                span = 0;
                // Deep nesting never comes from a declaration; it would only
                // come from a broken table, so it stops the walk.
                if (!f.Nested || depth > 8)
                    return count + 1LL;
                for (long long k = 0; k < n && pos < count; ++k)
                    pos = Walk(f.Nested(), data, count, pos, mask, nullptr, depth + 1);
            }
            else
                span = n * ElementWidth(f);
        }
        if (f.Flags & RecordFieldSecret)
            Mark(mask, pos, pos + span);
        pos += span;
        if (pos > count)
            return pos;
    }
    return pos;
}
} // namespace

std::string RecordListHexStr(const tagRecordLayout& layout, const void* data, int count, int leading)
{
    if (!data || count <= 0)
        return std::string();
    if (!layout.HasSecret)
        return BinToHexStr(data, count);
    std::vector<unsigned char> mask(static_cast<size_t>(count), 0);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    long long pos = leading > 0 ? leading : 0;
    while (pos < count)
    {
        long long firstVariable = -1;
        const long long end = Walk(layout, bytes, count, pos, mask, &firstVariable, 0);
        // A record that ends past the bytes, or says it takes none, leaves no
        // place for the next one to start from.
        if (end > count || end <= pos)
        {
            if (firstVariable >= 0)
                Mark(mask, firstVariable, count);
            break;
        }
        pos = end;
    }
    return MaskedHexStr(data, count, mask.data());
}

std::string RecordHexStr(const tagRecordLayout& layout, const void* data, int count)
{
    if (!data || count <= 0)
        return std::string();
    if (!layout.HasSecret)
        return BinToHexStr(data, count);
    std::vector<unsigned char> mask(static_cast<size_t>(count), 0);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    long long firstVariable = -1;
    const long long end = Walk(layout, bytes, count, 0, mask, &firstVariable, 0);
    if (end != count && firstVariable >= 0)
        Mark(mask, firstVariable, count);
    return MaskedHexStr(data, count, mask.data());
}

std::string RecordHexStr(const tagRecordLayout* layout, const void* data, int count)
{
    return layout ? RecordHexStr(*layout, data, count) : BinToHexStr(data, count);
}
