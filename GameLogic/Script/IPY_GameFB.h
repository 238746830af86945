#pragma once
// The scripts' view of a copy's dungeon state (GameFB): its step and ticks,
// the players registered in it with their value stores, its own stores, its
// billboard and its registration at the GameServer. The dungeon state makes
// its view on the first request and deletes it with itself; Clear keeps it.
//
// Every method but SetInstance names itself ("IPY_GameFB::<name>"), asserts
// m_Instance and forwards to the operation of the same name. Player IDs are
// the scripts' ints, taken as the unsigned IDs they stand for; a null text
// (None) counts as empty.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class GameFB;
class IPY_FamilyVS;
class IPY_GameFBBillBoard;

// The view's methods (IPY_ViewRows.h); `fb` is the bound object.
#define IPY_GAMEFB_ROWS(ROW, AS, OWN)                                                                              \
    /* Step, ticks, stores and billboard reset; the static store stays. */                                         \
    ROW(void, Clear, (), fb.Clear())                                                                               \
    ROW(int, GetFBStep, (), return fb.GetFBStep())                                                                 \
    ROW(void, SetFBStep, (int step), fb.SetFBStep(step))                                                           \
    ROW(int, GetFBStepTick, (), return fb.GetFBStepTick())                                                         \
    ROW(void, SetFBStepTick, (int tick), fb.SetFBStepTick(tick))                                                   \
    ROW(int, GetPlayerLogoffTick, (), return fb.GetPlayerLogoffTick())                                             \
    ROW(void, SetPlayerLogoffTick, (int tick), fb.SetPlayerLogoffTick(tick))                                       \
    ROW(int, GetIsSafeClose, (), return fb.GetIsSafeClose())                                                       \
    ROW(void, SetIsSafeClose, (int value), fb.SetIsSafeClose(value))                                               \
    ROW(void, SendToFamilyVSListMapFamilyWarEnd, (int value), fb.SendToFamilyVSListMapFamilyWarEnd(value))         \
    /* The copy's family war, made on the first request. */                                                      \
    ROW(IPY_FamilyVS*, GetFamilyVS, (), return ipy::ViewOf<IPY_FamilyVS>(fb.GetFamilyVS()))                        \
    /* A second registration is logged and changes nothing. */                                                     \
    ROW(void, AddFBPlayer, (int playerID), fb.AddFBPlayer(DWORD(playerID)))                                        \
    ROW(bool, HaveFBPlayer, (int playerID), return fb.HaveFBPlayer(DWORD(playerID)))                               \
    ROW(void, DeleteLoginFBPlayer, (int playerID), fb.DeleteLoginFBPlayer(DWORD(playerID)))                        \
    /* 0 for a missing key. */                                                                                     \
    ROW(int, GetGameFBDictByKey, (char* key), return fb.GetGameFBDictByKey(Text(key)))                             \
    ROW(void, SetGameFBDict, (char* key, int value), fb.SetGameFBDict(Text(key), value))                           \
    ROW(void, ClearGameFBDict, (), fb.ClearGameFBDict())                                                           \
    /* 0 for a player not registered or a missing key; a set registers the */                                      \
    /* player first. */                                                                                            \
    ROW(int, GetPlayerGameFBDictByKey, (int playerID, char* key),                                                  \
        return fb.GetPlayerGameFBDictByKey(DWORD(playerID), Text(key)))                                            \
    ROW(void, SetPlayerGameFBDict, (int playerID, char* key, int value),                                           \
        fb.SetPlayerGameFBDict(DWORD(playerID), Text(key), value))                                                 \
    ROW(void, ClearPlayerGameFBDict, (int playerID), fb.ClearPlayerGameFBDict(DWORD(playerID)))                    \
    /* Every registration goes, with its store. */                                                                 \
    ROW(void, ClearAllPlayerGameFBDict, (), fb.ClearAllPlayerGameFBDict())                                         \
    ROW(int, GetStaticGameFBDictByKey, (char* key), return fb.GetStaticGameFBDictByKey(Text(key)))                 \
    ROW(void, SetStaticGameFBDict, (char* key, int value), fb.SetStaticGameFBDict(Text(key), value))               \
    ROW(void, ClearStaticGameFBDict, (), fb.ClearStaticGameFBDict())                                               \
    /* The player's entry, made (unranked) when missing. */                                                        \
    ROW(IPY_GameFBBillBoard*, GetFbBillBoardPlayer, (int playerID),                                                \
        return ipy::ViewOf<IPY_GameFBBillBoard>(fb.GetFbBillBoardPlayer(DWORD(playerID))))                                                   \
    /* None when missing; makes nothing. */                                                                        \
    ROW(IPY_GameFBBillBoard*, FindFbBillBoardPlayer, (int playerID),                                               \
        return ipy::ViewOf<IPY_GameFBBillBoard>(fb.FindFbBillBoardPlayer(DWORD(playerID))))                                                  \
    /* The entry goes with its view. */                                                                            \
    ROW(void, DeleteFbBillBoardPlayer, (int playerID), fb.DeleteFbBillBoardPlayer(DWORD(playerID)))                \
    ROW(void, SortFbBillBoardPlayer, (), fb.SortFbBillBoardPlayer())                                               \
    ROW(int, GetFbSortBillBoardCount, (), return fb.GetFbSortBillBoardCount())                                     \
    /* Place 0 is the most points; None outside the billboard of the last sort. */                                 \
    ROW(IPY_GameFBBillBoard*, GetFbSortBillBoardByIndex, (int index),                                              \
        return ipy::ViewOf<IPY_GameFBBillBoard>(fb.GetFbSortBillBoardByIndex(index)))                                                        \
    /* To the players of the current copy that have an entry. */                                                   \
    ROW(void, Broadcast_FbBillboard, (int count), fb.Broadcast_FbBillboard(count))                                 \
    ROW(void, GameServer_RegisterFBInfo, (int value, char* text), fb.GameServer_RegisterFBInfo(value, Text(text))) \
    ROW(void, GameServer_FbInfoRefresh, (int value), fb.GameServer_FbInfoRefresh(value))

class IPY_GameFB : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_GameFB, GameFB)

    IPY_DECLARE(IPY_GAMEFB_ROWS)
};
