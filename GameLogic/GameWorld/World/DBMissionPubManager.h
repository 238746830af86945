#pragma once
// The published missions of a map, in the order the scripts added them. The
// server sends nothing from them: the scripts fill, read and clear the list.
#include "DBMissionPub.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"

class DBMissionPubManager
{
public:
    DBMissionPubManager() : m_List(true, 10) {}
    DBMissionPubManager(const DBMissionPubManager&) = delete;
    DBMissionPubManager& operator=(const DBMissionPubManager&) = delete;

    // Appends a new record with the mission ID, whether or not the mission is
    // listed already, and returns it.
    DBMissionPub* AddDBMissionPub(DWORD missionID);
    int GetCount() const { return m_List.GetCount(); }
    // Null outside 0..count-1.
    DBMissionPub* GetAt(int index) const { return m_List.GetAt(index); }
    void Clear() { m_List.Clear(); }

    // The scripts' view, made on the first request and deleted with this.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    AList<DBMissionPub> m_List;   // owning
    ScriptViewHolder<DBMissionPubManager> m_View;
};
