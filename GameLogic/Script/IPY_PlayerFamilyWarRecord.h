#pragma once
// The scripts' view of one player's score in a family war
// (PlayerFamilyWarRecord). The record makes its view on the first request and
// deletes it with itself; the war record's view hands it out
// (IPY_FamilyWarRecord::GetAttackerPlayer, GetDefendPlayer).
//
// Every method but SetInstance names itself
// ("IPY_PlayerFamilyWarRecord::<name>"; the job's two as "GetJobA" and
// "SetJobA"), asserts m_Instance and forwards. A setter keeps the low bits
// its field holds.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class PlayerFamilyWarRecord;

// The view's methods (IPY_ViewRows.h); `w` is the bound record.
#define IPY_PLAYERFAMILYWARRECORD_ROWS(ROW, AS, OWN)                                                \
    ROW(int, GetPlayerID, (), return static_cast<int>(w.GetPlayerID()))                             \
    ROW(void, SetPlayerID, (int playerID), w.SetPlayerID(static_cast<DWORD>(playerID)))             \
    ROW(char*, GetPlayerName, (), return ipy::ReturnText(w.GetPlayerName()))                        \
    /* The name and its length, cut to 8 bits; None is the empty name. */                          \
    ROW(void, SetPlayerName, (char* name), w.SetPlayerName(ipy::Text(name)))                        \
    AS(int, GetJob, "GetJobA", (), return w.GetJob())                                               \
    AS(void, SetJob, "SetJobA", (int job), w.SetJob(static_cast<BYTE>(job)))                        \
    ROW(int, GetLV, (), return w.GetLV())                                                           \
    ROW(void, SetLV, (int level), w.SetLV(static_cast<WORD>(level)))                                \
    ROW(int, GetFlagCount, (), return w.GetFlagCount())                                             \
    ROW(void, SetFlagCount, (int count), w.SetFlagCount(static_cast<BYTE>(count)))                  \
    ROW(int, GetKill, (), return w.GetKill())                                                       \
    ROW(void, SetKill, (int count), w.SetKill(static_cast<WORD>(count)))                            \
    ROW(int, GetRebornCount, (), return w.GetRebornCount())                                         \
    ROW(void, SetRebornCount, (int count), w.SetRebornCount(static_cast<WORD>(count)))              \
    ROW(int, GetSecondaryAttack, (), return w.GetSecondaryAttack())                                 \
    ROW(void, SetSecondaryAttack, (int count), w.SetSecondaryAttack(static_cast<WORD>(count)))      \
    /* Every value 0 and the name empty, the player ID too. */                                     \
    ROW(void, Clear, (), w.Clear())

class IPY_PlayerFamilyWarRecord : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerFamilyWarRecord, PlayerFamilyWarRecord)

    IPY_DECLARE(IPY_PLAYERFAMILYWARRECORD_ROWS)
};
