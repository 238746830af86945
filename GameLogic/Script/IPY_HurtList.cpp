#include "IPY_HurtList.h"

#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

void IPY_HurtList::AddHurt(int objType, int objID, int attackType, int hurtHP, int hurtHPEx, int curHP, int curHPEx)
{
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
    IPY_ASSERT(index >= 0 && index < this->GetHurtCount());
    return m_Hurts[size_t(index)].get();
}
