#pragma once
// A large trade, for the database server's log: 56 bytes, the inner record of
// a typed string of type 33.
#include <string>

#include "foundation/BaseType.h"

struct tagDBHugeTrade
{
    static constexpr int Length = 56;
    static constexpr BYTE StringType = 33;
    static constexpr int ValueCount = 10;

    double Time = 0;   // date-time value
    DWORD Value[ValueCount] = {};   // Value1 ... Value10

    std::string GetBuffer() const;
};
