#pragma once
// The key of a forbidden drop: a 32-bit first key and an 8-bit second key,
// ordered by the first as an unsigned number, then by the second.
#include "foundation/BaseType.h"

struct tagDBGameWorldDropKey
{
    DWORD FirstKey = 0;
    BYTE SecondKey = 0;

    bool operator<(const tagDBGameWorldDropKey& o) const
    {
        return FirstKey != o.FirstKey ? FirstKey < o.FirstKey : SecondKey < o.SecondKey;
    }
    bool operator==(const tagDBGameWorldDropKey& o) const { return FirstKey == o.FirstKey && SecondKey == o.SecondKey; }
};
