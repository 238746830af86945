#pragma once
// The scripts' view of the result holder of one item service of a player
// (IdentifyManager): the scripts write the result and its entries, then send
// it with one of the three notify methods. The holder makes its view on the
// first request and deletes it with itself; a view that a script makes
// itself stays unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_IdentifyManager::<name>")
// as the trace point, asserts m_Instance and forwards.
#include "foundation/ScriptView.h"

class IdentifyManager;
class IPY_IdentifyItem;

class IPY_IdentifyManager : public ScriptView
{
public:
    IPY_IdentifyManager() = default;
    // Forgets the holder; never touches it.
    ~IPY_IdentifyManager() override;

    // Binding (no trace point, no assertion).
    void SetInstance(IdentifyManager* manager) { m_Instance = manager; }

    int GetResult();
    void SetResult(int value);
    int GetIdentifyIndex();
    void SetIdentifyIndex(int value);
    int GetIdentifyCount();
    void SetIdentifyCount(int value);
    int GetCanContinue();
    void SetCanContinue(int value);
    int GetCount();
    // Another number of entries remakes them (the old views go) and clears
    // the holder; the same number changes nothing.
    void SetCount(int count);
    // None outside the entries.
    IPY_IdentifyItem* GetItem(int index);
    void Clear();
    void NotifyIdentifyResult();
    void NotifyGamblingResult();
    void NotifyStoneBreakResult();

    // Makes every holder's view an IPY_IdentifyManager bound to it.
    static void InstallMaker();

private:
    // Names the call and asserts the binding.
    IdentifyManager& Bound(const char* trace);

    IdentifyManager* m_Instance = nullptr;
};
