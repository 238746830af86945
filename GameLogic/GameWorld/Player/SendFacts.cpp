/*
 * Grows the table to reach the slot, which can move every entry, then resets that entry.
 */
#include "SendFacts.h"

SendFacts& SendFacts::Enter(DWORD slot)
{
    if (slot >= s_Table.size())
        s_Table.resize(size_t(slot) + 1);
    s_Table[slot] = SendFacts();
    return s_Table[slot];
}
