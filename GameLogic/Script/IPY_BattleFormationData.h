#pragma once
// The scripts' handle on one battle formation of a player
// (CBattleFormationData): its level, active flag and five positions, and the
// formation and player IDs that only the server sets. The formation makes
// it on the first request and deletes it with itself; the scripts cannot
// make one (no constructor) nor rebind it.
//
// The methods are the formation's own: they name no call as the trace point.
// 8- and 16-bit fields come back zero-extended.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class CBattleFormationData;

// The view's methods (IPY_ViewRows.h); `d` is the bound formation.
#define IPY_BATTLEFORMATIONDATA_ROWS(ROW, AS, OWN)          \
    ROW(DWORD, GetFormationID, (), return d.GetFormationID()) \
    ROW(DWORD, GetPlayerID, (), return d.GetPlayerID())       \
    ROW(int, GetIsActive, (), return d.GetIsActive())         \
    ROW(int, GetLV, (), return d.GetLV())                     \
    ROW(DWORD, GetPos1, (), return d.GetPos1())               \
    ROW(DWORD, GetPos2, (), return d.GetPos2())               \
    ROW(DWORD, GetPos3, (), return d.GetPos3())               \
    ROW(DWORD, GetPos4, (), return d.GetPos4())               \
    ROW(DWORD, GetPos5, (), return d.GetPos5())               \
    ROW(void, SetIsActive, (BYTE value), d.SetIsActive(value)) \
    ROW(void, SetLV, (WORD value), d.SetLV(value))            \
    ROW(void, SetPos1, (DWORD value), d.SetPos1(value))       \
    ROW(void, SetPos2, (DWORD value), d.SetPos2(value))       \
    ROW(void, SetPos3, (DWORD value), d.SetPos3(value))       \
    ROW(void, SetPos4, (DWORD value), d.SetPos4(value))       \
    ROW(void, SetPos5, (DWORD value), d.SetPos5(value))

class IPY_BattleFormationData : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_BattleFormationData, CBattleFormationData)

    IPY_DECLARE(IPY_BATTLEFORMATIONDATA_ROWS)
};
