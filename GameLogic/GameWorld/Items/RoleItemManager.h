#pragma once
// A player's packs, one per pack type, made from the map's pack configuration.
// A pack's position in the list is its pack type.
#include "RolePack.h"
#include "foundation/AList.h"

class RoleItemManager
{
public:
    RoleItemManager();
    RoleItemManager(const RoleItemManager&) = delete;
    RoleItemManager& operator=(const RoleItemManager&) = delete;

    // The owner given to the packs made afterwards.
    void SetOwner(GameObj* owner) { m_Owner = owner; }
    // Makes the packs from the current map's pack configuration.
    void Init();
    // Appends `count` packs with the types 0 .. count - 1.
    void InitPackType(int32_t count);
    RolePack* GetPack(int32_t packType) const { return m_Packs.GetAt(packType); }
    int32_t GetPackCount() const { return m_Packs.GetCount(); }

private:
    AList<RolePack> m_Packs;   // owning
    GameObj* m_Owner = nullptr;
};
