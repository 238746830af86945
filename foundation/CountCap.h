#pragma once
// A count that a script gives sizes a list, a table or a pack. Each has the
// cap its record or type gives: a larger count is refused before anything is
// emptied or made, with one line naming the call, so that one call can
// neither take the server's memory nor lose what the object held.
#include <cstdint>

// True when `count` is at most `cap`; otherwise logs the warning
// "<caller> count <count> is more than <cap>, refused" and answers false.
bool CountWithinCap(const char* caller, int32_t count, int32_t cap);
