#pragma once
// The scripts' view of one pet a player is owed (PetExpiation): the fields
// of its record, read only. The compensation makes its view on the first
// request and deletes it with itself (the player's pet compensation list is
// cleared); a view that a script makes itself stays unbound until
// SetInstance binds it.
//
// Every method but SetInstance names itself ("IPY_PetExpiation::<name>") as
// the trace point, asserts m_Instance and forwards. 32-bit fields come back
// signed, narrower ones unsigned; texts up to their first zero byte, never
// their last byte.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class PetExpiation;

// The view's methods (IPY_ViewRows.h); `p` is the bound compensation.
#define IPY_PETEXPIATION_ROWS(ROW, AS, OWN)                                       \
    ROW(int, GetExpiationIndex, (), return p.GetExpiationIndex())                 \
    ROW(char*, GetAccID, (), return ipy::ReturnText(p.GetAccID()))                \
    /* The time of day of the compensation's date-time in the long time */       \
    /* format; the date is left out. Made anew at each call. */                  \
    ROW(char*, GetExpiationTime, (), return ipy::ReturnText(p.GetExpiationTime())) \
    ROW(int, GetNPCID, (), return p.GetNPCID())                                   \
    ROW(int, GetLv, (), return p.GetLv())                                         \
    ROW(int, GetExp, (), return p.GetExp())                                       \
    ROW(int, GetFriendliness, (), return p.GetFriendliness())                     \
    ROW(int, GetBindType, (), return p.GetBindType())                             \
    ROW(int, GetUseCreatorDrugCnt, (), return p.GetUseCreatorDrugCnt())           \
    ROW(char*, GetSkillIDList, (), return ipy::ReturnText(p.GetSkillIDList()))    \
    ROW(int, GetHPTalent, (), return p.GetHPTalent())                             \
    ROW(int, GetPhysicAtkTalent, (), return p.GetPhysicAtkTalent())               \
    ROW(int, GetMagicAtkTalent, (), return p.GetMagicAtkTalent())                 \
    ROW(int, GetPhysicDefTalent, (), return p.GetPhysicDefTalent())               \
    ROW(int, GetMagicDefTalent, (), return p.GetMagicDefTalent())

class IPY_PetExpiation : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PetExpiation, PetExpiation)

    IPY_DECLARE(IPY_PETEXPIATION_ROWS)
};
