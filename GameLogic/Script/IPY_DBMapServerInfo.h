#pragma once
// The scripts' view of one map-server info record (DBMapServerInfo): its
// counters, its 20-byte message and its time, and its save to the database
// server. Made by the record on the first request and deleted with it.
#include "foundation/ScriptView.h"

class DBMapServerInfo;

class IPY_DBMapServerInfo : public ScriptView
{
public:
    IPY_DBMapServerInfo() = default;
    ~IPY_DBMapServerInfo() override;

    void SetInstance(DBMapServerInfo* info) { m_Instance = info; }

    int GetLogIndex();
    void SetLogIndex(int value);
    int GetLogID();
    void SetLogID(int value);
    // At most 20 bytes: the field is cleared, then filled from the text.
    char* GetMsg();
    void SetMsg(char* msg);
    int GetValue();
    void SetValue(int value);
    // Stored as a date-time number, read back cut toward zero.
    int GetTime();
    void SetTime(int value);
    // The record to the database server, by the GameServer.
    void DataServer_SaveInfo();

    // Makes every record's view an IPY_DBMapServerInfo bound to it. Called
    // once when the script modules are registered.
    static void InstallMaker();

private:
    DBMapServerInfo* m_Instance = nullptr;
};
