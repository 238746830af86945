#pragma once
// The buffs of one kind (TBuffType) of one actor, in the order they came, with
// the effect entries the scripts keep beside them. Every change that clients
// must see goes to the players that see the owner (and to a player owner
// itself).
//
// Nothing here expires on its own: the scripts run the buffs' clocks and
// remove them through these operations.
#include <string>

#include "CBuff.h"
#include "CBuffEff.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class Actor;
struct IPY_ZorvEffect;
struct tagObjAddBuff;

class CBuffStateManager
{
public:
    CBuffStateManager(Actor* owner, int kind);
    ~CBuffStateManager();
    CBuffStateManager(const CBuffStateManager&) = delete;
    CBuffStateManager& operator=(const CBuffStateManager&) = delete;

    Actor* GetOwner() const { return m_Owner; }
    int GetBuffType() const { return m_Kind; }

    // The script view, made on the first request and deleted with the list.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the list and of its buffs: the owner's object
    // stands for another actor, which the buffs now belong to.
    void ResetViews()
    {
        m_View.Reset();
        for (int i = 0; i < m_BuffList.GetCount(); ++i)
            m_BuffList.GetAt(i)->ResetView();
    }

    int GetBuffCount() const { return m_BuffList.GetCount(); }
    // Null outside 0 .. count-1.
    CBuff* GetBuff(int index) const { return m_BuffList.GetAt(index); }

    // A new buff of the skill, lasting the skill's duration, counted from
    // calcStartTick. With notify the owner's viewers are shown it whatever
    // sync says. A skill the table lacks is logged and refused: null, nothing
    // added, nothing sent.
    CBuff* AddBuff(int skillID, DWORD calcStartTick, bool sync, bool notify);
    // As AddBuff without notify; a buff to sync waits for Sync_AddBuffEx.
    CBuff* AddBuffEx(int skillID, DWORD calcStartTick, bool sync);
    // Shows the waiting buffs in one record, then forgets them; nothing when
    // none waits.
    void Sync_AddBuffEx();
    // Shows the buff at index again with another remaining time; its stored
    // time stays. Nothing for a buff that is not synced or not there.
    void Sync_RefreshBuff(int index, int remainTime);
    // Removes the buff at index (nothing outside the list) and, when it was
    // synced, tells the viewers.
    void DeleteBuffByIndex(int index);
    // Removes the buffs of that skill type, the last first; the walk ends after
    // the first buff removed that was not synced.
    void DeleteBuffByTypeID(int skillTypeID);
    // Tells the viewers when there was a buff, removes every buff and every
    // effect entry.
    void Clear();
    // The first buff whose skill is of that type, or null; buffs without a
    // skill record have no type.
    CBuff* FindBuff(int skillTypeID) const;
    // The first buff of that BuffID, or null.
    CBuff* FindBuffEx(int buffID) const;
    // Shows every synced buff in one record, the casters left out; nothing for
    // an empty list. A buff without a skill record stops it: nothing is sent.
    void Sync_Buff();

    // Appends an entry: 1, or 0 and nothing added for a null effect.
    int AddEffect(const IPY_ZorvEffect* effect, int plusValue, int fromSkillID, int ownerID, int ownerType);
    int GetEffectCount() const { return m_EffectList.GetCount(); }
    // The entry's field; null or 0 outside 0 .. count-1.
    const IPY_ZorvEffect* GetEffect(int index) const;
    int GetEffectPlusValue(int index) const;
    int GetEffectFromSkillID(int index) const;
    int GetEffectOwnerID(int index) const;
    int GetEffectOwnerType(int index) const;
    // The effect of the first entry with that effect ID, or null.
    const IPY_ZorvEffect* FindEffect(int effectID) const;
    // Removes the last entry with that effect ID, that one only.
    void DeleteEffectByEffectID(int effectID);
    // Nothing outside 0 .. count-1.
    void DeleteEffectByIndex(int index);
    void ClearEffects();

    // The saved records of every buff, in list order (empty for no buff).
    std::string GetBuffSaveData() const;
    // Makes a buff again from its saved record and appends it; it does not
    // wait for a sync. Answers the buff.
    CBuff* LoadBuffData(const tagRoleBuff& record);

private:
    CBuff* NewBuff(int skillID, DWORD calcStartTick, bool sync);
    void FillAddBuff(tagObjAddBuff& record, const CBuff& buff) const;
    void Notify(const std::string& bytes);
    void ForgetPending(const CBuff* buff);

    Actor* m_Owner;
    AList<CBuff> m_BuffList{true, 10};
    int m_Kind;
    AList<CBuffEff> m_EffectList{true, 10};
    // Buffs of m_BuffList added to be synced and not yet shown.
    AList<CBuff> m_PendingSyncList{false, 10};
    ScriptViewHolder<CBuffStateManager> m_View;
};
