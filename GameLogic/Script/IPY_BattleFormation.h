#pragma once
// The scripts' handle on a player's battle formations (CBattleFormation,
// the player view's GetBattleFormationMgr): the set by formation ID, each
// formation handed out as its IPY_BattleFormationData. The set makes it on
// the first request and deletes it with itself; the scripts cannot make one
// (no constructor) nor rebind it.
//
// The methods are the set's own: they name no call as the trace point.
// Deleting a formation, or clearing the set, deletes the formations' views:
// a proxy a script kept of one is refused afterwards.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "IPY_BattleFormationData.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class CBattleFormation;

// The view's methods (IPY_ViewRows.h); `f` is the bound set.
#define IPY_BATTLEFORMATION_ROWS(ROW, AS, OWN)                                                   \
    ROW(void, Clear, (), f.Clear())                                                              \
    /* The formation with that ID, made (all zero, the player's ID) when there is none. */      \
    ROW(IPY_BattleFormationData*, AddFormation, (DWORD formationID),                             \
        return IPY_BattleFormationData::ViewOf(f.AddFormation(formationID)))                     \
    /* None when there is no formation with that ID. */                                          \
    ROW(IPY_BattleFormationData*, GetFormation, (DWORD formationID),                             \
        return IPY_BattleFormationData::ViewOf(f.GetFormation(formationID)))                     \
    ROW(bool, DeleteFormation, (DWORD formationID), return f.DeleteFormation(formationID))       \
    ROW(int, Count, (), return f.Count())                                                        \
    /* In formation-ID order; None outside 0 .. Count() - 1. */                                  \
    ROW(IPY_BattleFormationData*, At, (int index), return IPY_BattleFormationData::ViewOf(f.At(index)))

class IPY_BattleFormation : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_BattleFormation, CBattleFormation)

    IPY_DECLARE(IPY_BATTLEFORMATION_ROWS)
};
