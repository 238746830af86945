#pragma once
// One user attribute that the scripts attach to an item: a type of their
// choosing and either one value (even types) or a list of values (odd types).
// The kind is fixed when the attribute is made.
#include <cstdint>
#include <vector>

class ItemAttrKeyValue
{
public:
    ItemAttrKeyValue(int32_t type, int32_t kind) : m_Type(type), m_Kind(kind) {}

    int32_t GetType() const { return m_Type; }
    int32_t GetKind() const { return m_Kind; }
    bool IsValueList() const;

    // Sets the single value, or appends to the list; true.
    bool AddValue(int32_t value);
    // Removes the first list entry equal to the value (false, logged, when
    // none is); a single value becomes 0.
    bool DelValue(int32_t value);
    void Clear();
    // The list's length; 0 for a single value.
    int32_t GetValueCount() const;
    // The list entry (0 outside the list), or the single value whatever the
    // index.
    int32_t GetValue(int32_t index) const;
    // Replaces a list entry inside the list; nothing otherwise.
    void SetValueAt(int32_t index, int32_t value);

private:
    int32_t m_Type;
    int32_t m_Kind;
    int32_t m_Value = 0;
    std::vector<int32_t> m_Values;
};
