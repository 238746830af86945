/*
 * Writes a player's attributes to the place that holds them (data record, account record, script
 * values or actor), then tells whoever shows or keeps a copy. A typical setter stores first and
 * then calls Show, which picks the client alone or the viewers as well and can add a message to
 * the GameServer. The battle values go through SetActorValue instead, and a few setters only
 * store. Balance server messages and one-off packets are filled in as records, turned into bytes
 * and handed to PushSend. Death reaches furthest, into the action state, the hurt list and the
 * action control. The only state kept here besides the player reference is the ordered set of
 * forbidden item types.
 */
#include "PlayerAttributeSetters.h"

#include <iterator>

#include "FixedText.h"
#include "Player.h"
#include "PlayerActionControl.h"
#include "tagDServerValueType.h"
#include "tagMGUpdatePlayerNameResult.h"
#include "tagPlayerDead.h"
#include "tagPlayerDoubleExpTime.h"
#include "foundation/GameDefine.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
// The balance server's value types of the values it keeps.
constexpr BYTE kBalanceLV = 28;
constexpr BYTE kBalanceState = 115;
} // namespace

// The two flags at the end choose the receivers: the first adds the viewers, the second the player
// itself. RefreshAll differs only in the first.
void PlayerAttributeSetters::RefreshOwn(WORD code, int32_t value, int32_t valueEx)
{
    m_Player.SendPropertyRefresh(code, value, valueEx, false, true);
}

void PlayerAttributeSetters::RefreshAll(WORD code, int32_t value, int32_t valueEx)
{
    m_Player.SendPropertyRefresh(code, value, valueEx, true, true);
}

// The code is a single byte here, while the property refresh takes a WORD, so only codes up to 255
// reach the GameServer unchanged. The third argument, the second value of the state, is 0 for
// every message sent from this class.
void PlayerAttributeSetters::ToGameServer(BYTE code, int32_t value)
{
    m_Player.SendGameServerRefreshState(code, value, 0);
}

// Unlike ToGameServer, this packs its own record, and the type is one of the balance server's
// value types above, not a property refresh code. The value travels as its unsigned bit pattern,
// so -1 goes out as 4294967295.
void PlayerAttributeSetters::ToBalanceServer(BYTE type, int32_t value)
{
    tagDServerValueType record;
    record.Type = type;
    record.Value = static_cast<DWORD>(value);
    const std::string bytes = record.GetBuffer();
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}

// The refresh goes out before the GameServer message. Both carry the value passed in, not one read
// back from the record, so a setter that clamps must pass the clamped value.
void PlayerAttributeSetters::Show(WORD code, int32_t value, bool all, bool toGameServer)
{
    if (all)
        RefreshAll(code, value);
    else
        RefreshOwn(code, value);
    // The cast keeps the low 8 bits of the code: a code of 300 would arrive as 44. Before passing
    // true for a new property, check that its code fits in a byte.
    if (toGameServer)
        ToGameServer(static_cast<BYTE>(code), value);
}

// The member pointer lets one body serve all the battle values: the caller names the Actor setter
// and the matching refresh code, and the two must belong to the same property.
void PlayerAttributeSetters::SetActorValue(void (Actor::*set)(int), WORD code, int32_t value, bool broadcast)
{
    (m_Player.*set)(value);
    // The refresh carries the argument as given, not a value read back from the actor.
    m_Player.SendPropertyRefresh(code, value, 0, broadcast, true);
}

// ---------------------------------------------------------------------------
// Data record

void PlayerAttributeSetters::SetSex(int32_t sex)
{
    m_Player.GetPlayerData().Sex = static_cast<DWORD>(sex);
    Show(CDBPlayerRefresh_Sex, sex, true, true);
}

void PlayerAttributeSetters::SetJobA(int32_t job)
{
    m_Player.GetPlayerData().Job = static_cast<DWORD>(job);
    Show(CDBPlayerRefresh_Job, job, true, true);
}

void PlayerAttributeSetters::SetReincarnationLv(int32_t level)
{
    // Example: level 65537 is stored as 1 and the GameServer is told 1, while the viewers and the
    // player are shown 65537. The two agree for levels from 0 to 65535.
    const WORD stored = static_cast<WORD>(level);
    m_Player.GetPlayerData().ReincarnationLv = stored;
    RefreshAll(CDBPlayerRefresh_ReincarnationLV, level);
    ToGameServer(CDBPlayerRefresh_ReincarnationLV, stored);
}

void PlayerAttributeSetters::SetLV(int32_t level, bool notify)
{
    m_Player.GetPlayerData().LV = static_cast<DWORD>(level);
    // The refresh to the viewers and the player goes out whatever notify says; the flag holds back
    // only the two server messages.
    Show(CDBPlayerRefresh_LV, level, true, notify);
    if (notify)
        ToBalanceServer(kBalanceLV, level);
}

void PlayerAttributeSetters::SetLVEx(int32_t level)
{
    const WORD stored = static_cast<WORD>(level);
    m_Player.GetPlayerData().LVEx = stored;
    RefreshAll(CDBPlayerRefresh_LVEx, level);
    ToGameServer(CDBPlayerRefresh_LVEx, stored);
}

void PlayerAttributeSetters::SetLV2(int32_t level)
{
    const WORD stored = static_cast<WORD>(level);
    m_Player.GetPlayerData().LV2 = stored;
    RefreshAll(CDBPlayerRefresh_LV2, level);
    ToGameServer(CDBPlayerRefresh_LV2, stored);
}

void PlayerAttributeSetters::SetExpPoint(int32_t value)
{
    m_Player.GetPlayerData().ExpPoint = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_ExpPoint, value, false, false);
}

void PlayerAttributeSetters::SetTotalExp(int32_t value)
{
    m_Player.GetPlayerData().TotalExp = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_TotalExp, value, false, false);
}

// The viewers are shown the new family, but no message goes to the GameServer from here.
void PlayerAttributeSetters::SetFamilyID(int32_t familyID)
{
    m_Player.GetPlayerData().FamilyID = static_cast<DWORD>(familyID);
    Show(CDBPlayerRefresh_Family, familyID, true, false);
}

void PlayerAttributeSetters::SetCountry(int32_t country)
{
    m_Player.GetPlayerData().Country = static_cast<DWORD>(country);
    Show(CDBPlayerRefresh_Country, country, true, true);
    // The call is given no country, so it comes after the record already holds the new one.
    m_Player.GetDBRequests().ReportCountry();
}

// The parameter is already 16 bits wide, so any narrowing happens at the call, and the stored and
// shown values are the same, unlike in SetLVEx.
void PlayerAttributeSetters::SetPKValue(WORD value)
{
    m_Player.GetPlayerData().PKValue = value;
    RefreshOwn(CDBPlayerRefresh_PKValue, value);
}

void PlayerAttributeSetters::SetTeamHornor(int32_t value)
{
    m_Player.GetPlayerData().TeamHornor = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_TeamHornor, value, false, false);
}

void PlayerAttributeSetters::SetFamilyHornor(int32_t value)
{
    m_Player.GetPlayerData().FamilyHornor = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_FamilyHornor, value, false, true);
}

// Here the GameServer is told before the client's refresh, the reverse of the order in Show.
void PlayerAttributeSetters::SetFamilyActiveValue(int32_t value)
{
    m_Player.GetPlayerData().FamilyActiveValue = static_cast<DWORD>(value);
    ToGameServer(CDBPlayerRefresh_FamilyActiveValue, value);
    RefreshOwn(CDBPlayerRefresh_FamilyActiveValue, value);
}

void PlayerAttributeSetters::SetCountryHornor(int32_t value)
{
    m_Player.GetPlayerData().CountryHornor = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_CountryHornor, value, false, false);
}

void PlayerAttributeSetters::SetCountryLastWeekHornor(int32_t value)
{
    m_Player.GetPlayerData().CountryLastWeekHornor = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_CountryLastWeekHornor, value, false, false);
}

void PlayerAttributeSetters::SetMate(int32_t mate)
{
    m_Player.GetPlayerData().Mate = static_cast<DWORD>(mate);
    Show(CDBPlayerRefresh_Mate, mate, false, false);
}

void PlayerAttributeSetters::SetGold(int32_t gold)
{
    // The field is unsigned, so without this clamp a balance of -1 would be stored as 4294967295.
    // The clamped amount is also what the client is shown: -5 gives 0 in both places.
    const int32_t stored = gold < 0 ? 0 : gold;
    m_Player.GetPlayerData().Gold = static_cast<DWORD>(stored);
    Show(CDBPlayerRefresh_Gold, stored, false, false);
}

void PlayerAttributeSetters::SetSilver(int32_t silver)
{
    const int32_t stored = silver < 0 ? 0 : silver;
    m_Player.GetPlayerData().Silver = static_cast<DWORD>(stored);
    Show(CDBPlayerRefresh_Silver, stored, false, false);
}

void PlayerAttributeSetters::SetFightPoint(int32_t value)
{
    m_Player.GetPlayerData().FightPoint = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_FightPoint, value, false, false);
}

void PlayerAttributeSetters::SetHappyPoint(int32_t value)
{
    m_Player.GetPlayerData().HappyPoint = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_HappyPoint, value, false, false);
}

// The balance server is told on every call; there is no notify choice as in SetLV.
void PlayerAttributeSetters::SetState(int32_t state)
{
    m_Player.GetPlayerData().State = static_cast<DWORD>(state);
    Show(CDBPlayerRefresh_State, state, true, true);
    ToBalanceServer(kBalanceState, state);
}

// The two parts are checked separately: hp -5 with hpEx 3 logs one warning and stores 0 and 3.
// There is no upper limit here, so the caller keeps HP within the maximum. Storing 0 does not
// start the death; that is the work of SetDead.
void PlayerAttributeSetters::SetHP(int32_t hp, int32_t hpEx, bool refresh)
{
    if (hp < 0)
    {
        GetLog()->Warning("###Player::SetHP Error, HP = %d", hp);
        hp = 0;
    }
    if (hpEx < 0)
    {
        GetLog()->Warning("###Player::SetHPEx Error, HP = %d", hpEx);
        hpEx = 0;
    }
    // Both parts are non-negative from here on, so the casts to the unsigned fields keep their
    // values.
    tagDBPlayer& data = m_Player.GetPlayerData();
    data.HP = static_cast<DWORD>(hp);
    data.HPEx = static_cast<DWORD>(hpEx);
    // Both parts travel in one refresh, hpEx as its second value. Without refresh nobody is told
    // of the new HP from here.
    if (refresh)
        RefreshAll(CDBPlayerRefresh_HP, hp, hpEx);
}

// Clamped like the money, but also shown to the viewers, whereas XP below goes to the player's own
// client only.
void PlayerAttributeSetters::SetMP(int32_t mp)
{
    const int32_t stored = mp < 0 ? 0 : mp;
    m_Player.GetPlayerData().MP = static_cast<DWORD>(stored);
    Show(CDBPlayerRefresh_MP, stored, true, false);
}

void PlayerAttributeSetters::SetXP(int32_t xp)
{
    const int32_t stored = xp < 0 ? 0 : xp;
    m_Player.GetPlayerData().XP = static_cast<DWORD>(stored);
    Show(CDBPlayerRefresh_XP, stored, false, false);
}

void PlayerAttributeSetters::SetFreePoint(int32_t value)
{
    m_Player.GetPlayerData().FreePoint = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_FreePoint, value, false, false);
}

void PlayerAttributeSetters::SetFreeSkillPoint(int32_t value)
{
    m_Player.GetPlayerData().FreeSkillPoint = static_cast<DWORD>(value);
    Show(CDBPlayerRefresh_FreeSkillPoint, value, false, false);
}

BYTE PlayerAttributeSetters::GetUseGoldType() const
{
    return m_Player.GetPlayerData().UseGoldType;
}

// Only stored: no refresh and no server message follows, and the same holds for the silver type.
void PlayerAttributeSetters::SetUseGoldType(BYTE type)
{
    m_Player.GetPlayerData().UseGoldType = type;
}

BYTE PlayerAttributeSetters::GetUseSilverType() const
{
    return m_Player.GetPlayerData().UseSilverType;
}

void PlayerAttributeSetters::SetUseSilverType(BYTE type)
{
    m_Player.GetPlayerData().UseSilverType = type;
}

std::string PlayerAttributeSetters::GetSetting() const
{
    const tagDBPlayer& data = m_Player.GetPlayerData();
    return GetFixedText(data.Setting, sizeof data.Setting);
}

void PlayerAttributeSetters::SetSetting(const std::string& text)
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    SetFixedText(data.Setting, sizeof data.Setting, text, sizeof data.Setting - 1);
}

// Changes the record only. The viewers get no refresh from here, and the GameServer hears the
// outcome only when UpdatePlayerNameResult is called.
void PlayerAttributeSetters::SetPlayerName(const std::string& name)
{
    tagDBPlayer& data = m_Player.GetPlayerData();
    SetFixedText(data.PlayerName, sizeof data.PlayerName, name, sizeof data.PlayerName - 1);
}

void PlayerAttributeSetters::ChangeAdult(BYTE adult)
{
    m_Player.GetAccountData().Adult = adult;
}

// ---------------------------------------------------------------------------
// The player's own values

int32_t PlayerAttributeSetters::GetSTR() const
{
    return m_Player.GetScriptValues().STR;
}

int32_t PlayerAttributeSetters::GetPNE() const
{
    return m_Player.GetScriptValues().PNE;
}

int32_t PlayerAttributeSetters::GetPHY() const
{
    return m_Player.GetScriptValues().PHY;
}

int32_t PlayerAttributeSetters::GetCON() const
{
    return m_Player.GetScriptValues().CON;
}

// This value and the three after it live in the script values, not in the data record, so a Clear
// of the player drops them. Only the player's own client is told.
void PlayerAttributeSetters::SetSTR(int32_t value)
{
    m_Player.GetScriptValues().STR = value;
    RefreshOwn(CDBPlayerRefresh_STR, value);
}

void PlayerAttributeSetters::SetPNE(int32_t value)
{
    m_Player.GetScriptValues().PNE = value;
    RefreshOwn(CDBPlayerRefresh_PNE, value);
}

void PlayerAttributeSetters::SetPHY(int32_t value)
{
    m_Player.GetScriptValues().PHY = value;
    RefreshOwn(CDBPlayerRefresh_PHY, value);
}

void PlayerAttributeSetters::SetCON(int32_t value)
{
    m_Player.GetScriptValues().CON = value;
    RefreshOwn(CDBPlayerRefresh_CON, value);
}

void PlayerAttributeSetters::SetPlayerType(int32_t type)
{
    m_Player.GetScriptValues().PlayerType = type;
    RefreshAll(CDBPlayerRefresh_CurrentPlayerType, type);
    // This reads the type back from the script values, so the store above must come first;
    // otherwise the GameServer would get the old type.
    GameServer_SyncPlayerType();
}

// This setter and those down to SetIgnoreDefRate pass a fixed false for broadcast, so the viewers
// are not told of the value.
void PlayerAttributeSetters::SetSkillAtkRate(int32_t value)
{
    SetActorValue(&Actor::SetSkillAtkRate, CDBPlayerRefresh_SkillAtkRate, value, false);
}

void PlayerAttributeSetters::SetLuckyHitRate(int32_t value)
{
    SetActorValue(&Actor::SetLuckyHitRate, CDBPlayerRefresh_LuckyHitRate, value, false);
}

void PlayerAttributeSetters::SetLuckyHitVal(int32_t value)
{
    SetActorValue(&Actor::SetLuckyHitVal, CDBPlayerRefresh_LuckyHitVal, value, false);
}

void PlayerAttributeSetters::SetGreatHitRate(int32_t value)
{
    SetActorValue(&Actor::SetGreatHitRate, CDBPlayerRefresh_GreatHitRate, value, false);
}

void PlayerAttributeSetters::SetGreatHitVal(int32_t value)
{
    SetActorValue(&Actor::SetGreatHitVal, CDBPlayerRefresh_GreatHitVal, value, false);
}

void PlayerAttributeSetters::SetKillBackHP(int32_t value)
{
    SetActorValue(&Actor::SetKillBackHP, CDBPlayerRefresh_KillBackHP, value, false);
}

void PlayerAttributeSetters::SetKillBackMP(int32_t value)
{
    SetActorValue(&Actor::SetKillBackMP, CDBPlayerRefresh_KillBackMP, value, false);
}

void PlayerAttributeSetters::SetDamageReduceRate(int32_t value)
{
    SetActorValue(&Actor::SetDamageReduceRate, CDBPlayerRefresh_DamageReduceRate, value, false);
}

void PlayerAttributeSetters::SetDamageBackRate(int32_t value)
{
    SetActorValue(&Actor::SetDamageBackRate, CDBPlayerRefresh_DamageBackRate, value, false);
}

void PlayerAttributeSetters::SetGoldFoundRate(int32_t value)
{
    SetActorValue(&Actor::SetGoldFoundRate, CDBPlayerRefresh_GoldFoundRate, value, false);
}

void PlayerAttributeSetters::SetIgnoreDefRate(int32_t value)
{
    SetActorValue(&Actor::SetIgnoreDefRate, CDBPlayerRefresh_IgnoreDefRate, value, false);
}

void PlayerAttributeSetters::SetBattleValEx1(int32_t value, bool broadcast)
{
    SetActorValue(&Actor::SetBattleValEx1, CDBPlayerRefresh_BattleValEx1, value, broadcast);
}

void PlayerAttributeSetters::SetBattleValEx2(int32_t value, bool broadcast)
{
    SetActorValue(&Actor::SetBattleValEx2, CDBPlayerRefresh_BattleValEx2, value, broadcast);
}

void PlayerAttributeSetters::SetBattleValEx3(int32_t value, bool broadcast)
{
    SetActorValue(&Actor::SetBattleValEx3, CDBPlayerRefresh_BattleValEx3, value, broadcast);
}

void PlayerAttributeSetters::SetBattleValEx4(int32_t value, bool broadcast)
{
    SetActorValue(&Actor::SetBattleValEx4, CDBPlayerRefresh_BattleValEx4, value, broadcast);
}

void PlayerAttributeSetters::SetBattleValEx5(int32_t value, bool broadcast)
{
    SetActorValue(&Actor::SetBattleValEx5, CDBPlayerRefresh_BattleValEx5, value, broadcast);
}

void PlayerAttributeSetters::SetFightPetExpRate(int32_t rate)
{
    m_Player.GetScriptValues().FightPetExpRate = rate;
}

void PlayerAttributeSetters::SetFightExpRate(int32_t rate)
{
    m_Player.GetScriptValues().FightExpRate = rate;
}

void PlayerAttributeSetters::SetGameEventExpRate(int32_t rate)
{
    m_Player.GetScriptValues().GameEventExpRate = rate;
}

void PlayerAttributeSetters::SetPlayerChangeLine(int32_t line)
{
    m_Player.GetScriptValues().PlayerChangeLine = line;
}

// ---------------------------------------------------------------------------
// Messages

void PlayerAttributeSetters::UpdatePlayerNameResult(bool done)
{
    tagMGUpdatePlayerNameResult record;
    record.Result = done ? 1 : 0;
    const std::string bytes = record.GetBuffer();
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdGameServer);
}

// Sends the stored type and changes nothing, so it can also be called alone to repeat the current
// type to the GameServer.
void PlayerAttributeSetters::GameServer_SyncPlayerType()
{
    ToGameServer(CDBPlayerRefresh_CurrentPlayerType, m_Player.GetScriptValues().PlayerType);
}

// Three separate messages, all read from the player's present state, so call this after the map
// and line have been changed. The client is sent nothing.
void PlayerAttributeSetters::Sync_GameServer_MapID()
{
    ToGameServer(CDBPlayerRefresh_MapID, m_Player.GetMapID());
    ToGameServer(CDBPlayerRefresh_FBID, m_Player.GetClientLineID());
    ToGameServer(CDBPlayerRefresh_RealMapID, static_cast<int32_t>(m_Player.GetPlayerData().RealMapID));
}

// The three values are passed straight to the client and kept nowhere here; a later repeat needs
// the caller to supply them again.
void PlayerAttributeSetters::Sync_DoubleExpTime(int32_t value1, int32_t value2, int32_t value3)
{
    tagPlayerDoubleExpTime record;
    record.Value1 = static_cast<DWORD>(value1);
    record.Value2 = static_cast<DWORD>(value2);
    record.Value3 = static_cast<DWORD>(value3);
    const std::string bytes = record.GetBuffer();
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void PlayerAttributeSetters::SetHPRestoreSetting(int32_t value)
{
    // Example: 70000 is stored as 4464 (70000 - 65536), while the client is shown 70000.
    m_Player.GetPlayerData().HPRestoreSetting = static_cast<WORD>(value);
    RefreshOwn(CDBPlayerRefresh_HPRestoreSetting, value);
}

void PlayerAttributeSetters::SetMPRestoreSetting(int32_t value)
{
    m_Player.GetPlayerData().MPRestoreSetting = static_cast<WORD>(value);
    RefreshOwn(CDBPlayerRefresh_MPRestoreSetting, value);
}

void PlayerAttributeSetters::SetDead(int32_t value, BYTE kind)
{
    // The object reference goes; its ID stays for the scripts that read it.
    m_Player.GetActionState().ActionObj = GameObjRef();
    // The list is empty before the death is announced and the action changes, so whoever needs to
    // know who hurt the player must read it before calling SetDead.
    m_Player.GetPlayerHurtList()->Clear();
    tagDBPlayer& data = m_Player.GetPlayerData();
    // Written directly rather than through SetHP, so no HP refresh goes out; the death packet
    // below is what clients receive.
    data.HP = 0;
    data.HPEx = 0;
    tagPlayerDead record;
    record.PlayerID = data.PlayerID;
    record.Value = static_cast<DWORD>(value);
    record.Type = kind;
    const std::string bytes = record.GetBuffer();
    m_Player.NotifyAll(bytes.data(), static_cast<int>(bytes.size()), true, 0);
    // Comes last, so that scripts hearing of the action change find HP at 0 and the hurt list and
    // action object already cleared.
    m_Player.GetActionControl().ChangeAction(paDie);
}

// ---------------------------------------------------------------------------
// Forbidden item types

void PlayerAttributeSetters::ForbiddenItemTypeList_Append(int32_t itemType)
{
    // The set orders by unsigned value, so a type of -1 is kept as 4294967295 and sorts after the
    // ordinary types.
    m_ForbiddenItemTypes.insert(static_cast<DWORD>(itemType));
}

bool PlayerAttributeSetters::ForbiddenItemTypeList_Delete(int32_t itemType)
{
    return m_ForbiddenItemTypes.erase(static_cast<DWORD>(itemType)) != 0;
}

// With types 5, 9 and 12 listed, 9 is at position 1 and 7 gives -1. Positions are not stable:
// appending 7 moves 9 to position 2. The count walks the set from its start, so the cost grows
// with the position.
int32_t PlayerAttributeSetters::ForbiddenItemTypeList_IndexOf(int32_t itemType) const
{
    const auto found = m_ForbiddenItemTypes.find(static_cast<DWORD>(itemType));
    if (found == m_ForbiddenItemTypes.end())
        return -1;
    return static_cast<int32_t>(std::distance(m_ForbiddenItemTypes.begin(), found));
}

int32_t PlayerAttributeSetters::ForbiddenItemTypeList_At(int32_t index) const
{
    // The check must come before the step below, since moving an iterator past the end of the set
    // is undefined. An empty list gives -1 for every index.
    if (index < 0 || index >= ForbiddenItemTypeList_Count())
        return -1;
    // Deleting while looping upward by index skips entries: once 5 is removed from 5, 9, 12,
    // position 0 holds 9. Loop from the last position down instead.
    return static_cast<int32_t>(*std::next(m_ForbiddenItemTypes.begin(), index));
}
