#pragma once
// The small accessors through which the scripts read and change a player:
// the fields of its data record and account record, the setters that also
// tell the client or the GameServer, and a few lookups. None of them
// computes a game rule. A player holds one and hands it out
// (Player::GetScriptAccess); the values the server keeps for the scripts
// alone are the player's PlayerScriptValues.
#include <cstdint>
#include <string>

#include "tagDBPlayer.h"
#include "foundation/BaseType.h"

class Player;

class PlayerScriptAccess
{
public:
    explicit PlayerScriptAccess(Player& player) : m_Player(player) {}
    PlayerScriptAccess(const PlayerScriptAccess&) = delete;
    PlayerScriptAccess& operator=(const PlayerScriptAccess&) = delete;

    // ---- Data record getters: the field of the same name ----
#define MS_RECORD_GET(type, name, field) \
    type name() const { return static_cast<type>(Data().field); }
    MS_RECORD_GET(int32_t, GetSex, Sex)
    MS_RECORD_GET(int32_t, GetFace, Face)
    MS_RECORD_GET(int32_t, GetFacePic, FacePic)
    MS_RECORD_GET(int32_t, GetJob, Job)
    MS_RECORD_GET(WORD, GetReincarnationLv, ReincarnationLv)
    MS_RECORD_GET(int32_t, GetLV, LV)
    MS_RECORD_GET(WORD, GetLVEx, LVEx)
    MS_RECORD_GET(WORD, GetLV2, LV2)
    MS_RECORD_GET(int32_t, GetExpPoint, ExpPoint)
    MS_RECORD_GET(int32_t, GetTotalExp, TotalExp)
    MS_RECORD_GET(int32_t, GetFamilyID, FamilyID)
    MS_RECORD_GET(int32_t, GetCountry, Country)
    MS_RECORD_GET(WORD, GetPKValue, PKValue)
    MS_RECORD_GET(int32_t, GetTeamHornor, TeamHornor)
    MS_RECORD_GET(int32_t, GetFamilyHornor, FamilyHornor)
    MS_RECORD_GET(int32_t, GetFamilyActiveValue, FamilyActiveValue)
    MS_RECORD_GET(int32_t, GetCountryHornor, CountryHornor)
    MS_RECORD_GET(int32_t, GetCountryLastWeekHornor, CountryLastWeekHornor)
    MS_RECORD_GET(int32_t, GetMate, Mate)
    MS_RECORD_GET(int32_t, GetGold, Gold)
    MS_RECORD_GET(int32_t, GetSilver, Silver)
    MS_RECORD_GET(int32_t, GetFightPoint, FightPoint)
    MS_RECORD_GET(int32_t, GetHappyPoint, HappyPoint)
    MS_RECORD_GET(int32_t, GetDBMapID, MapID)
    MS_RECORD_GET(int32_t, GetState, State)
    MS_RECORD_GET(int32_t, GetMP, MP)
    MS_RECORD_GET(int32_t, GetXP, XP)
    MS_RECORD_GET(WORD, GetHPRestoreSetting, HPRestoreSetting)
    MS_RECORD_GET(WORD, GetMPRestoreSetting, MPRestoreSetting)
    MS_RECORD_GET(int32_t, GetFreePoint, FreePoint)
    MS_RECORD_GET(int32_t, GetFreeSkillPoint, FreeSkillPoint)
    MS_RECORD_GET(BYTE, GetAccState, AccState)
    MS_RECORD_GET(BYTE, GetGMLevel, GMLevel)
    MS_RECORD_GET(int32_t, GetBaseSTR, BaseSTR)
    MS_RECORD_GET(int32_t, GetBasePNE, BasePNE)
    MS_RECORD_GET(int32_t, GetBasePHY, BasePHY)
    MS_RECORD_GET(int32_t, GetBaseCON, BaseCON)
    MS_RECORD_GET(BYTE, GetBasePlayerType, BasePlayerType)
    MS_RECORD_GET(int32_t, GetFightPower, FightPower)
    MS_RECORD_GET(int32_t, GetFightPowerEx, FightPowerEx)
    // Getter and setter pairs without other effect.
    MS_RECORD_GET(int32_t, GetTotalSTR, TotalSTR)
    MS_RECORD_GET(int32_t, GetTotalPNE, TotalPNE)
    MS_RECORD_GET(int32_t, GetTotalPHY, TotalPHY)
    MS_RECORD_GET(int32_t, GetTotalCON, TotalCON)
    MS_RECORD_GET(int32_t, GetWeekOnlineTime, WeekOnlineTime)
    MS_RECORD_GET(int32_t, GetDayProcessGameEventCount, DayProcessGameEventCount)
    MS_RECORD_GET(int32_t, GetOnlineTime, OnlineTime)
    MS_RECORD_GET(BYTE, GetIsHideMask, IsHideMask)
#undef MS_RECORD_GET
    void SetTotalSTR(int32_t v) { Data().TotalSTR = static_cast<DWORD>(v); }
    void SetTotalPNE(int32_t v) { Data().TotalPNE = static_cast<DWORD>(v); }
    void SetTotalPHY(int32_t v) { Data().TotalPHY = static_cast<DWORD>(v); }
    void SetTotalCON(int32_t v) { Data().TotalCON = static_cast<DWORD>(v); }
    void SetWeekOnlineTime(int32_t v) { Data().WeekOnlineTime = static_cast<DWORD>(v); }
    void SetDayProcessGameEventCount(int32_t v) { Data().DayProcessGameEventCount = static_cast<DWORD>(v); }
    void SetOnlineTime(int32_t v) { Data().OnlineTime = static_cast<DWORD>(v); }
    void SetIsHideMask(BYTE v) { Data().IsHideMask = v; }

    // Texts of the data record.
    std::string GetAccID() const;
    std::string GetPlayerName() const;
    std::string GetIP() const;
    std::string GetCreateRoleTime() const;
    std::string GetLoginTime() const;
    // Keeps at most 29 bytes: the field ends with a zero byte.
    void SetLoginTime(const std::string& text);
    // Keeps at most 19 bytes (set at login).
    void SetIP(const std::string& text);

    // The account record's adult flag and telephone lock.
    BYTE IsAdult() const;
    BYTE GetTelLockState() const;

    // ---- Setters that tell the client (and the GameServer) ----
    // Refresh 6 to the client and the GameServer.
    void SetFace(int32_t v);
    // Refresh 5 (HairColor) to the client and the GameServer.
    void SetFacePic(int32_t v);
    void SetAccState(BYTE v) { Data().AccState = v; }
    // Stores the low 8 bits; the client is shown the level as given.
    void SetGMLevel(int32_t v);
    void SetBaseSTR(int32_t v);
    void SetBasePNE(int32_t v);
    void SetBasePHY(int32_t v);
    void SetBaseCON(int32_t v);
    void SetLastWeekOnlineTime(int32_t v);
    // Both parts to the client (not to its viewers), and with toGameServer
    // to the GameServer as well.
    void SetFightPower(int32_t fightPower, int32_t fightPowerEx, bool toGameServer);
    // The base player type is no longer set: the call is logged.
    void SetBasePlayerType(BYTE v);

    // ---- Lookups ----
    // The player's mean reply time: the total of its online replies over
    // their count; 0 without a reply.
    int32_t GetPing() const;
    // The property ID of the player's copy (none when the map has no copy of
    // the record's CopyMapID).
    void SetCurrentFBProperty(int32_t value);

private:
    tagDBPlayer& Data() const;
    // Stores nothing itself: sends refresh `code` with the value to the
    // player's own client.
    void Refresh(WORD code, int32_t value) const;

    Player& m_Player;
};
