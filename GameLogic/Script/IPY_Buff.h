#pragma once
// The scripts' view of one buff (CBuff): the skill it comes from, its times
// and the values the scripts keep on it. The buff makes its view on the first
// request and deletes it with itself, so a script that kept the view of a
// deleted buff is refused; a view a script makes stays unbound until
// SetInstance.
//
// Every method but SetInstance names itself ("IPY_Buff::<name>") and asserts
// m_Instance; GetSkill answers None on an unbound view without naming itself.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class CBuff;
struct IPY_ZorvSkill;

// The view's methods (IPY_ViewRows.h); `b` is the bound object.
#define IPY_BUFF_ROWS(ROW, AS, OWN)                                                                     \
    /* The skill record; a buff without one fails the assertion. */                                    \
    OWN(IPY_ZorvSkill*, GetSkill, ())                                                                   \
    /* The record of that ID and its ID as BuffID; an ID the skill table */                             \
    /* lacks is logged and leaves the buff without a record, BuffID as it was. */                       \
    ROW(void, SetSkillID, (int skillID), b.SetSkillID(skillID))                                         \
    ROW(int, GetBuffID, (), return b.GetBuffID())                                                       \
    /* Keeps the low 16 bits. */                                                                        \
    ROW(void, SetBuffID, (int id), b.SetBuffID(id))                                                     \
    ROW(int, GetRemainTime, (), return b.GetRemainTime())                                               \
    ROW(void, SetRemainTime, (int time), b.SetRemainTime(time))                                         \
    ROW(int, GetCalcStartTick, (), return int(b.GetCalcStartTick()))                                    \
    ROW(void, SetCalcStartTick, (int tick), b.SetCalcStartTick(DWORD(tick)))                            \
    ROW(int, GetProcessInterval, (), return int(b.GetProcessInterval()))                                \
    ROW(void, SetProcessInterval, (int interval), b.SetProcessInterval(DWORD(interval)))                \
    ROW(int, GetValue, (), return b.GetValue())                                                         \
    ROW(void, SetValue, (int value), b.SetValue(value))                                                 \
    ROW(int, GetValue1, (), return b.GetValue1())                                                       \
    ROW(void, SetValue1, (int value), b.SetValue1(value))                                               \
    ROW(int, GetValue2, (), return b.GetValue2())                                                       \
    ROW(void, SetValue2, (int value), b.SetValue2(value))                                               \
    ROW(int, GetLayer, (), return b.GetLayer())                                                         \
    /* Keeps the low 8 bits. */                                                                         \
    ROW(void, SetLayer, (int layer), b.SetLayer(layer))                                                 \
    ROW(int, GetOwnerID, (), return b.GetOwnerID())                                                     \
    ROW(void, SetOwnerID, (int value), b.SetOwnerID(value))                                             \
    ROW(int, GetOwnerType, (), return b.GetOwnerType())                                                 \
    ROW(void, SetOwnerType, (int value), b.SetOwnerType(value))

class IPY_Buff : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Buff, CBuff)

    IPY_DECLARE(IPY_BUFF_ROWS)
};
