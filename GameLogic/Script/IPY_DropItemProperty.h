#pragma once
// The scripts' view of one by-rate entry of a drop list (DropItemProperty):
// its item, rate and time, which the scripts only read, and the tick and
// drop flag they keep. The entry makes its view on the first request and
// deletes it with itself.
//
// Every method but SetInstance names itself ("IPY_DropItemProperty::<name>")
// and asserts m_Instance.
#include "foundation/ScriptView.h"

class DropItemProperty;

class IPY_DropItemProperty : public ScriptView
{
public:
    IPY_DropItemProperty() = default;
    ~IPY_DropItemProperty() override;

    // No trace point, no assertion.
    void SetInstance(DropItemProperty* entry) { m_Instance = entry; }

    int GetItemID();
    int GetDropProperty();
    int GetDropTime();
    int GetDropTick();
    void SetDropTick(int tick);
    int GetIsDrop();
    void SetIsDrop(int value);

#ifndef SWIG
    // The view of an entry (null for none), made on its first request.
    static IPY_DropItemProperty* ViewOf(DropItemProperty* entry);

private:
    DropItemProperty& Bound(const char* trace);

    DropItemProperty* m_Instance = nullptr;
#endif
};
