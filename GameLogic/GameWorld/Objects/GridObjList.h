#pragma once
// The objects that one cell or zone of the zone grid lists, in ascending order
// of their unique IDs: the sight collectors read these lists for every
// candidate of every refresh. The count lies in the cell itself and the
// entries in one array behind a single pointer, so that a collector passes
// over an empty cell without leaving it and reaches the objects of a full one
// in one step. The array is made on first use and kept.
#include <cstddef>
#include <memory>

#include "foundation/BaseType.h"

class GameObj;

class GridObjList
{
public:
    int GetCount() const { return m_Count; }
    // The object at a position; null outside 0 .. count - 1.
    GameObj* GetAt(int index) const
    {
        return index < 0 || index >= m_Count ? nullptr : m_Entries[size_t(index)].Obj;
    }
    // Asks the processor to fetch the entries ahead of a walk.
    void PrefetchEntries() const
    {
        if (m_Count != 0)
            __builtin_prefetch(m_Entries.get());
    }
    // Calls visit(object, position) for every entry in list order. visit must
    // not change the list.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        const Entry* entries = m_Entries.get();
        for (int i = 0; i < m_Count; ++i)
            visit(entries[i].Obj, i);
    }
    // Lists the object under its unique ID; false (nothing changes) when the
    // ID is listed already.
    bool Add(DWORD uniqueID, GameObj* obj);
    // Removes the unique ID; false when it is not listed.
    bool Delete(DWORD uniqueID);

private:
    struct Entry
    {
        DWORD Key;
        GameObj* Obj;
    };
    // The first position whose key is not below the key.
    int LowerBound(DWORD uniqueID) const;

    std::unique_ptr<Entry[]> m_Entries;
    int m_Count = 0;
    int m_Capacity = 0;
};
