/*
 * Stores an attribute as a single number or a list, with m_Kind deciding in each access which of
 * the two members counts. Callers can use the same calls for both kinds.
 */
#include "ItemAttrKeyValue.h"

#include <algorithm>

#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

bool ItemAttrKeyValue::IsValueList() const
{
    return m_Kind == iavtValueList;
}

bool ItemAttrKeyValue::AddValue(int32_t value)
{
    if (IsValueList())
        m_Values.push_back(value);
    else
        m_Value = value;
    return true;
}

bool ItemAttrKeyValue::DelValue(int32_t value)
{
    if (!IsValueList())
    {
        // The argument is not compared: a single value of 7 becomes 0 even for DelValue(3).
        m_Value = 0;
        return true;
    }
    // One call removes one entry: deleting 5 from 5, 7, 5 leaves 7, 5.
    auto found = std::find(m_Values.begin(), m_Values.end(), value);
    if (found == m_Values.end())
    {
        GetLog()->Warning("ItemAttrKeyValue::DelValue Value %d does not exists", value);
        return false;
    }
    m_Values.erase(found);
    return true;
}

void ItemAttrKeyValue::Clear()
{
    m_Value = 0;
    m_Values.clear();
}

int32_t ItemAttrKeyValue::GetValueCount() const
{
    return IsValueList() ? static_cast<int32_t>(m_Values.size()) : 0;
}

int32_t ItemAttrKeyValue::GetValue(int32_t index) const
{
    if (!IsValueList())
        return m_Value;
    // A 0 can also be a stored entry; GetValueCount tells the two apart.
    return index >= 0 && index < GetValueCount() ? m_Values[static_cast<size_t>(index)] : 0;
}

void ItemAttrKeyValue::SetValueAt(int32_t index, int32_t value)
{
    if (IsValueList() && index >= 0 && index < GetValueCount())
        m_Values[static_cast<size_t>(index)] = value;
}
