#pragma once
// The scripts' view of one published mission (DBMissionPub). Made by the
// entry on the first request and deleted with it.
#include "foundation/ScriptView.h"

class DBMissionPub;

class IPY_DBMissionPub : public ScriptView
{
public:
    IPY_DBMissionPub() = default;
    ~IPY_DBMissionPub() override;

    void SetInstance(DBMissionPub* pub) { m_Instance = pub; }

    int GetMissionID();
    void SetMissionID(int value);
    // An 8-bit field: the setter keeps the low byte.
    int GetMissinoPubType();
    void SetMissinoPubType(int value);
    int GetPubID();
    void SetPubID(int value);

    // Makes every entry's view an IPY_DBMissionPub bound to it.
    static void InstallMaker();

private:
    DBMissionPub* m_Instance = nullptr;
};
