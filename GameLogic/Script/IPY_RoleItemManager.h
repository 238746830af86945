#pragma once
// The scripts' handle on all packs of a player (RoleItemManager). The
// manager makes its view on the first request and deletes it with itself; a
// view that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_RoleItemManager::<name>")
// as the trace point, asserts m_Instance and forwards to the manager.
#include "foundation/ScriptView.h"

class RoleItemManager;
class IPY_RolePack;
class IPY_RoleItem;

class IPY_RoleItemManager : public ScriptView
{
public:
    IPY_RoleItemManager() = default;
    // Forgets the manager; never touches it.
    ~IPY_RoleItemManager() override;

    // Binding (no trace point, no assertion).
    void SetInstance(RoleItemManager* manager) { m_Instance = manager; }

    // The view of the pack at that position; None outside the packs.
    IPY_RolePack* GetPack(int type);
    int GetPackCount();
    // Appends packs without slots.
    void InitPackType(int count);
    // Asserts the slot too ("other->GetInstance()"). Gives the slot's item
    // back to the factory and tells the client; False for an empty slot.
    bool DeleteItem(IPY_RoleItem* other);

    // Makes every manager's view an IPY_RoleItemManager bound to it.
    static void InstallMaker();

private:
    // Names the call and asserts the binding.
    RoleItemManager& Bound(const char* trace);

    RoleItemManager* m_Instance = nullptr;
};
