#pragma once
// A list of (32-bit key, element pointer) pairs kept in key order for binary
// search. Bulk fills use AddUnsorted and pay for one sort at the next lookup.
// Keys order as unsigned numbers. No locking: one thread at a time.
#include <algorithm>
#include <cstddef>
#include <climits>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "BaseType.h"

template <class T>
class AIndexList
{
    // Texts that the name-keyed forms take; a literal 0 stays a key.
    template <class Name>
    static constexpr bool IsName = std::is_convertible_v<const Name&, const char*> && !std::is_arithmetic_v<Name>;

public:
    using KeyFunc = DWORD (*)(const char* name);

    explicit AIndexList(bool owns) : m_Owns(owns) {}
    ~AIndexList() { Clear(); }

    AIndexList(const AIndexList&) = delete;
    AIndexList& operator=(const AIndexList&) = delete;

    // Turns names into keys for the name-keyed operations; null until the owner
    // sets it (the sight lists set the CRC-32 of the text).
    KeyFunc m_KeyFunc = nullptr;

    // Appends without looking for the key: the list may then hold a key twice.
    void AddUnsorted(DWORD key, T* element)
    {
        // Only a key below the last one breaks the order; equal keys have no
        // defined order anyway.
        if (!m_Entries.empty() && key < m_Entries.back().Key)
            m_Dirty = true;
        m_Entries.push_back(Entry{key, element});
    }

    // Inserts at the key's place; false when the key is there already (the
    // element is then neither stored nor deleted: the caller keeps it).
    bool AddEx(DWORD key, T* element)
    {
        size_t pos = LowerBound(key);
        if (pos < m_Entries.size() && m_Entries[pos].Key == key)
            return false;
        m_Entries.insert(m_Entries.begin() + static_cast<std::ptrdiff_t>(pos), Entry{key, element});
        return true;
    }

    template <class Name, std::enable_if_t<IsName<Name>, int> = 0>
    bool AddEx(const Name& name, T* element)
    {
        return AddEx(KeyOf(name), element);
    }

    bool AddEx(const std::string& name, T* element) { return AddEx(KeyOf(name), element); }

    // The key of a name: the key function's result when one is set, else the
    // decimal number the text spells as the C text-to-long conversion of a
    // 32-bit long reads it (leading blanks, a sign, digits; 0 without digits).
    DWORD KeyOf(const char* name) const
    {
        if (!name)
            return 0;
        if (m_KeyFunc)
            return m_KeyFunc(name);
        long long value = std::strtoll(name, nullptr, 10);
        value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
        return static_cast<DWORD>(static_cast<int32_t>(value));
    }

    DWORD KeyOf(const std::string& name) const { return KeyOf(name.c_str()); }

    T* Find(DWORD key)
    {
        size_t pos = LowerBound(key);
        if (pos < m_Entries.size() && m_Entries[pos].Key == key)
            return m_Entries[pos].Element;
        return nullptr;
    }

    template <class Name, std::enable_if_t<IsName<Name>, int> = 0>
    T* Find(const Name& name)
    {
        return Find(KeyOf(name));
    }

    T* Find(const std::string& name) { return Find(KeyOf(name)); }

    // The position of the key, or -1.
    int FindIndex(DWORD key)
    {
        size_t pos = LowerBound(key);
        if (pos < m_Entries.size() && m_Entries[pos].Key == key)
            return static_cast<int>(pos);
        return -1;
    }

    int GetCount() const { return static_cast<int>(m_Entries.size()); }

    // The element at a position in the present order; never sorts, so after
    // AddUnsorted the positions follow the order of adding until a lookup.
    T* GetAt(int index) const
    {
        if (!InRange(index))
            return nullptr;
        return m_Entries[static_cast<size_t>(index)].Element;
    }

    bool DeleteAt(int index)
    {
        if (!InRange(index))
            return false;
        T* gone = m_Entries[static_cast<size_t>(index)].Element;
        m_Entries.erase(m_Entries.begin() + index);
        if (m_Owns)
            delete gone;
        return true;
    }

    bool DeleteKey(DWORD key) { return DeleteAt(FindIndex(key)); }

    void Clear()
    {
        std::vector<Entry> gone;
        gone.swap(m_Entries);
        m_Dirty = false;
        if (m_Owns)
            for (Entry& e : gone)
                delete e.Element;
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
        DWORD Key;
        T* Element;
    };

    bool InRange(int index) const { return static_cast<size_t>(static_cast<unsigned>(index)) < m_Entries.size(); }

    // Sorts first when entries were added unsorted, then finds the first entry
    // whose key is not below key.
    size_t LowerBound(DWORD key)
    {
        if (m_Dirty)
            Sort();
        auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), key,
                                   [](const Entry& e, DWORD k) { return e.Key < k; });
        return static_cast<size_t>(it - m_Entries.begin());
    }

    std::vector<Entry> m_Entries;
    bool m_Owns;
    bool m_Dirty = false;
};
