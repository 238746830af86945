#pragma once
// The scripts' view of one player's entry on a dungeon's billboard
// (GameFBBillBoard). The entry makes its view on the first request and
// deletes it with itself, so a proxy kept of a deleted entry is refused.
//
// Every method but SetInstance names itself ("IPY_GameFBBillBoard::<name>"),
// asserts m_Instance and forwards to the entry.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class GameFBBillBoard;

// The view's methods (IPY_ViewRows.h); `e` is the bound object.
#define IPY_GAMEFBBILLBOARD_ROWS(ROW, AS, OWN)                                   \
    ROW(void, SetPlayerID, (int playerID), e.SetPlayerID(DWORD(playerID)))       \
    ROW(int, GetPlayerID, (), return int(e.GetPlayerID()))                       \
    /* The clients get at most 255 bytes of it. */                               \
    ROW(void, SetPlayerName, (char* name), e.SetPlayerName(ipy::Text(name)))     \
    /* The empty text for no name, never None. */                                \
    ROW(char*, GetPlayerName, (), return ipy::ReturnText(e.GetPlayerName()))     \
    /* Keeps the low 8 bits. */                                                  \
    ROW(void, SetCountry, (int country), e.SetCountry(BYTE(country)))            \
    ROW(int, GetCountry, (), return e.GetCountry())                              \
    ROW(void, SetPoint, (int point), e.SetPoint(point))                          \
    ROW(int, GetPoint, (), return e.GetPoint())                                  \
    ROW(void, SetBillboardIndex, (int index), e.SetBillboardIndex(index))        \
    ROW(int, GetBillboardIndex, (), return e.GetBillboardIndex())

class IPY_GameFBBillBoard : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_GameFBBillBoard, GameFBBillBoard)

    IPY_DECLARE(IPY_GAMEFBBILLBOARD_ROWS)
};
