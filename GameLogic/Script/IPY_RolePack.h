#pragma once
// The scripts' handle on one pack of a player (RolePack): its slots, how many
// of them the player may use, and the pack told to the client as a whole.
// The pack makes its view on the first request and deletes it with itself; a
// view that a script makes itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_RolePack::<name>") as the
// trace point, asserts m_Instance and forwards to the pack.
#include "foundation/ScriptView.h"

class RolePack;
class IPY_RoleItem;

class IPY_RolePack : public ScriptView
{
public:
    IPY_RolePack() = default;
    // Forgets the pack; never touches it.
    ~IPY_RolePack() override;

    // Binding (no trace point, no assertion).
    void SetInstance(RolePack* pack) { m_Instance = pack; }

    // The slot's view; None outside the slots (slots beyond the usable count
    // are given too).
    IPY_RoleItem* GetAt(int index);
    // The usable count.
    int GetCount();
    // At most the number of slots; nothing is sent.
    void SetCount(int count);
    // The number of slots.
    int GetMaxCount();
    // New empty slots (the old ones go with their views); usable count 0.
    void InitItems(int count);
    // Empties the slots from begin to end and tells the client the range.
    void WipePack(int begin, int end);
    // Sends the items of the usable slots.
    void Sync_Refresh();
    // Sends the usable count.
    void Sync_PackCanUseCount();

    // Makes every pack's view an IPY_RolePack bound to it.
    static void InstallMaker();

private:
    // Names the call and asserts the binding.
    RolePack& Bound(const char* trace);

    RolePack* m_Instance = nullptr;
};
