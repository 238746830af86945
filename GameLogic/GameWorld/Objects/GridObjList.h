#pragma once
// The objects that one cell or zone of the zone grid lists, in ascending order
// of their unique IDs: the sight collectors read these lists for every
// candidate of every refresh. The count lies in the cell itself and the
// entries in one array behind a single pointer, so that a collector passes
// over an empty cell without leaving it and reaches the objects of a full one
// in one step. The array is made on first use and kept.
//
// Most cells and zones that list anything list one object, so the cell also
// keeps the first object itself: a walk over such a place reaches its object
// without a trip to the array, which has mostly left the caches since the
// place was last read.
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
        if (index < 0 || index >= m_Count)
            return nullptr;
        return index == 0 ? m_First : m_Entries[size_t(index)].Obj;
    }
    // Asks the processor to fetch what a walk reads: the first object, and
    // the array when there is more than one.
    void PrefetchEntries() const
    {
        if (m_Count == 0)
            return;
        __builtin_prefetch(m_First);
        if (m_Count > 1)
            __builtin_prefetch(m_Entries.get() + 1);
    }
    // Calls visit(object, position) for every entry in list order. visit must
    // not change the list.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        if (m_Count == 0)
            return;
        visit(m_First, 0);
        const Entry* entries = m_Entries.get();
        for (int i = 1; i < m_Count; ++i)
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
    // The object of the first entry; null while the list is empty.
    GameObj* m_First = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
};
