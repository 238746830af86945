#pragma once
// A list of (32-bit key, element pointer) pairs kept in key order for binary
// search: the sorted index list over unsigned 32-bit keys, with name-keyed
// forms that turn a text into its key. Bulk fills use AddUnsorted and pay for
// one sort at the next lookup. No locking: one thread at a time.
#include <algorithm>
#include <cstddef>
#include <climits>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "SortedKeyList.h"
#include "BaseType.h"

template <class T>
class AIndexList : private SortedKeyList<DWORD, T>
{
    using Base = SortedKeyList<DWORD, T>;

    // Texts that the name-keyed forms take; a literal 0 stays a key.
    template <class Name>
    static constexpr bool IsName = std::is_convertible_v<const Name&, const char*> && !std::is_arithmetic_v<Name>;

public:
    using KeyFunc = DWORD (*)(const char* name);

    explicit AIndexList(bool owns) : Base(owns) {}
    ~AIndexList() { Clear(); }

    // Turns names into keys for the name-keyed operations; null until the owner
    // sets it (the sight lists set the CRC-32 of the text).
    KeyFunc m_KeyFunc = nullptr;

    // Appends without looking for the key: the list may then hold a key twice.
    using Base::AddUnsorted;
    // Inserts at the key's place; false when the key is there already (the
    // element is then neither stored nor deleted: the caller keeps it).
    using Base::AddEx;
    using Base::Find;
    // The position of the key, or -1.
    using Base::FindIndex;
    using Base::GetCount;
    // The element at a position in the present order; never sorts, so after
    // AddUnsorted the positions follow the order of adding until a lookup.
    using Base::GetAt;
    using Base::DeleteAt;
    using Base::DeleteKey;
    using Base::Clear;
    // Key order, ascending; entries with equal keys end in no defined order.
    using Base::Sort;

    template <class Name, std::enable_if_t<IsName<Name>, int> = 0>
    bool AddEx(const Name& name, T* element)
    {
        return AddEx(KeyOf(name), element);
    }

    bool AddEx(const std::string& name, T* element) { return AddEx(KeyOf(name), element); }

    template <class Name, std::enable_if_t<IsName<Name>, int> = 0>
    T* Find(const Name& name)
    {
        return Find(KeyOf(name));
    }

    T* Find(const std::string& name) { return Find(KeyOf(name)); }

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
};
