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
#include "foundation/ScriptView.h"

class GameFB;
class IPY_GameFBBillBoard;

class IPY_GameFB : public ScriptView
{
public:
    IPY_GameFB() = default;
    ~IPY_GameFB() override;

    void SetInstance(GameFB* fb) { m_Instance = fb; }

    // Step, ticks, stores and billboard reset; the static store stays.
    void Clear();
    int GetFBStep();
    void SetFBStep(int step);
    int GetFBStepTick();
    void SetFBStepTick(int tick);
    int GetPlayerLogoffTick();
    void SetPlayerLogoffTick(int tick);
    int GetIsSafeClose();
    void SetIsSafeClose(int value);
    void SendToFamilyVSListMapFamilyWarEnd(int value);

    // A second registration is logged and changes nothing.
    void AddFBPlayer(int playerID);
    bool HaveFBPlayer(int playerID);
    void DeleteLoginFBPlayer(int playerID);

    // 0 for a missing key.
    int GetGameFBDictByKey(char* key);
    void SetGameFBDict(char* key, int value);
    void ClearGameFBDict();
    // 0 for a player not registered or a missing key; a set registers the
    // player first.
    int GetPlayerGameFBDictByKey(int playerID, char* key);
    void SetPlayerGameFBDict(int playerID, char* key, int value);
    void ClearPlayerGameFBDict(int playerID);
    // Every registration goes, with its store.
    void ClearAllPlayerGameFBDict();
    int GetStaticGameFBDictByKey(char* key);
    void SetStaticGameFBDict(char* key, int value);
    void ClearStaticGameFBDict();

    // The player's entry, made (unranked) when missing.
    IPY_GameFBBillBoard* GetFbBillBoardPlayer(int playerID);
    // None when missing; makes nothing.
    IPY_GameFBBillBoard* FindFbBillBoardPlayer(int playerID);
    // The entry goes with its view.
    void DeleteFbBillBoardPlayer(int playerID);
    void SortFbBillBoardPlayer();
    int GetFbSortBillBoardCount();
    // Place 0 is the most points; None outside the billboard of the last sort.
    IPY_GameFBBillBoard* GetFbSortBillBoardByIndex(int index);
    // To the players of the current copy that have an entry.
    void Broadcast_FbBillboard(int count);
    void GameServer_RegisterFBInfo(int value, char* text);
    void GameServer_FbInfoRefresh(int value);

#ifndef SWIG
    // Makes every dungeon state's view an IPY_GameFB bound to it. Called once
    // when the script modules are registered.
    static void InstallMaker();

private:
    GameFB& Bound(const char* trace);

    GameFB* m_Instance = nullptr;
#endif
};
