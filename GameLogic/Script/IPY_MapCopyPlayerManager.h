#pragma once
// The scripts' view of the players of one world copy (MapCopyPlayerManager):
// lookups, the copy's player limit and the broadcasts of the copy's exam.
// The list makes its view on the first request and deletes it with itself.
// Every method names itself ("IPY_MapCopyPlayerManager::<name>") and
// asserts m_Instance; SetInstance only binds.
#include "foundation/ScriptView.h"

class IPY_NotifyCodeList;
class IPY_Player;
class MapCopyPlayerManager;

class IPY_MapCopyPlayerManager : public ScriptView
{
public:
    IPY_MapCopyPlayerManager() = default;
    ~IPY_MapCopyPlayerManager() override;

    void SetInstance(MapCopyPlayerManager* list) { m_Instance = list; }

    int GetPlayerCount();
    // In ascending player ID; None outside the count.
    IPY_Player* GetPlayerByIndex(int index);
    IPY_Player* FindPlayerByID(int playerID);
    IPY_Player* FindPlayerByName(char* name);
    bool UpdatePlayerNameIndex(char* oldName, char* newName);
    int GetMaxPlayerCount();
    void SetMaxPlayerCount(int count);
    int GetSendSubjectTick();
    void SetSendSubjectTick(int tick);
    // The exam broadcasts go to the copy's initialised players.
    void Broadcast_SubjectToAllPlayer();
    void Broadcast_BeginExam();
    void Broadcast_EndExam();
    void SortExamPlayerAndBroadcastAll(int count);
    // The notice to every player of the copy that is still logged in and has
    // finished its login initialisation; None sends no parameter.
    void BroadcastFB_NotifyCode(char* code, IPY_NotifyCodeList* params);

#ifndef SWIG
    // Makes every copy's player list's view an IPY_MapCopyPlayerManager bound
    // to it. Called once when the script modules are registered.
    static void InstallMaker();

private:
    MapCopyPlayerManager& Bound(const char* trace);

    MapCopyPlayerManager* m_Instance = nullptr;
#endif
};
