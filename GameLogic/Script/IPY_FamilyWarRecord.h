#pragma once
// The scripts' view of a family war's score (FamilyWarRecord): the winner,
// the holders of the three occupation points, the flag, the occupation time
// and each fighting player's record on either side; and the sending of the
// result to the players. The record makes its view on the first request and
// deletes it with itself; the war's view hands it out
// (IPY_FamilyVS::GetFamilyWarRecord).
//
// Every method but SetInstance names itself ("IPY_FamilyWarRecord::<name>"),
// asserts m_Instance and forwards. Player IDs are the scripts' ints, taken as
// the unsigned IDs they stand for.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class FamilyWarRecord;
class IPY_Player;
class IPY_PlayerFamilyWarRecord;

// The view's methods (IPY_ViewRows.h); `r` is the bound record.
#define IPY_FAMILYWARRECORD_ROWS(ROW, AS, OWN)                                                     \
    ROW(int, GetWinnerID, (), return static_cast<int>(r.GetWinnerID()))                            \
    ROW(void, SetWinnerID, (int winnerID), r.SetWinnerID(static_cast<DWORD>(winnerID)))            \
    ROW(char*, GetWinnerName, (), return ipy::ReturnText(r.GetWinnerName()))                       \
    /* None is the empty name. */                                                                 \
    ROW(void, SetWinnerName, (char* name), r.SetWinnerName(ipy::Text(name)))                       \
    ROW(int, GetOccuptNorth, (), return r.GetOccuptNorth())                                        \
    ROW(void, SetOccuptNorth, (int value), r.SetOccuptNorth(static_cast<BYTE>(value)))             \
    ROW(int, GetOccuptMiddle, (), return r.GetOccuptMiddle())                                      \
    ROW(void, SetOccuptMiddle, (int value), r.SetOccuptMiddle(static_cast<BYTE>(value)))           \
    ROW(int, GetOccuptSouth, (), return r.GetOccuptSouth())                                        \
    ROW(void, SetOccuptSouth, (int value), r.SetOccuptSouth(static_cast<BYTE>(value)))             \
    ROW(int, GetFlagTake, (), return r.GetFlagTake())                                              \
    ROW(void, SetFlagTake, (int value), r.SetFlagTake(static_cast<BYTE>(value)))                   \
    ROW(int, GetOccuptTick, (), return r.GetOccuptTick())                                          \
    ROW(void, SetOccuptTick, (int tick), r.SetOccuptTick(tick))                                    \
    ROW(int, GetTotalOccuptTime, (), return r.GetTotalOccuptTime())                                \
    ROW(void, SetTotalOccuptTime, (int time), r.SetTotalOccuptTime(time))                          \
    /* Both sides emptied: their records go, with their views. */                                 \
    ROW(void, Clear, (), r.Clear())                                                                \
    /* The player's record on that side, made (all 0 but the ID) when */                          \
    /* missing. */                                                                                \
    ROW(IPY_PlayerFamilyWarRecord*, GetAttackerPlayer, (int playerID),                             \
        return ipy::ViewOf<IPY_PlayerFamilyWarRecord>(r.GetAttackerPlayer(static_cast<DWORD>(playerID)))) \
    ROW(IPY_PlayerFamilyWarRecord*, GetDefendPlayer, (int playerID),                               \
        return ipy::ViewOf<IPY_PlayerFamilyWarRecord>(r.GetDefendPlayer(static_cast<DWORD>(playerID))))   \
    /* To every player of the current world copy whose login is done. */                          \
    ROW(void, NotifyAllRecord, (), r.NotifyAllRecord())                                            \
    /* To that player alone, when it can receive; None sends nothing. */                          \
    ROW(void, NotifyPlayerRecord, (IPY_Player * player),                                           \
        if (player) r.NotifyPlayerRecord(player->GetInstance()))

class IPY_FamilyWarRecord : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_FamilyWarRecord, FamilyWarRecord)

    IPY_DECLARE(IPY_FAMILYWARRECORD_ROWS)
};
