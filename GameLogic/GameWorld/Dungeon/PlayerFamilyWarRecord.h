#pragma once
// One player's score in a family war, kept by the war record under the
// player's ID on the player's side. Scripts set every field.
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "tagPlayerFamilyWarResult.h"

class PlayerFamilyWarRecord
{
public:
    explicit PlayerFamilyWarRecord(DWORD playerID);

    DWORD GetPlayerID() const { return m_Result.PlayerID; }
    void SetPlayerID(DWORD id) { m_Result.PlayerID = id; }
    const std::string& GetPlayerName() const { return m_Result.GetPlayerName(); }
    void SetPlayerName(const std::string& name) { m_Result.SetPlayerName(name); }
    BYTE GetJob() const { return m_Result.Job; }
    void SetJob(BYTE job) { m_Result.Job = job; }
    WORD GetLV() const { return m_Result.LV; }
    void SetLV(WORD lv) { m_Result.LV = lv; }
    WORD GetKill() const { return m_Result.Kill; }
    void SetKill(WORD kill) { m_Result.Kill = kill; }
    WORD GetRebornCount() const { return m_Result.RebornCount; }
    void SetRebornCount(WORD count) { m_Result.RebornCount = count; }
    WORD GetSecondaryAttack() const { return m_Result.SecondaryAttack; }
    void SetSecondaryAttack(WORD count) { m_Result.SecondaryAttack = count; }
    BYTE GetFlagCount() const { return m_Result.FlagCount; }
    void SetFlagCount(BYTE count) { m_Result.FlagCount = count; }

    // Every field 0 and the name empty, the player ID too; the record stays
    // listed under its key.
    void Clear() { m_Result.Clear(); }

    // What the clients are sent of this player.
    const tagPlayerFamilyWarResult& GetResult() const { return m_Result; }

    // The scripts' view, made on the first request; it goes with the
    // record (a cleared war record deletes its players' records).
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagPlayerFamilyWarResult m_Result;
    ScriptViewHolder<PlayerFamilyWarRecord> m_View;
};
