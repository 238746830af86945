#pragma once
// A change-map request waiting for the scripts' answer: a copy of the record
// that the GameServer sent, which the scripts read and may change.
#include <string>

#include "tagBMChangeMapAsk.h"
#include "foundation/ScriptViewHolder.h"

class BMChangeMapAsk
{
public:
    explicit BMChangeMapAsk(const tagBMChangeMapAsk& ask) : m_Ask(ask) {}

    BYTE GetType() const { return m_Ask.Type; }
    void SetType(BYTE value) { m_Ask.Type = value; }
    DWORD GetPlayerID() const { return m_Ask.PlayerID; }
    void SetPlayerID(DWORD value) { m_Ask.PlayerID = value; }
    DWORD GetMapID() const { return m_Ask.MapID; }
    void SetMapID(DWORD value) { m_Ask.MapID = value; }
    DWORD GetPosX() const { return m_Ask.PosX; }
    void SetPosX(DWORD value) { m_Ask.PosX = value; }
    DWORD GetPosY() const { return m_Ask.PosY; }
    void SetPosY(DWORD value) { m_Ask.PosY = value; }
    BYTE GetChangeMapType() const { return m_Ask.ChangeMapType; }
    void SetChangeMapType(BYTE value) { m_Ask.ChangeMapType = value; }
    BYTE GetCopyMapID() const { return m_Ask.CopyMapID; }
    void SetCopyMapID(BYTE value) { m_Ask.CopyMapID = value; }
    BYTE GetCountry() const { return m_Ask.Country; }
    void SetCountry(BYTE value) { m_Ask.Country = value; }
    DWORD GetTeamID() const { return m_Ask.TeamID; }
    void SetTeamID(DWORD value) { m_Ask.TeamID = value; }
    BYTE GetTeamLV() const { return m_Ask.TeamLV; }
    DWORD GetFamilyID() const { return m_Ask.FamilyID; }
    void SetFamilyID(DWORD value) { m_Ask.FamilyID = value; }
    WORD GetMsgLen() const { return m_Ask.MsgLen; }
    // The number alone: the message stays.
    void SetMsgLen(WORD value) { m_Ask.MsgLen = value; }
    const std::string& GetMsg() const { return m_Ask.Msg; }
    // Stores the message and sets MsgLen to its length. The length is a 16-bit
    // number: a longer message is cut to 65535 bytes, so that the two agree.
    void SetMsg(const std::string& msg);

    // The scripts' view, made on the first request and deleted with this.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagBMChangeMapAsk m_Ask;
    ScriptViewHolder<BMChangeMapAsk> m_View;
};
