#pragma once
// The scripts' view of one player's entry on a dungeon's billboard
// (GameFBBillBoard). The entry makes its view on the first request and
// deletes it with itself, so a proxy kept of a deleted entry is refused.
//
// Every method but SetInstance names itself ("IPY_GameFBBillBoard::<name>"),
// asserts m_Instance and forwards to the entry.
#include "foundation/ScriptView.h"

class GameFBBillBoard;

class IPY_GameFBBillBoard : public ScriptView
{
public:
    IPY_GameFBBillBoard() = default;
    ~IPY_GameFBBillBoard() override;

    void SetInstance(GameFBBillBoard* entry) { m_Instance = entry; }

    void SetPlayerID(int playerID);
    int GetPlayerID();
    // The clients get at most 255 bytes of it.
    void SetPlayerName(char* name);
    // The empty text for no name, never None.
    char* GetPlayerName();
    // Keeps the low 8 bits.
    void SetCountry(int country);
    int GetCountry();
    void SetPoint(int point);
    int GetPoint();
    void SetBillboardIndex(int index);
    int GetBillboardIndex();

#ifndef SWIG
    // Makes every billboard entry's view an IPY_GameFBBillBoard bound to it.
    // Called once when the script modules are registered.
    static void InstallMaker();

private:
    GameFBBillBoard& Bound(const char* trace);

    GameFBBillBoard* m_Instance = nullptr;
#endif
};
