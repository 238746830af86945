#pragma once
// The setters through which the scripts store a player's attributes, money,
// level and points: the game rules that compute them live in the scripts.
// Each setter stores one value (in the data record, the actor part or the
// player's own values) and sends the property refresh that shows it: to the
// player's client, or to every player that sees the player and to the player
// itself. Where the GameServer or the balance server keeps its own copy of a
// value, the setter tells it too, after the refresh; those messages go also
// while the refresh state is off.
//
// The player always holds its data record (an empty pool slot holds a zeroed
// one), so no setter here has a path without one. Actor's battle-attribute
// setters are the player's overrides (Player.h) and refresh through
// RefreshOwn / RefreshAll.
#include <cstdint>
#include <set>
#include <string>

#include "foundation/BaseType.h"

class Actor;
class Player;

class PlayerAttributeSetters
{
public:
    explicit PlayerAttributeSetters(Player& player) : m_Player(player) {}
    PlayerAttributeSetters(const PlayerAttributeSetters&) = delete;
    PlayerAttributeSetters& operator=(const PlayerAttributeSetters&) = delete;

    // Empties the forbidden item types.
    void Clear() { m_ForbiddenItemTypes.clear(); }

    // Property refresh `code` with the value (second value valueEx) to the
    // player's client, or to its viewers and itself.
    void RefreshOwn(WORD code, int32_t value, int32_t valueEx = 0);
    void RefreshAll(WORD code, int32_t value, int32_t valueEx = 0);

    // ---- Data record ----
    void SetSex(int32_t sex);
    void SetJobA(int32_t job);
    // Stores the low 16 bits; the client is shown the level as given, the
    // GameServer the stored one.
    void SetReincarnationLv(int32_t level);
    // With notify the GameServer and then the balance server learn the level;
    // the scripts leave it out when the other servers need not know.
    void SetLV(int32_t level, bool notify);
    // Store the low 16 bits, as SetReincarnationLv does.
    void SetLVEx(int32_t level);
    void SetLV2(int32_t level);
    void SetExpPoint(int32_t value);
    void SetTotalExp(int32_t value);
    void SetFamilyID(int32_t familyID);
    void SetCountry(int32_t country);
    void SetPKValue(WORD value);
    void SetTeamHornor(int32_t value);
    void SetFamilyHornor(int32_t value);
    void SetFamilyActiveValue(int32_t value);
    void SetCountryHornor(int32_t value);
    void SetCountryLastWeekHornor(int32_t value);
    void SetMate(int32_t mate);
    // A negative amount is stored as 0.
    void SetGold(int32_t gold);
    void SetSilver(int32_t silver);
    void SetFightPoint(int32_t value);
    void SetHappyPoint(int32_t value);
    void SetState(int32_t state);
    // A negative part is logged and stored as 0; with refresh both parts go
    // to the viewers and the player.
    void SetHP(int32_t hp, int32_t hpEx, bool refresh);
    // Negative values are stored as 0.
    void SetMP(int32_t mp);
    void SetXP(int32_t xp);
    void SetFreePoint(int32_t value);
    void SetFreeSkillPoint(int32_t value);
    BYTE GetUseGoldType() const;
    void SetUseGoldType(BYTE type);
    BYTE GetUseSilverType() const;
    void SetUseSilverType(BYTE type);
    // Store the 16-bit setting, then refresh the value as given to the client.
    void SetHPRestoreSetting(int32_t value);
    void SetMPRestoreSetting(int32_t value);
    // The record's 100-byte setting text: at most 99 bytes are kept.
    std::string GetSetting() const;
    void SetSetting(const std::string& text);
    // At most 32 bytes are kept, the field's last byte stays 0.
    void SetPlayerName(const std::string& name);
    // The account record's adult flag.
    void ChangeAdult(BYTE adult);

    // ---- The player's own values ----
    int32_t GetSTR() const;
    int32_t GetPNE() const;
    int32_t GetPHY() const;
    int32_t GetCON() const;
    void SetSTR(int32_t value);
    void SetPNE(int32_t value);
    void SetPHY(int32_t value);
    void SetCON(int32_t value);
    void SetPlayerType(int32_t type);
    void SetSkillAtkRate(int32_t value);
    void SetLuckyHitRate(int32_t value);
    void SetLuckyHitVal(int32_t value);
    void SetGreatHitRate(int32_t value);
    void SetGreatHitVal(int32_t value);
    void SetKillBackHP(int32_t value);
    void SetKillBackMP(int32_t value);
    void SetDamageReduceRate(int32_t value);
    void SetDamageBackRate(int32_t value);
    void SetGoldFoundRate(int32_t value);
    void SetIgnoreDefRate(int32_t value);
    // With broadcast to the viewers and the player, else to the client.
    void SetBattleValEx1(int32_t value, bool broadcast);
    void SetBattleValEx2(int32_t value, bool broadcast);
    void SetBattleValEx3(int32_t value, bool broadcast);
    void SetBattleValEx4(int32_t value, bool broadcast);
    void SetBattleValEx5(int32_t value, bool broadcast);
    // Stored only.
    void SetFightPetExpRate(int32_t rate);
    void SetFightExpRate(int32_t rate);
    void SetGameEventExpRate(int32_t rate);
    void SetPlayerChangeLine(int32_t line);

    // ---- Messages ----
    // Tells the GameServer whether its rename of the player took.
    void UpdatePlayerNameResult(bool done);
    void GameServer_SyncPlayerType();
    // Tells the GameServer the data map, the client's line and the hosted map.
    void Sync_GameServer_MapID();
    void Sync_DoubleExpTime(int32_t value1, int32_t value2, int32_t value3);
    // The player dies: its action object and hurt list are forgotten, HP is
    // 0, the viewers and the player see the death (value and kind), and the
    // action becomes paDie.
    void SetDead(int32_t value, BYTE kind);

    // ---- Item types the player may not use, in ascending order ----
    void ForbiddenItemTypeList_Clear() { m_ForbiddenItemTypes.clear(); }
    // A type listed already stays listed once.
    void ForbiddenItemTypeList_Append(int32_t itemType);
    // Whether the type was listed.
    bool ForbiddenItemTypeList_Delete(int32_t itemType);
    // The type's position, or -1.
    int32_t ForbiddenItemTypeList_IndexOf(int32_t itemType) const;
    int32_t ForbiddenItemTypeList_Count() const { return static_cast<int32_t>(m_ForbiddenItemTypes.size()); }
    // The type at a position; -1 outside 0 .. count-1.
    int32_t ForbiddenItemTypeList_At(int32_t index) const;

private:
    // Refreshes a stored value (to the client, or with all to the viewers
    // too) and, with toGameServer, tells the GameServer the value under the
    // same code.
    void Show(WORD code, int32_t value, bool all, bool toGameServer);
    // Stores one of the player's own battle values through Actor's setter,
    // then refreshes it to the client, or with broadcast to the viewers too.
    void SetActorValue(void (Actor::*set)(int), WORD code, int32_t value, bool broadcast);
    void ToGameServer(BYTE code, int32_t value);
    void ToBalanceServer(BYTE type, int32_t value);

    Player& m_Player;
    // Keyed as the player's other type lists are: by the unsigned value.
    std::set<DWORD> m_ForbiddenItemTypes;
};
