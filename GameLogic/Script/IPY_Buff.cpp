#include "IPY_Buff.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Actors/CBuff.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_Buff, CBuff)

// An unbound view has no skill to answer: None, without naming the call.
IPY_ZorvSkill* IPY_Buff::GetSkill()
{
    if (!m_Instance)
        return nullptr;
    SetTracePoint("IPY_Buff::GetSkill");
    IPY_ASSERT(m_Instance->GetSkill());
    return const_cast<IPY_ZorvSkill*>(m_Instance->GetSkill());
}

#define IPY_VIEW IPY_Buff
#define IPY_BOUND b
IPY_DEFINE(IPY_BUFF_ROWS)
