#pragma once
// One pack of a player: a row of slots made once from the pack configuration,
// and how many of them, from index 0, the player may use.
#include "RoleItem.h"
#include "foundation/AList.h"

class RolePack
{
public:
    RolePack(GameObj* owner, int32_t packType);
    RolePack(const RolePack&) = delete;
    RolePack& operator=(const RolePack&) = delete;

    void SetClearHandler(RoleItemClearHandler handler) { m_ClearHandler = handler; }
    // Makes `count` new slots (the old ones go, their items are forgotten) and
    // sets the usable count to 0.
    void InitItems(int32_t count);
    RoleItem* GetAt(int32_t index) const { return m_Items.GetAt(index); }
    int32_t GetMaxCount() const { return m_Items.GetCount(); }
    int32_t GetCount() const { return m_CanUseCount; }
    // The usable count, at most the number of slots.
    void SetCount(int32_t count);
    int32_t GetPackType() const { return m_PackType; }

private:
    AList<RoleItem> m_Items;   // owning
    GameObj* m_Owner;
    int32_t m_PackType;
    int32_t m_CanUseCount = 0;
    RoleItemClearHandler m_ClearHandler;
};
