#include "RolePack.h"

RolePack::RolePack(GameObj* owner, int32_t packType)
    : m_Items(true, 10), m_Owner(owner), m_PackType(packType)
{
}

void RolePack::InitItems(int32_t count)
{
    m_Items.Clear();
    m_CanUseCount = 0;
    for (int32_t i = 0; i < count; ++i)
        m_Items.Add(new RoleItem(m_Owner, static_cast<WORD>(m_PackType), static_cast<WORD>(i), m_ClearHandler), false);
}

void RolePack::SetCount(int32_t count)
{
    m_CanUseCount = count > m_Items.GetCount() ? m_Items.GetCount() : count;
}
