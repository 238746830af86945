/*
 * Finds a slot's entry, first making each missing page up to it, so no page below the count is
 * null.
 */
#include "PlayerSendFacts.h"

#include <cstdlib>

#include "foundation/LogFront.h"

PlayerSendFacts& PlayerSendFacts::At(DWORD slot)
{
    const size_t page = slot >> kPageBits;
    if (page >= kMaxPages)
    {
        GetLog()->SystemError("PlayerSendFacts: reference slot %u is past the room of the send facts", slot);
        std::abort();
    }
    while (s_PageCount <= page)
        s_Pages[s_PageCount++] = new PlayerSendFacts[size_t(1) << kPageBits];
    // Slot 600 is entry 88 of page 2.
    return s_Pages[page][slot & kPageMask];
}
