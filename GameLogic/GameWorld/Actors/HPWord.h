#pragma once
// HP values (an actor's maximum HP, an NPC's HP, hurt and hate amounts) are
// pairs of signed 32-bit words: the low word and the "Ex" word, which only the
// scripts combine into one value. The server stores, copies, adds and compares
// each word on its own: a sum that passes the top of a word wraps within that
// word and never carries into the other.
#include <cstdint>

// a + b within one word, wrapping at 32 bits.
constexpr int32_t AddHPWord(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
