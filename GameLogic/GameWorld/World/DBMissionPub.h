#pragma once
// A published mission: the record that names the mission, the kind of its
// publication and the publication ID. The scripts fill and read it.
#include "tagDBMissionPub.h"
#include "foundation/ScriptViewHolder.h"

class DBMissionPub
{
public:
    DWORD GetMissionID() const { return m_Data.MissionID; }
    void SetMissionID(DWORD value) { m_Data.MissionID = value; }
    BYTE GetMissinoPubType() const { return m_Data.MissinoPubType; }
    void SetMissinoPubType(BYTE value) { m_Data.MissinoPubType = value; }
    DWORD GetPubID() const { return m_Data.PubID; }
    void SetPubID(DWORD value) { m_Data.PubID = value; }

    // The scripts' view, made on the first request and deleted with this.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagDBMissionPub m_Data;
    ScriptViewHolder<DBMissionPub> m_View;
};
