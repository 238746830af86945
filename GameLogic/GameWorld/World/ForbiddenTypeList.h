#pragma once
// A set of type numbers (item or skill types) the scripts forbid an object to
// use: one entry per type, in ascending order of the type read as unsigned
// 32 bits, reached by position. The server only keeps it; the scripts that
// handle a use read it.
#include "tagForbiddenElem.h"
#include "foundation/AIndexList.h"

class ForbiddenTypeList
{
public:
    // Adds the type at its place; nothing when it is there already.
    void Append(int type)
    {
        const DWORD key = static_cast<DWORD>(type);
        if (m_Types.FindIndex(key) >= 0)
            return;
        m_Types.AddEx(key, new tagForbiddenElem{type});
    }
    // Nothing when the type is absent.
    void Delete(int type) { m_Types.DeleteKey(static_cast<DWORD>(type)); }
    // The type's position; -1 when absent.
    int IndexOf(int type) { return m_Types.FindIndex(static_cast<DWORD>(type)); }
    int Count() const { return m_Types.GetCount(); }
    // The type at the position; -1 outside 0 .. count-1.
    int At(int index) const
    {
        const tagForbiddenElem* elem = m_Types.GetAt(index);
        return elem ? elem->SkillType : -1;
    }
    void Clear() { m_Types.Clear(); }

private:
    AIndexList<tagForbiddenElem> m_Types{true};
};
