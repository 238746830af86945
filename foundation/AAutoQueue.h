#pragma once
// A thread-safe pool of reusable elements. It owns every element it was ever
// given, hands a free one out on request and takes it back when its user is
// done, so that objects made and dropped many times a frame are allocated once.
// The element freed last is handed out first; elements added to the pool wait
// behind every freed one.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "AIndexListPro.h"
#include "AList.h"
#include "BaseType.h"
#include "LogFront.h"
#include "TLockObj.h"

// The allocation record of one pooled element, kept while counting is on.
struct tagAllocCount
{
    DWORD Key = 0;   // the element's identity (the low 32 bits of its address)
    int32_t Taken = 0; // times handed out by GetEmpty
    int32_t Freed = 0; // times given back by Free
    int32_t InUse = 0; // 1 while handed out, 0 while free
};
static_assert(sizeof(tagAllocCount) == 16);

template <class T>
class AAutoQueue
{
public:
    AAutoQueue() = default;

    ~AAutoQueue() { DeleteAll(); }

    // Deletes every element ever added, also those handed out now, and leaves
    // the pool empty, as if new. An element added twice is deleted once.
    void DeleteAll()
    {
        TLockObj lock(m_Lock);
        std::vector<T*> elements;
        elements.reserve(static_cast<size_t>(m_All.GetCount()));
        for (int i = 0; i < m_All.GetCount(); ++i)
            elements.push_back(m_All.GetAt(i));
        std::sort(elements.begin(), elements.end());
        elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
        m_All.Clear();
        m_Free.Clear();
        m_Alloc.Clear();
        for (T* element : elements)
            delete element;
    }

    AAutoQueue(const AAutoQueue&) = delete;
    AAutoQueue& operator=(const AAutoQueue&) = delete;

    // How many elements GetEmptyAutoGrow makes when none is free.
    void SetGrowCount(int n) { m_GrowCount = n; }
    int GetGrowCount() const { return m_GrowCount; }

    // The allocation records: off unless switched on (a diagnostic aid).
    void SetAllocCounting(bool on)
    {
        TLockObj lock(m_Lock);
        m_Counting = on;
    }

    // The record of an element while counting is on, or null.
    const tagAllocCount* GetAllocCount(T* element)
    {
        TLockObj lock(m_Lock);
        return m_Alloc.Find(Identity(element));
    }

    // Takes the element into the pool, free, behind the free elements.
    void AddElement(T* element)
    {
        TLockObj lock(m_Lock);
        m_All.Add(element);
        m_Free.PushBack(element);
        if (m_Counting)
        {
            auto* record = new tagAllocCount();
            record->Key = static_cast<DWORD>(Identity(element));
            // An owning list deletes the record it refuses.
            if (!m_Alloc.Add(Identity(element), record))
                GetLog()->SystemError(" AAutoQueue<T>::AddElement m_Alloc.AddEx Error");
        }
    }

    // Makes count new default-constructed elements and adds them.
    void AddElements(int count)
    {
        TLockObj lock(m_Lock);
        for (int i = 0; i < count; ++i)
            AddElement(new T());
    }

    // A free element, making the grow count of new ones first when none is free.
    T* GetEmptyAutoGrow()
    {
        TLockObj lock(m_Lock);
        if (EmptyCount() <= 0)
            AddElements(m_GrowCount);
        return GetEmpty();
    }

    // The free element freed last, or null when none is free.
    T* GetEmpty()
    {
        TLockObj lock(m_Lock);
        if (EmptyCount() < 0 || EmptyCount() > Count())
            GetLog()->SystemError(" AAutoQueue<T>::GetEmpty EmptyCount(%d)<0 || EmptyCount() > Count(%d)", EmptyCount(),
                                  Count());
        if (m_Free.Empty())
            return nullptr;
        T* element = m_Free.PopFront();
        if (m_Counting)
            AllocCounter(element);
        return element;
    }

    // Takes the element back. The pool checks neither where it came from nor
    // whether it was handed out: its users mark their elements in use themselves.
    void Free(T* element)
    {
        TLockObj lock(m_Lock);
        m_Free.PushFront(element);
        if (m_Counting)
            FreeAllocCounter(element);
        if (EmptyCount() > Count())
            GetLog()->SystemError("Free Error : EmptyCount(%d) > Count(%d)", EmptyCount(), Count());
    }

    // These three take no lock: the pool calls them with its lock held, and
    // owners walk a pool on the thread that owns it.
    int EmptyCount() const { return m_Free.Size(); }
    int Count() const { return m_All.GetCount(); }
    // The element at a position in the order of adding, free or not; null outside.
    T* GetAt(int index) const { return m_All.GetAt(index); }

    void AllocCounter(T* element)
    {
        TLockObj lock(m_Lock);
        tagAllocCount* record = m_Alloc.Find(Identity(element));
        if (!record || record->InUse != 0)
        {
            GetLog()->SystemError("AAutoQueue<T>::AllocCounter Error");
            return;
        }
        ++record->Taken;
        record->InUse = 1;
    }

    void FreeAllocCounter(T* element)
    {
        TLockObj lock(m_Lock);
        tagAllocCount* record = m_Alloc.Find(Identity(element));
        if (!record || record->InUse != 1)
        {
            GetLog()->SystemError("AAutoQueue<T>::FreeAllocCounter Error");
            return;
        }
        ++record->Freed;
        record->InUse = 0;
    }

private:
    // Keyed by the whole address: on a 64-bit machine two elements may share
    // the low 32 bits that the record keeps.
    static uintptr_t Identity(T* element) { return reinterpret_cast<uintptr_t>(element); }

    // The free elements: taken from and freed to the front, added at the back.
    // A ring over one array, so that taking and freeing never allocate.
    class FreeRing
    {
    public:
        int Size() const { return m_Size; }
        bool Empty() const { return m_Size == 0; }
        void Clear()
        {
            m_Head = 0;
            m_Size = 0;
        }

        void PushFront(T* element)
        {
            GrowWhenFull();
            m_Head = (m_Head - 1) & (m_Capacity - 1);
            m_Slots[m_Head] = element;
            ++m_Size;
        }

        void PushBack(T* element)
        {
            GrowWhenFull();
            m_Slots[(m_Head + m_Size) & (m_Capacity - 1)] = element;
            ++m_Size;
        }

        T* PopFront()
        {
            T* element = m_Slots[m_Head];
            m_Head = (m_Head + 1) & (m_Capacity - 1);
            --m_Size;
            return element;
        }

    private:
        void GrowWhenFull()
        {
            if (m_Size < m_Capacity)
                return;
            int capacity = m_Capacity ? m_Capacity * 2 : 16;
            auto slots = std::make_unique<T*[]>(static_cast<size_t>(capacity));
            for (int i = 0; i < m_Size; ++i)
                slots[i] = m_Slots[(m_Head + i) & (m_Capacity - 1)];
            m_Slots = std::move(slots);
            m_Capacity = capacity;
            m_Head = 0;
        }

        std::unique_ptr<T*[]> m_Slots;
        int m_Capacity = 0; // 0 or a power of two

        int m_Head = 0;
        int m_Size = 0;
    };

    // Every element ever added, in the order of adding; the destructor deletes them.
    AList<T> m_All{false, 10};
    FreeRing m_Free;
    AIndexListPro<uintptr_t, tagAllocCount> m_Alloc{true};
    bool m_Counting = false;
    int m_GrowCount = 1000;
    mutable std::recursive_mutex m_Lock;
};
