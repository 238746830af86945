#pragma once
// The scripts' view of one change-map request waiting for their answer
// (BMChangeMapAsk). Made by the request on the first request and deleted with
// it: a view must not be used after ClearBMChangeMapAsk. Setters of 8- and
// 16-bit fields keep the low bits.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class BMChangeMapAsk;

// The view's methods (IPY_ViewRows.h); `a` is the bound request.
#define IPY_BMCHANGEMAPASK_ROWS(ROW, AS, OWN)                                               \
    /* Each field widened to a script int; a setter keeps the field's own */                \
    /* width of the script's int. */                                                        \
    ROW(int, GetType, (), return static_cast<int>(a.GetType()))                             \
    ROW(void, SetType, (int value), a.SetType(static_cast<BYTE>(value)))                    \
    ROW(int, GetPlayerID, (), return static_cast<int>(a.GetPlayerID()))                     \
    ROW(void, SetPlayerID, (int value), a.SetPlayerID(static_cast<DWORD>(value)))           \
    ROW(int, GetMapID, (), return static_cast<int>(a.GetMapID()))                           \
    ROW(void, SetMapID, (int value), a.SetMapID(static_cast<DWORD>(value)))                 \
    ROW(int, GetPosX, (), return static_cast<int>(a.GetPosX()))                             \
    ROW(void, SetPosX, (int value), a.SetPosX(static_cast<DWORD>(value)))                   \
    ROW(int, GetPosY, (), return static_cast<int>(a.GetPosY()))                             \
    ROW(void, SetPosY, (int value), a.SetPosY(static_cast<DWORD>(value)))                   \
    ROW(int, GetChangeMapType, (), return static_cast<int>(a.GetChangeMapType()))           \
    ROW(void, SetChangeMapType, (int value), a.SetChangeMapType(static_cast<BYTE>(value)))  \
    ROW(int, GetCopyMapID, (), return static_cast<int>(a.GetCopyMapID()))                   \
    ROW(void, SetCopyMapID, (int value), a.SetCopyMapID(static_cast<BYTE>(value)))          \
    ROW(int, GetCountry, (), return static_cast<int>(a.GetCountry()))                       \
    ROW(void, SetCountry, (int value), a.SetCountry(static_cast<BYTE>(value)))              \
    ROW(int, GetTeamID, (), return static_cast<int>(a.GetTeamID()))                         \
    ROW(void, SetTeamID, (int value), a.SetTeamID(static_cast<DWORD>(value)))               \
    ROW(int, GetTeamLV, (), return static_cast<int>(a.GetTeamLV()))                         \
    ROW(int, GetFamilyID, (), return static_cast<int>(a.GetFamilyID()))                     \
    ROW(void, SetFamilyID, (int value), a.SetFamilyID(static_cast<DWORD>(value)))           \
    ROW(int, GetMsgLen, (), return static_cast<int>(a.GetMsgLen()))                         \
    /* The number alone; the message stays. */                                              \
    ROW(void, SetMsgLen, (int value), a.SetMsgLen(static_cast<WORD>(value)))                \
    ROW(char*, GetMsg, (), return const_cast<char*>(a.GetMsg().c_str()))                    \
    /* The message and its length. */                                                       \
    ROW(void, SetMsg, (char* msg), a.SetMsg(msg ? msg : ""))

class IPY_BMChangeMapAsk : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_BMChangeMapAsk, BMChangeMapAsk)

    IPY_DECLARE(IPY_BMCHANGEMAPASK_ROWS)
};
