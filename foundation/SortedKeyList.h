#pragma once
// The core of the sorted index lists: (key, value pointer) pairs kept in key
// order for binary search. Bulk fills use AddUnsorted and pay for one sort at
// the next lookup. No locking: one thread at a time.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class K, class V>
class SortedKeyList
{
public:
    explicit SortedKeyList(bool owns) : m_Owns(owns) {}
    // No destructor of its own: the lists built on it delete what they own in
    // theirs, so that a list of elements not yet defined can be declared.
    SortedKeyList(const SortedKeyList&) = delete;
    SortedKeyList& operator=(const SortedKeyList&) = delete;

    // Appends without looking for the key: the list may then hold a key twice.
    void AddUnsorted(const K& key, V* value)
    {
        // Only a key below the last one breaks the order; equal keys have no
        // defined order anyway.
        if (!m_Entries.empty() && key < m_Entries.back().Key)
            m_Dirty = true;
        m_Entries.push_back(Entry{key, value});
    }

    // Inserts at the key's place. When the key is there already the value is
    // refused, and deleted when the list owns its values: after false the
    // caller of an owning list must not touch value again.
    bool Add(const K& key, V* value)
    {
        if (AddEx(key, value))
            return true;
        // The same value added twice under its key is still listed: keep it.
        if (m_Owns && Find(key) != value)
            delete value;
        return false;
    }

    // Inserts at the key's place; false when the key is there already (the
    // value is then neither stored nor deleted: the caller keeps it).
    bool AddEx(const K& key, V* value)
    {
        size_t pos = LowerBound(key);
        if (pos < m_Entries.size() && m_Entries[pos].Key == key)
            return false;
        m_Entries.insert(m_Entries.begin() + static_cast<std::ptrdiff_t>(pos), Entry{key, value});
        return true;
    }

    V* Find(const K& key)
    {
        const int index = FindIndex(key);
        return index < 0 ? nullptr : m_Entries[static_cast<size_t>(index)].Value;
    }

    // The position of the key, or -1.
    int FindIndex(const K& key)
    {
        size_t pos = LowerBound(key);
        if (pos < m_Entries.size() && m_Entries[pos].Key == key)
            return static_cast<int>(pos);
        return -1;
    }

    int GetCount() const { return static_cast<int>(m_Entries.size()); }

    // The value at a position in the present order; never sorts, so after
    // AddUnsorted the positions follow the order of adding until a lookup.
    V* GetAt(int index) const
    {
        if (!InRange(index))
            return nullptr;
        return m_Entries[static_cast<size_t>(index)].Value;
    }

    bool DeleteAt(int index)
    {
        if (!InRange(index))
            return false;
        V* gone = m_Entries[static_cast<size_t>(index)].Value;
        m_Entries.erase(m_Entries.begin() + index);
        if (m_Owns)
            delete gone;
        return true;
    }

    bool DeleteKey(const K& key) { return DeleteAt(FindIndex(key)); }

    void Clear()
    {
        std::vector<Entry> gone;
        gone.swap(m_Entries);
        m_Dirty = false;
        if (m_Owns)
            for (Entry& e : gone)
                delete e.Value;
    }

    // Key order, ascending; entries with equal keys end in no defined order.
    void Sort()
    {
        std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
        m_Dirty = false;
    }

private:
    struct Entry
    {
        K Key;
        V* Value;
    };

    bool InRange(int index) const { return static_cast<size_t>(static_cast<unsigned>(index)) < m_Entries.size(); }

    // Sorts first when entries were added unsorted, then finds the first entry
    // whose key is not below key.
    size_t LowerBound(const K& key)
    {
        if (m_Dirty)
            Sort();
        auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), key,
                                   [](const Entry& e, const K& k) { return e.Key < k; });
        return static_cast<size_t>(it - m_Entries.begin());
    }

    std::vector<Entry> m_Entries;
    bool m_Owns;
    bool m_Dirty = false;
};
