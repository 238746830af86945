#pragma once
// A byte string a script passes beside a length of its own (a packet body,
// event data): its bytes and how many there are, zero bytes included, so
// that the method can refuse a length that runs past them. The scripts pass
// a byte string or None (no bytes); error texts call the parameter 'char *'
// (IPY_GameWorld1.i converts it).
#include <cstddef>

struct ScriptBytes
{
    const char* Data = nullptr;
    size_t Size = 0;

    // How many bytes a length of the script's own takes of these: none for a
    // length of 0 or less, never more than there are.
    int Take(int length) const
    {
        if (length <= 0)
            return 0;
        return Size < static_cast<size_t>(length) ? static_cast<int>(Size) : length;
    }
};
