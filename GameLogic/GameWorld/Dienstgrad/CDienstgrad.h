#pragma once
// One rank or title of a player, held as its saved record, with the text of
// the time the player got it.
#include <string>

#include "tagPlayerDienstgrad.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class CDienstgrad
{
public:
    // The State bits: the rank currently shown and the rank in use.
    static constexpr BYTE StateShown = 0x01;
    static constexpr BYTE StateInUse = 0x02;

    CDienstgrad() = default;
    CDienstgrad(const CDienstgrad&) = delete;
    CDienstgrad& operator=(const CDienstgrad&) = delete;

    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    DWORD GetPlayerID() const { return m_Record.PlayerID; }
    void SetPlayerID(DWORD id) { m_Record.PlayerID = id; }
    DWORD GetGradID() const { return m_Record.GradID; }
    void SetGradID(DWORD id) { m_Record.GradID = id; }
    BYTE GetState() const { return m_Record.State; }
    void SetState(BYTE state) { m_Record.State = state; }
    DWORD GetExpireTime() const { return m_Record.ExpireTime; }
    void SetExpireTime(DWORD value) { m_Record.ExpireTime = value; }
    // CreateTime becomes the present local date-time, and its text with it.
    void SetCreateTime();
    // "%d-%d-%d %d:%d:%d".
    const std::string& GetCreateTimeStr() const { return m_CreateTimeStr; }

    // Takes a read record whole, with the text of its time.
    void LoadRecord(const tagPlayerDienstgrad& record);
    // The record's 25 bytes as they stand.
    std::string GetSaveData() const { return m_Record.GetBuffer(); }

private:
    ScriptViewHolder<CDienstgrad> m_View;
    tagPlayerDienstgrad m_Record;
    std::string m_CreateTimeStr;
};
