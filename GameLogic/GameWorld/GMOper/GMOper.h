#pragma once
// One operation that game masters have imposed on a player: its code, start
// and end time, the GM's account and a message, held as the saved record.
// What the code means, and when the operation ends, is the scripts' business.
#include <string>

#include "tagGMOper.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class GMOper
{
public:
    GMOper() = default;
    GMOper(const GMOper&) = delete;
    GMOper& operator=(const GMOper&) = delete;

    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    DWORD GetPlayerID() const { return m_Record.PlayerID; }
    void SetPlayerID(DWORD id) { m_Record.PlayerID = id; }
    // The record's code; the manager's key stays the code it was made under.
    BYTE GetOper() const { return m_Record.Oper; }
    void SetOper(BYTE oper) { m_Record.Oper = oper; }
    // StartTime becomes the present local date-time; its text stays.
    void SetStartTime();
    // "%d-%d-%d %d:%d:%d" of the start time read with the record; empty for an
    // operation made in this run.
    const std::string& GetStartTime() const { return m_StartText; }
    // EndTime becomes StartTime plus the minutes, and its text with it.
    void SetLastTime(int minutes);
    const std::string& GetEndTime() const { return m_EndText; }
    std::string GetGMAccID() const;
    // Stores the text; one longer than a load keeps (64 bytes) is cut to
    // that with a log line, so that the saved operation comes back as held.
    void SetGMAccID(const std::string& accID);
    std::string GetMsg() const;
    // As SetGMAccID, for at most 99 bytes.
    void SetMsg(const std::string& msg);
    double GetStartDateTime() const { return m_Record.StartTime; }
    double GetEndDateTime() const { return m_Record.EndTime; }

    // Reads one saved record at `data`, of which `avail` bytes may be read,
    // and takes it (LoadRecord). Returns 190, or 0 when the bytes end inside
    // it (nothing is taken).
    int ReadData(const BYTE* data, int avail);
    // Takes a read record whole, with the texts of its times; logged.
    void LoadRecord(const tagGMOper& record);
    const tagGMOper& GetRecord() const { return m_Record; }
    // The record's 190 bytes as held.
    std::string GetSaveData() const { return m_Record.GetBuffer(); }

private:
    ScriptViewHolder<GMOper> m_View;
    tagGMOper m_Record;
    std::string m_StartText;
    std::string m_EndText;
};
