// The NPC view: the NPC's own state (HP words, level, action and its ticks,
// speed, flags, model mark) and the refresh point the map placed it at.
#include "IPY_NPCRows.h"

#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/GameDataRecords.h"

IPY_NPC_METHOD(int, GetCurAction, (), return n.GetCurAction())
IPY_NPC_METHOD(int, GetLastAction, (), return n.GetLastAction())
IPY_NPC_METHOD(int, GetActionTick, (), return static_cast<int>(n.GetActionTick()))
IPY_NPC_METHOD(int, GetAttackTick, (), return static_cast<int>(n.GetAttackTick()))
IPY_NPC_METHOD(int, GetRestoreTime, (), return static_cast<int>(n.GetRestoreTime()))
IPY_NPC_METHOD(int, GetUseSkillTick, (), return static_cast<int>(n.GetUseSkillTick()))
IPY_NPC_METHOD(int, GetCurRefreshPointIndex, (), return n.GetCurRefreshPointIndex())
IPY_NPC_METHOD(void, SetActionTick, (int tick), n.SetActionTick(static_cast<DWORD>(tick)))
IPY_NPC_METHOD(void, SetAttackTick, (int tick), n.SetAttackTick(static_cast<DWORD>(tick)))
IPY_NPC_METHOD(void, SetRestoreTime, (int time), n.SetRestoreTime(static_cast<DWORD>(time)))
IPY_NPC_METHOD(void, SetUseSkillTick, (int tick), n.SetUseSkillTick(static_cast<DWORD>(tick)))
IPY_NPC_METHOD(void, SetCurRefreshPointIndex, (int index), n.SetCurRefreshPointIndex(index))

IPY_NPC_METHOD(void, SetHP, (int hp, int hpEx, bool notify), n.SetHP(hp, hpEx, notify))
IPY_NPC_METHOD(void, SetHP, (int hp, int hpEx), n.SetHP(hp, hpEx, false))
IPY_NPC_METHOD(int, GetMaxHP, (), return n.GetMaxHP())
IPY_NPC_METHOD(int, GetMaxHPEx, (), return n.GetMaxHPEx())
IPY_NPC_METHOD(void, SetMaxHP, (int maxHP, int maxHPEx), n.SetMaxHP(maxHP, maxHPEx))
IPY_NPC_METHOD(int, GetCurLV, (), return n.GetCurLV())
IPY_NPC_METHOD(void, SetCurLV, (int lv, bool notify), n.SetCurLV(lv, notify))
IPY_NPC_METHOD(void, SetCurLV, (int lv), n.SetCurLV(lv, true))
IPY_NPC_METHOD(void, SetHPRestore, (int value), n.SetHPRestore(value))
IPY_NPC_METHOD(int, GetOrgSpeed, (), return n.GetOrgSpeed())
IPY_NPC_METHOD(void, SetOrgSpeed, (int value), n.SetOrgSpeed(value))
IPY_NPC_METHOD(void, SetSpeed, (int speed), n.SetSpeed(speed))
IPY_NPC_METHOD(void, SetCurAction, (int action), n.ChangeAction(action))
IPY_NPC_METHOD(int, GetCurPatrolIndex, (), return n.GetCurPatrolIndex())
IPY_NPC_METHOD(void, SetCurPatrolIndex, (int index), n.SetCurPatrolIndex(index))
IPY_NPC_METHOD(int, GetCanAttack, (), return n.GetCanAttack())
IPY_NPC_METHOD(void, SetCanAttack, (bool canAttack), n.SetCanAttack(canAttack))
IPY_NPC_METHOD(bool, GetIsNeedProcess, (), return n.GetIsNeedProcess())
IPY_NPC_METHOD(void, SetIsNeedProcess, (bool flag), n.SetIsNeedProcess(flag))
IPY_NPC_METHOD(bool, GetCanDrop, (), return n.GetCanDrop())
IPY_NPC_METHOD(unsigned int, GetModelMark, (), return static_cast<unsigned int>(n.GetModelMark()))
IPY_NPC_METHOD(void, SetModelMark, (DWORD mark), n.SetModelMark(static_cast<int>(mark)))

IPY_NPC_METHOD(int, GetRefreshID, (), return n.GetRefreshID())
IPY_NPC_METHOD(int, GetMapID, (), return n.GetMapID())
IPY_NPC_METHOD(int, GetRefreshType, (), return n.GetRefreshType())
IPY_NPC_METHOD(int, GetRefreshTotal, (), return n.GetRefreshTotal())
IPY_NPC_METHOD(int, GetRefreshCount, (), return n.GetRefreshCount())
IPY_NPC_METHOD(int, GetRefreshTime, (), return n.GetRefreshTime())
IPY_NPC_METHOD(int, GetStartTime, (), return n.GetStartTime())
IPY_NPC_METHOD(int, GetEndTime, (), return n.GetEndTime())
IPY_NPC_METHOD(int, GetMinStopTime, (), return n.GetMinStopTime())
IPY_NPC_METHOD(int, GetMaxStopTime, (), return n.GetMaxStopTime())
IPY_NPC_METHOD(int, GetRefreshTimeType, (), return n.GetRefreshTimeType())
IPY_NPC_METHOD(int, GetRefreshPosCount, (), return n.GetRefreshPosCount())
IPY_NPC_METHOD(int, GetPatrolPosCount, (), return n.GetPatrolPosCount())
// The shared-data library's positions hand out no view of this server's: the
// script gets the record's bare handle. These two name no call; an unbound
// view still fails the NPC's assertion rather than reading nothing.
IPY_ZvRefreshPos* IPY_NPC::GetRefreshPosAt(int index)
{
    IPY_ASSERT(m_Instance);
    return const_cast<IPY_ZvRefreshPos*>(m_Instance->GetRefreshPos(index));
}

IPY_ZvPatrolPos* IPY_NPC::GetPatrolPosAt(int index)
{
    IPY_ASSERT(m_Instance);
    return const_cast<IPY_ZvPatrolPos*>(m_Instance->GetPatrolPos(index));
}
