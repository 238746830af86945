#pragma once
// The scripts' view of one buff list of an actor (CBuffStateManager): its
// buffs, handed out as their own views (IPY_Buff), and the effect entries
// the scripts keep beside them. The list makes its view on the first
// request; it goes with the list, and when the actor's object is cleared to
// stand for another actor. A view a script makes stays unbound until
// SetInstance.
//
// Every method but SetInstance names itself ("IPY_BuffStateManager::<name>")
// and asserts m_Instance. Buff positions outside the list give None or do
// nothing; the effect getters assert their position instead (there is no
// entry to answer for), never reading past the list.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class CBuffStateManager;
class IPY_Buff;
struct IPY_ZorvEffect;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_BUFFSTATEMANAGER_ROWS(ROW, AS, OWN)                                                                  \
    ROW(int, GetBuffCount, (), return m.GetBuffCount())                                                          \
    /* None outside 0 .. count - 1. */                                                                           \
    ROW(IPY_Buff*, GetBuff, (int index), return IPY_Buff::ViewOf(m.GetBuff(index)))                              \
    /* A buff of the skill lasting the skill's time from calcStartTick; sync */                                  \
    /* and notify default to 1, and with notify the owner's viewers are shown */                                 \
    /* it. A skill the table lacks is logged and refused: None. */                                               \
    ROW(IPY_Buff*, AddBuff, (int skillID, int calcStartTick, int sync, int notify),                              \
        return IPY_Buff::ViewOf(m.AddBuff(skillID, DWORD(calcStartTick), sync != 0, notify != 0)))               \
    ROW(IPY_Buff*, AddBuff, (int skillID, int calcStartTick, int sync),                                          \
        return IPY_Buff::ViewOf(m.AddBuff(skillID, DWORD(calcStartTick), sync != 0, true)))                      \
    ROW(IPY_Buff*, AddBuff, (int skillID, int calcStartTick),                                                    \
        return IPY_Buff::ViewOf(m.AddBuff(skillID, DWORD(calcStartTick), true, true)))                           \
    /* As AddBuff without a notice; a buff to sync waits for Sync_AddBuffEx. */                                  \
    ROW(IPY_Buff*, AddBuffEx, (int skillID, int calcStartTick, bool sync),                                       \
        return IPY_Buff::ViewOf(m.AddBuffEx(skillID, DWORD(calcStartTick), sync)))                               \
    ROW(IPY_Buff*, AddBuffEx, (int skillID, int calcStartTick),                                                  \
        return IPY_Buff::ViewOf(m.AddBuffEx(skillID, DWORD(calcStartTick), true)))                               \
    /* The waiting buffs in one record, then none waits. */                                                      \
    ROW(void, Sync_AddBuffEx, (), m.Sync_AddBuffEx())                                                            \
    /* Shows a synced buff again with another remaining time; nothing outside */                                 \
    /* the list. */                                                                                              \
    ROW(void, Sync_RefreshBuff, (int index, int remainTime), m.Sync_RefreshBuff(index, remainTime))              \
    ROW(void, Sync_Buff, (), m.Sync_Buff())                                                                      \
    /* Nothing outside the list; the buff's view goes with it. */                                                \
    ROW(void, DeleteBuffByIndex, (int index), m.DeleteBuffByIndex(index))                                        \
    ROW(void, DeleteBuffByTypeID, (int skillTypeID), m.DeleteBuffByTypeID(skillTypeID))                          \
    /* Every buff and every effect entry. */                                                                     \
    ROW(void, Clear, (), m.Clear())                                                                              \
    ROW(IPY_Buff*, FindBuff, (int skillTypeID), return IPY_Buff::ViewOf(m.FindBuff(skillTypeID)))                \
    ROW(IPY_Buff*, FindBuffEx, (int buffID), return IPY_Buff::ViewOf(m.FindBuffEx(buffID)))                      \
    /* False, nothing added, for None. */                                                                        \
    ROW(bool, AddEffect, (IPY_ZorvEffect * effect, int plusValue, int fromSkillID, int ownerID, int ownerType),  \
        return m.AddEffect(effect, plusValue, fromSkillID, ownerID, ownerType) != 0)                             \
    ROW(int, GetEffectCount, (), return m.GetEffectCount())                                                      \
    /* The entry's values; a position outside 0 .. count - 1 fails. */                                          \
    ROW(IPY_ZorvEffect*, GetEffect, (int index),                                                                 \
        return const_cast<IPY_ZorvEffect*>(m.GetEffect(EffectIndex(m, index))))                                  \
    ROW(int, GetEffectPlusValue, (int index), return m.GetEffectPlusValue(EffectIndex(m, index)))                \
    ROW(int, GetEffectFromSkillID, (int index), return m.GetEffectFromSkillID(EffectIndex(m, index)))            \
    ROW(int, GetEffectOwnerID, (int index), return m.GetEffectOwnerID(EffectIndex(m, index)))                    \
    ROW(int, GetEffectOwnerType, (int index), return m.GetEffectOwnerType(EffectIndex(m, index)))                \
    ROW(IPY_ZorvEffect*, FindEffect, (int effectID), return const_cast<IPY_ZorvEffect*>(m.FindEffect(effectID))) \
    /* Nothing outside the list. */                                                                              \
    ROW(void, DeleteEffectByIndex, (int index), m.DeleteEffectByIndex(index))                                    \
    /* The last entry of that effect ID, that one only. */                                                       \
    ROW(void, DeleteEffectByEffectID, (int effectID), m.DeleteEffectByEffectID(effectID))                        \
    ROW(void, ClearEffects, (), m.ClearEffects())

class IPY_BuffStateManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_BuffStateManager, CBuffStateManager)

    IPY_DECLARE(IPY_BUFFSTATEMANAGER_ROWS)
};
