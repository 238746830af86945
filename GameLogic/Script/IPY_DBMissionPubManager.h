#pragma once
// The scripts' view of a map's published missions (DBMissionPubManager): the
// list the scripts fill, read and clear.
#include "foundation/ScriptView.h"

class DBMissionPubManager;
class IPY_DBMissionPub;

class IPY_DBMissionPubManager : public ScriptView
{
public:
    IPY_DBMissionPubManager() = default;
    ~IPY_DBMissionPubManager() override;

    void SetInstance(DBMissionPubManager* manager) { m_Instance = manager; }

    // A new entry of that mission (type and publication ID 0), appended.
    IPY_DBMissionPub* AddDBMissionPub(int missionID);
    int GetCount();
    // None outside 0..count-1.
    IPY_DBMissionPub* GetAt(int index);
    // Every entry goes, with its view.
    void Clear();

    // Makes the manager's view an IPY_DBMissionPubManager bound to it.
    static void InstallMaker();

private:
    DBMissionPubManager* m_Instance = nullptr;
};
