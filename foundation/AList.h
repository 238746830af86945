#pragma once
// A growable array of element pointers that may own its elements. Most object
// collections of the server are one of these: positions outside the list are
// answered with null or ignored, never with a fault.
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class AList
{
public:
    // A capacity below 1 is taken as 1. Every slot starts empty.
    explicit AList(bool owns, int capacity = 10)
        : m_Owns(owns), m_Items(static_cast<size_t>(capacity < 1 ? 1 : capacity), nullptr)
    {
    }

    ~AList() { Clear(); }

    AList(const AList&) = delete;
    AList& operator=(const AList&) = delete;

    int GetCount() const { return m_Count; }

    // The number of slots; grows by doubling, never shrinks.
    int GetCapacity() const { return static_cast<int>(m_Items.size()); }

    bool IsOwner() const { return m_Owns; }

    T* GetAt(int index) const
    {
        if (!InRange(index))
            return nullptr;
        return m_Items[static_cast<size_t>(index)];
    }

    // Appends the element, or puts it first when atFront is set. Always true.
    bool Add(T* element, bool atFront = false)
    {
        if (atFront)
        {
            Insert(0, element);
            return true;
        }
        GrowWhenFull();
        m_Items[static_cast<size_t>(m_Count)] = element;
        ++m_Count;
        return true;
    }

    // Puts the element at index, moving the later ones up. In an empty list the
    // element becomes the first whatever the index; in a non-empty list an index
    // outside 0..count-1 stores nothing and the caller keeps the element.
    void Insert(int index, T* element)
    {
        GrowWhenFull();
        if (m_Count == 0)
        {
            m_Items[0] = element;
            m_Count = 1;
            return;
        }
        if (!InRange(index))
            return;
        T** slots = m_Items.data();
        for (int i = m_Count; i > index; --i)
            slots[i] = slots[i - 1];
        slots[index] = element;
        ++m_Count;
    }

    // Removes the element at index (deleting it when the list owns it); an index
    // outside the list does nothing.
    void Delete(int index)
    {
        if (!InRange(index))
            return;
        T** slots = m_Items.data();
        T* gone = slots[index];
        for (int i = index; i + 1 < m_Count; ++i)
            slots[i] = slots[i + 1];
        --m_Count;
        slots[m_Count] = nullptr;
        // Deleted after it left the list, so its destructor never sees itself listed.
        if (m_Owns)
            delete gone;
    }

    // Forgets every element (deleting them when the list owns them); the
    // capacity stays.
    void Clear()
    {
        int count = m_Count;
        m_Count = 0;
        for (int i = 0; i < count; ++i)
        {
            T* gone = std::exchange(m_Items[static_cast<size_t>(i)], nullptr);
            if (m_Owns)
                delete gone;
        }
    }

    // Sorts the elements with compare(a, b), which is negative when a belongs
    // before b, positive when after and 0 when either order will do. A partition
    // sort around the middle element: not stable, equal elements end in no
    // defined order.
    template <class Compare>
    void Sort(Compare compare)
    {
        if (m_Count > 1)
            QuickSort(0, m_Count - 1, compare);
    }

private:
    bool InRange(int index) const { return static_cast<unsigned>(index) < static_cast<unsigned>(m_Count); }

    void GrowWhenFull()
    {
        if (m_Count == static_cast<int>(m_Items.size()))
            m_Items.resize(m_Items.size() * 2, nullptr);
    }

    // Hoare's partition with the middle element as pivot. It recurses into the
    // smaller part and loops over the larger, so the stack stays shallow
    // whatever the order of the input.
    template <class Compare>
    void QuickSort(int left, int right, Compare& compare)
    {
        T** slots = m_Items.data();
        while (left < right)
        {
            int i = left;
            int j = right;
            T* pivot = slots[left + (right - left) / 2];
            do
            {
                // The bounds keep a comparator that contradicts itself inside the list.
                while (i < right && compare(slots[i], pivot) < 0)
                    ++i;
                while (j > left && compare(slots[j], pivot) > 0)
                    --j;
                if (i <= j)
                {
                    std::swap(slots[i], slots[j]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - left < right - i)
            {
                if (left < j)
                    QuickSort(left, j, compare);
                left = i;
            }
            else
            {
                if (i < right)
                    QuickSort(i, right, compare);
                right = j;
            }
        }
    }

    bool m_Owns;
    int m_Count = 0;
    std::vector<T*> m_Items;
};
