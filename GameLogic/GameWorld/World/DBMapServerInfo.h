#pragma once
// A map-server info record that the scripts keep for their statistics (and the
// player controller for the time spent refreshing sight), saved to the
// database server on request.
#include <string>

#include "tagDBMapServerInfo.h"
#include "foundation/ScriptViewHolder.h"

class DBMapServerInfo
{
public:
    DWORD GetLogIndex() const { return m_Data.LogIndex; }
    void SetLogIndex(DWORD value) { m_Data.LogIndex = value; }
    DWORD GetLogID() const { return m_Data.LogID; }
    void SetLogID(DWORD value) { m_Data.LogID = value; }
    DWORD GetValue() const { return m_Data.Value; }
    void SetValue(DWORD value) { m_Data.Value = value; }
    // The 20-byte field as a text (up to its first zero byte).
    std::string GetMsg() const;
    // Zeroes the field, then copies at most 20 bytes of the text.
    void SetMsg(const std::string& msg);
    // The stored time, cut toward zero.
    int32_t GetTime() const { return static_cast<int32_t>(m_Data.Time); }
    void SetTime(int32_t value) { m_Data.Time = value; }

    // Sends the record in a typed string of type 38 through the current map
    // manager (kind 2).
    void DataServer_SaveInfo() const;

    // The scripts' view, made on the first request and deleted with this.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagDBMapServerInfo m_Data;
    ScriptViewHolder<DBMapServerInfo> m_View;
};
