#pragma once
// The exception a script interface method throws when its assertion fails:
// an unbound view, a missing object, an index out of range. Its type alone
// says what happened; it is always thrown zero-filled and nobody reads it.
#include "foundation/BaseType.h"

struct tagPythonExceptionType
{
    DWORD Value1;
    DWORD Value2;
};
static_assert(sizeof(tagPythonExceptionType) == 8);

// Writes "assert fail: (<subject>)" at Fatal and throws tagPythonExceptionType.
[[noreturn]] void PyAssertFail(const char* subject);

// The interface assertion: the subject's own text goes into the line, so
// IPY_ASSERT(m_Instance) logs "assert fail: (m_Instance)".
#define IPY_ASSERT(subject)              \
    do                                   \
    {                                    \
        if (!(subject))                  \
            PyAssertFail(#subject);      \
    } while (0)
