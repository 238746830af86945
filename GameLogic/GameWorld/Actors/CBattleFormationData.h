#pragma once
// One battle formation of a player: its saved record. The scripts change the
// level, the active flag and the five positions; the formation ID and the
// owning player's ID are the server's to set.
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "tagBattleFormation.h"

class CBattleFormationData
{
public:
    // The script view (IPY_BattleFormationData), made on the first request
    // and deleted with the formation.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    DWORD GetFormationID() const { return m_Data.FormationID; }
    DWORD GetPlayerID() const { return m_Data.PlayerID; }
    BYTE GetIsActive() const { return m_Data.IsActive; }
    WORD GetLV() const { return m_Data.LV; }
    DWORD GetPos1() const { return m_Data.Pos1; }
    DWORD GetPos2() const { return m_Data.Pos2; }
    DWORD GetPos3() const { return m_Data.Pos3; }
    DWORD GetPos4() const { return m_Data.Pos4; }
    DWORD GetPos5() const { return m_Data.Pos5; }
    void SetIsActive(BYTE value) { m_Data.IsActive = value; }
    void SetLV(WORD value) { m_Data.LV = value; }
    void SetPos1(DWORD value) { m_Data.Pos1 = value; }
    void SetPos2(DWORD value) { m_Data.Pos2 = value; }
    void SetPos3(DWORD value) { m_Data.Pos3 = value; }
    void SetPos4(DWORD value) { m_Data.Pos4 = value; }
    void SetPos5(DWORD value) { m_Data.Pos5 = value; }

    // The formation's key in its set: change it only while it is not listed.
    void SetFormationID(DWORD id) { m_Data.FormationID = id; }
    void SetPlayerID(DWORD id) { m_Data.PlayerID = id; }

    // The record's reader and writer (tagBattleFormation).
    int ReadData(const BYTE* data, int length, int avail) { return m_Data.ReadData(data, length, avail); }
    std::string GetBuffer() const { return m_Data.GetBuffer(); }

private:
    tagBattleFormation m_Data;
    ScriptViewHolder<CBattleFormationData> m_View;
};
