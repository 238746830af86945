#pragma once
// The scripts' view of one change-map request waiting for their answer
// (BMChangeMapAsk). Made by the request on the first request and deleted with
// it: a view must not be used after ClearBMChangeMapAsk. Setters of 8- and
// 16-bit fields keep the low bits.
#include "foundation/ScriptView.h"

class BMChangeMapAsk;

class IPY_BMChangeMapAsk : public ScriptView
{
public:
    IPY_BMChangeMapAsk() = default;
    ~IPY_BMChangeMapAsk() override;

    void SetInstance(BMChangeMapAsk* ask) { m_Instance = ask; }

    int GetType();
    void SetType(int value);
    int GetPlayerID();
    void SetPlayerID(int value);
    int GetMapID();
    void SetMapID(int value);
    int GetPosX();
    void SetPosX(int value);
    int GetPosY();
    void SetPosY(int value);
    int GetChangeMapType();
    void SetChangeMapType(int value);
    int GetCopyMapID();
    void SetCopyMapID(int value);
    int GetCountry();
    void SetCountry(int value);
    int GetTeamID();
    void SetTeamID(int value);
    int GetTeamLV();
    int GetFamilyID();
    void SetFamilyID(int value);
    int GetMsgLen();
    // The number alone; the message stays.
    void SetMsgLen(int value);
    char* GetMsg();
    // The message and its length.
    void SetMsg(char* msg);

    // Makes every request's view an IPY_BMChangeMapAsk bound to it.
    static void InstallMaker();

private:
    BMChangeMapAsk* m_Instance = nullptr;
};
