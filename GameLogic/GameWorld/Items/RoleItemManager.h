#pragma once
// A player's packs, one per pack type, made from the map's pack configuration.
// A pack's position in the list is its pack type. The manager gives the
// items of its slots back to the item factory, writes the items section of
// the player's save data and places the items of a login's items section.
#include <string>
#include <vector>

#include "RolePack.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"

class RoleItemManager
{
public:
    RoleItemManager();
    // The packs go with their slots, and the items in them back to the
    // factory.
    ~RoleItemManager() = default;
    RoleItemManager(const RoleItemManager&) = delete;
    RoleItemManager& operator=(const RoleItemManager&) = delete;

    // The manager's script view, made on the first request; it goes with the
    // manager.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the manager, its packs and their slots: a script
    // that kept one is refused from now on.
    void ResetViews()
    {
        m_View.Reset();
        for (int32_t i = 0; i < m_Packs.GetCount(); ++i)
            if (RolePack* pack = m_Packs.GetAt(i))
                pack->ResetViews();
    }

    // The owner given to the packs made afterwards.
    void SetOwner(GameObj* owner) { m_Owner = owner; }
    // Makes the packs from the current map's pack configuration.
    void Init();
    // Appends `count` packs, whose types go on from the packs already there,
    // so that a pack's position stays its type. A saved item names its pack
    // type in one byte: a count that would make a type above 255 is refused
    // with a line and no pack is made.
    static constexpr int32_t kMaxPackTypeCount = 0x100;
    void InitPackType(int32_t count);
    RolePack* GetPack(int32_t packType) const { return m_Packs.GetAt(packType); }
    int32_t GetPackCount() const { return m_Packs.GetCount(); }

    // The clear handler of every slot: gives the slot's item back to the
    // factory and tells the client the slot is empty; false for a null or
    // empty slot.
    bool DeleteItem(RoleItem* slot);
    // Empties every pack (items back to the factory, usable counts 0,
    // nothing sent); the packs and slots stay, the held records go.
    void ClearAll();

    // The items section of the save data: a 32-bit count, then the saved
    // record of every item in the packs from type 1 on (pack 0 holds the
    // deleted items, never saved), in pack then slot order, then the held
    // records as they came.
    std::string GetSaveData();
    // Reads the items section of a login buffer at `pos` and puts each item
    // into the slot its record names, without telling the client; each
    // record is marked as the player's (`playerID`). A section whose records
    // do not all lie within `size` is refused whole (logged): nothing is
    // placed and `pos` stays. A record whose pack or slot does not exist is
    // logged and dropped. A record of an item type that the item table lacks
    // is logged and held: the item takes no part in the game, but its saved
    // bytes go back into every save as they came, so that a table that lacks
    // the type for a while (a reload gone wrong) never costs the player the
    // item.
    bool LoadSaveData(const BYTE* data, int size, int& pos, DWORD playerID);

private:
    static bool DeleteItemHandler(void* self, RoleItem* slot);

    AList<RolePack> m_Packs;   // owning
    GameObj* m_Owner = nullptr;
    // The saved bytes of the records whose item type was unknown at login.
    std::vector<std::string> m_HeldRecords;
    ScriptViewHolder<RoleItemManager> m_View;
};
