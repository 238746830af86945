#pragma once
// Counts every change of what sight admission reads of an object as a
// candidate without the grids listing anything anew: its visibility, sight
// level and sight type, its type, ID, position and destination, its empty,
// dead and NPC-kind bits, its unique ID and reference, its index in the NPC
// manager, and an object made or gone. What the viewers of one kind at one
// spot admitted from one gathering stands while this count and the grids'
// listing count (GridListing.h) stand, so they may admit it once.
#include <cstdint>

namespace CandidateFacts
{
// Starts at 1, so that 0 never stands for a count (ChangeCount.h).
uint64_t Count();
void NoteChanged();
// A change of an object's position or destination alone: Count moves, and
// AdmissionCount does not. Without the vision fix the box collections admit
// a candidate by everything else, so what they admit from one set of
// candidates stands while AdmissionCount stands.
void NoteCourseChanged();
uint64_t AdmissionCount();
} // namespace CandidateFacts
