/*
 * Lets a count up to and including its cap pass and logs each refusal.
 */
#include "CountCap.h"

#include "LogFront.h"

bool CountWithinCap(const char* caller, int32_t count, int32_t cap)
{
    if (count <= cap)
        return true;
    GetLog()->Warning("%s count %d is more than %d, refused", caller, count, cap);
    return false;
}
