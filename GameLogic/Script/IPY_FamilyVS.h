#pragma once
// The scripts' view of a dungeon copy's family war (FamilyVS): the two
// families, their levels, whether the war was accepted, how long it has left,
// and its score. The war makes its view on the first request and deletes it
// with itself; the dungeon view hands it out (IPY_GameFB::GetFamilyVS).
//
// Every method but SetInstance names itself ("IPY_FamilyVS::<name>"),
// asserts m_Instance and forwards. A setter keeps the low bits its field
// holds; none sends anything.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class FamilyVS;
class IPY_FamilyWarRecord;

// The view's methods (IPY_ViewRows.h); `vs` is the bound war.
#define IPY_FAMILYVS_ROWS(ROW, AS, OWN)                                                           \
    ROW(int, GetFamilyID, (), return static_cast<int>(vs.GetFamilyID()))                          \
    ROW(void, SetFamilyID, (int familyID), vs.SetFamilyID(static_cast<DWORD>(familyID)))          \
    ROW(char*, GetFamilyName, (), return ipy::ReturnText(vs.GetFamilyName()))                     \
    /* The field is zeroed first; None clears it. */                                             \
    ROW(void, SetFamilyName, (char* name), vs.SetFamilyName(ipy::Text(name)))                     \
    ROW(int, GetVSFamilyID, (), return static_cast<int>(vs.GetVSFamilyID()))                      \
    ROW(void, SetVSFamilyID, (int familyID), vs.SetVSFamilyID(static_cast<DWORD>(familyID)))      \
    ROW(char*, GetVSFamilyName, (), return ipy::ReturnText(vs.GetVSFamilyName()))                 \
    ROW(void, SetVSFamilyName, (char* name), vs.SetVSFamilyName(ipy::Text(name)))                 \
    ROW(int, GetIsAccept, (), return vs.GetIsAccept())                                            \
    ROW(void, SetIsAccept, (int value), vs.SetIsAccept(static_cast<BYTE>(value)))                 \
    ROW(int, GetRemainDate, (), return vs.GetRemainDate())                                        \
    ROW(void, SetRemainDate, (int value), vs.SetRemainDate(static_cast<WORD>(value)))             \
    ROW(int, GetFamilyLV, (), return vs.GetFamilyLV())                                            \
    ROW(void, SetFamilyLV, (int level), vs.SetFamilyLV(level))                                    \
    ROW(int, GetVSFamilyLV, (), return vs.GetVSFamilyLV())                                        \
    ROW(void, SetVSFamilyLV, (int level), vs.SetVSFamilyLV(level))                                \
    /* Made empty on the first request, then the same record. */                                 \
    ROW(IPY_FamilyWarRecord*, GetFamilyWarRecord, (),                                             \
        return ipy::ViewOf<IPY_FamilyWarRecord>(vs.GetFamilyWarRecord()))                         \
    /* The whole record (the map ID too) zeroed and the score cleared; the */                    \
    /* two levels stay. */                                                                       \
    ROW(void, Clear, (), vs.Clear())

class IPY_FamilyVS : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_FamilyVS, FamilyVS)

    IPY_DECLARE(IPY_FAMILYVS_ROWS)
};
