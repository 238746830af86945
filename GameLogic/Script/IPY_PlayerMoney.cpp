// The player view: money, honours and standing. The record's fields are read
// through the player's script accessors and stored through its setters, which
// send the refreshes and server notices.
#include "IPY_PlayerRows.h"

#include "foundation/PlayerDefine.h"

#define ACCESS p.GetScriptAccess()
#define SETTERS p.GetAttributeSetters()
#define STATE p.GetStateAccess()

IPY_PLAYER_METHOD(int, GetFamilyID, (), return ACCESS.GetFamilyID())
IPY_PLAYER_METHOD(int, GetCountry, (), return ACCESS.GetCountry())
IPY_PLAYER_METHOD(int, GetPKValue, (), return ACCESS.GetPKValue())
IPY_PLAYER_METHOD(int, GetTeamHornor, (), return ACCESS.GetTeamHornor())
IPY_PLAYER_METHOD(int, GetFamilyHornor, (), return ACCESS.GetFamilyHornor())
IPY_PLAYER_METHOD(int, GetFamilyActiveValue, (), return ACCESS.GetFamilyActiveValue())
IPY_PLAYER_METHOD(int, GetCountryHornor, (), return ACCESS.GetCountryHornor())
IPY_PLAYER_METHOD(int, GetCountryLastWeekHornor, (), return ACCESS.GetCountryLastWeekHornor())
IPY_PLAYER_METHOD(int, GetMate, (), return ACCESS.GetMate())
IPY_PLAYER_METHOD(int, GetGold, (), return ACCESS.GetGold())
IPY_PLAYER_METHOD(int, GetGoldPaper, (), return STATE.GetGoldPaper())
IPY_PLAYER_METHOD(int, GetSilver, (), return ACCESS.GetSilver())
IPY_PLAYER_METHOD(int, GetSilverPaper, (), return STATE.GetSilverPaper())
IPY_PLAYER_METHOD(int, GetFightPoint, (), return ACCESS.GetFightPoint())
IPY_PLAYER_METHOD(int, GetHappyPoint, (), return ACCESS.GetHappyPoint())
// The fight PK value belongs to a PK mode that this server never switches
// on: nothing stores one, so every player reads 0.
IPY_PLAYER_METHOD(int, GetFightPK, (), (void)p; return 0)

IPY_PLAYER_METHOD(void, SetFamilyID, (int familyID), SETTERS.SetFamilyID(familyID))
IPY_PLAYER_METHOD(void, SetCountry, (int country), SETTERS.SetCountry(country))
// The client is shown the value as the script gave it, the record keeps its
// low 16 bits.
IPY_PLAYER_METHOD(void, SetPKValue, (int value), p.GetPlayerData().PKValue = static_cast<WORD>(value);
                  SETTERS.RefreshOwn(CDBPlayerRefresh_PKValue, value))
IPY_PLAYER_METHOD(void, SetTeamHornor, (int value), SETTERS.SetTeamHornor(value))
IPY_PLAYER_METHOD(void, SetFamilyHornor, (int value), SETTERS.SetFamilyHornor(value))
IPY_PLAYER_METHOD(void, SetFamilyActiveValue, (int value), SETTERS.SetFamilyActiveValue(value))
IPY_PLAYER_METHOD(void, SetCountryHornor, (int value), SETTERS.SetCountryHornor(value))
IPY_PLAYER_METHOD(void, SetCountryLastWeekHornor, (int value), SETTERS.SetCountryLastWeekHornor(value))
IPY_PLAYER_METHOD(void, SetMate, (int mate), SETTERS.SetMate(mate))
IPY_PLAYER_METHOD(void, SetGold, (int gold), SETTERS.SetGold(gold))
IPY_PLAYER_METHOD(void, SetGoldPaper, (int amount), STATE.SetGoldPaper(amount))
IPY_PLAYER_METHOD(void, SetSilver, (int silver), SETTERS.SetSilver(silver))
IPY_PLAYER_METHOD(void, SetSilverPaper, (int amount), STATE.SetSilverPaper(amount))
IPY_PLAYER_METHOD(void, SetFightPoint, (int value), SETTERS.SetFightPoint(value))
IPY_PLAYER_METHOD(void, SetHappyPoint, (int value), SETTERS.SetHappyPoint(value))
