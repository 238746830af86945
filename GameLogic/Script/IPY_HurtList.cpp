/*
 * Collects hit records from scripts and copies them out as plain structs, which hold values only
 * and so stay usable after the list is cleared.
 */
#include "IPY_HurtList.h"
#include "IPY_SkillHurts.h"

#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

void IPY_HurtList::AddHurt(int objType, int objID, int attackType, int hurtHP, int hurtHPEx, int curHP, int curHPEx)
{
    // Each record gets its own heap allocation, so pointers from GetHurtAt survive m_Hurts growing
    // on later adds.
    auto hurt = std::make_unique<IPY_HurtObj>();
    hurt->SetObjType(objType);
    hurt->SetObjID(objID);
    hurt->SetAttackType(attackType);
    hurt->SetHurtHP(hurtHP, hurtHPEx);
    hurt->SetCurHP(curHP, curHPEx);
    // The list's record: the script may change it, never destroy it.
    hurt->SetGameOwned(true);
    m_Hurts.push_back(std::move(hurt));
}

IPY_HurtObj* IPY_HurtList::GetHurtAt(int index)
{
    SetTracePoint("IPY_HurtList::GetHurtAt");
    // With three records, 0 to 2 pass; an empty list refuses every index.
    IPY_ASSERT(index >= 0 && index < this->GetHurtCount());
    return m_Hurts[size_t(index)].get();
}

std::vector<tagSkillHurtObj> ipy::SkillHurtsOf(IPY_HurtList* list)
{
    std::vector<tagSkillHurtObj> hurts;
    // A null list gives the same empty result as a list without records.
    if (!list)
        return hurts;
    hurts.reserve(size_t(list->GetHurtCount()));
    for (int i = 0; i < list->GetHurtCount(); ++i)
    {
        IPY_HurtObj* h = &list->RecordAt(i);
        // Values match fields by position, and the casts wrap: a type of 300 becomes 44 as a BYTE,
        // -1 becomes 4294967295 as a DWORD.
        hurts.push_back(tagSkillHurtObj{BYTE(h->GetObjType()), DWORD(h->GetObjID()), BYTE(h->GetAttackType()),
                                        DWORD(h->GetHurtHP()), DWORD(h->GetHurtHPEx()), DWORD(h->GetCurHP()),
                                        DWORD(h->GetCurHPEx())});
    }
    return hurts;
}
