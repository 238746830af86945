#pragma once
// Writes a section of a save body: the 32-bit little-endian count of the
// records, then each record's bytes in order. A section with no record is
// four zero bytes.
#include <string>
#include <vector>

#include "foundation/BaseType.h"
#include "foundation/CommonHelpers.h"

class SaveSection
{
public:
    template <class R>
    static std::string Write(const std::vector<R>& records)
    {
        std::string bytes;
        for (const R& record : records)
            bytes += record.GetBuffer();
        return PrependDWORD(bytes, static_cast<DWORD>(records.size()));
    }
};
