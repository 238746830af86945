#pragma once
// Counts every change of what the cells and zones of any grid list: an object
// listed or taken out, a grid's layers made anew or gone. What a walk over the
// lists gathered is what they list while the count stands, so the sight
// collections of the viewers around one place may gather it once.
#include <cstdint>

namespace GridListing
{
// Starts at 1, so that 0 never stands for a count (ChangeCount.h).
uint64_t Count();
void NoteChanged();
} // namespace GridListing
