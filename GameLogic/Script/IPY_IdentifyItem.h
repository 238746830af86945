#pragma once
// The scripts' view of one entry of an item service's result (IdentifyItem):
// a getter and a setter for each of its ten values, stored as they are and
// never sent by themselves. The entry makes its view on the first request
// and deletes it with itself; a view that a script makes itself stays
// unbound until SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_IdentifyItem::<name>") as
// the trace point, asserts m_Instance and forwards.
#include "foundation/ScriptView.h"

class IdentifyItem;

class IPY_IdentifyItem : public ScriptView
{
public:
    IPY_IdentifyItem() = default;
    // Forgets the entry; never touches it.
    ~IPY_IdentifyItem() override;

    // Binding (no trace point, no assertion).
    void SetInstance(IdentifyItem* item) { m_Instance = item; }

    int GetID();
    void SetID(int value);
    int GetStarLV();
    void SetStarLV(int value);
    int GetSoulProperty();
    void SetSoulProperty(int value);
    int GetProperty();
    void SetProperty(int value);
    int GetRate();
    void SetRate(int value);
    int GetIsBind();
    void SetIsBind(int value);
    int GetHoleCount();
    void SetHoleCount(int value);
    int GetMoneyType();
    void SetMoneyType(int value);
    int GetMoney();
    void SetMoney(int value);
    int GetCount();
    void SetCount(int value);

    // Makes every entry's view an IPY_IdentifyItem bound to it.
    static void InstallMaker();

private:
    // Names the call and asserts the binding.
    IdentifyItem& Bound(const char* trace);

    IdentifyItem* m_Instance = nullptr;
};
