#pragma once
// The bytes a record must have on the wire, written out one by one.
#include <initializer_list>
#include <string>

inline std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}
