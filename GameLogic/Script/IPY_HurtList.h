#pragma once
// The objects one skill use hit, as the scripts list them for the clients
// (the skill-attack notices read it back): records in the order they were
// added, owned by the list. A script makes the list and owns it.
//
// Only GetHurtAt names a call ("IPY_HurtList::GetHurtAt") and asserts its
// index. It hands out the record inside the list, so that the script's
// setters change what the list holds; each record keeps its place until the
// list is cleared or goes, and a script that kept one past that is refused.
#include <memory>
#include <vector>

#include "IPY_HurtObj.h"

class IPY_HurtList
{
public:
    IPY_HurtList() = default;
    IPY_HurtList(const IPY_HurtList&) = delete;
    IPY_HurtList& operator=(const IPY_HurtList&) = delete;

    // Removes every record.
    void Clear() { m_Hurts.clear(); }
    // Appends one record with the seven values in this order.
    void AddHurt(int objType, int objID, int attackType, int hurtHP, int hurtHPEx, int curHP, int curHPEx);
    int GetHurtCount() { return int(m_Hurts.size()); }
    // The record at index; an index outside the list fails the assertion.
    IPY_HurtObj* GetHurtAt(int index);
#ifndef SWIG
    // The record at an index inside the list, for the server's own reading:
    // no trace point, no assertion.
    IPY_HurtObj& RecordAt(int index) { return *m_Hurts[size_t(index)]; }
#endif

private:
    std::vector<std::unique_ptr<IPY_HurtObj>> m_Hurts;
};
