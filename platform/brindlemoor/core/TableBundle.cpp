/*
 * Converts between a list of named texts and one flat buffer. MakeTableBundle writes each entry's
 * lengths and bytes in turn, and ReadTableBundle walks the same layout with one cursor, so a
 * change to either must be matched in the other. The reader returns entries only when the whole
 * buffer parses; one bad entry throws away the rest.
 */
#include "TableBundle.h"

#include <climits>
#include <set>
#include <stdexcept>

#include "GameTextTable.h"
#include "foundation/ByteCursor.h"

std::vector<std::pair<std::string, std::string>> ReadTableBundle(const BYTE* data, size_t size,
                                                                 const std::string& source)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // Tested before the pointer, so a null buffer of size 0 is an empty bundle and not an error.
    if (size == 0)
        return entries;
    if (!data || size > INT_MAX)
        throw GameDataError(source + ": a bundle of " + std::to_string(size) + " bytes cannot be read");
    const int limit = static_cast<int>(size);
    std::set<std::string> names;
    int pos = 0;
    while (pos < limit)
    {
        const int start = pos;
        try
        {
            const BYTE nameLength = ReadBYTE(data, pos, limit);
            if (nameLength == 0)
                throw GameDataError(source + ": the entry at byte " + std::to_string(start) + " has no name");
            std::string name(static_cast<size_t>(nameLength), '\0');
            ReadBuffer(data, pos, limit, name.data(), nameLength);
            const DWORD textLength = ReadDWORD(data, pos, limit);
            // Compares with the bytes left instead of adding to pos, which a huge length would
            // overflow. With limit 10 and pos 7, a length of 4 is refused.
            if (textLength > static_cast<DWORD>(limit - pos))
                throw CursorOverrun(pos, static_cast<int>(textLength > INT_MAX ? INT_MAX : textLength), limit);
            std::string text(reinterpret_cast<const char*>(data) + pos, textLength);
            pos += static_cast<int>(textLength);
            if (!names.insert(name).second)
                throw GameDataError(source + ": " + name + " appears twice (entry at byte " + std::to_string(start) +
                                    ")");
            entries.emplace_back(std::move(name), std::move(text));
        }
        catch (const CursorOverrun&)
        {
            // Reports start, since pos may already have moved into the broken entry.
            throw GameDataError(source + ": the entry at byte " + std::to_string(start) + " is cut short");
        }
    }
    return entries;
}

std::string MakeTableBundle(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    for (const auto& [name, text] : entries)
    {
        if (name.empty() || name.size() > 255)
            throw std::invalid_argument("table bundle: a name must be 1 .. 255 bytes");
        out += static_cast<char>(name.size());
        out += name;
        const DWORD n = static_cast<DWORD>(text.size());
        // Lowest byte first: a text of 258 bytes gets the length bytes 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((n >> (8 * i)) & 0xFF);
        out += text;
    }
    return out;
}
