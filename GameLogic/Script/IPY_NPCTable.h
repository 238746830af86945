#pragma once
// The NPC view's methods, one table per family (IPY_ViewRows.h): each row
// names the method, its parameters as the scripts' error texts show them,
// its result and what it does with `n`, the bound GameNPC, after the frame
// has named the call ("IPY_NPC::Name") and asserted m_Instance. The rows of
// a family get their bodies in its source, IPY_NPC<Family>.cpp.

// The map-object operations an NPC answers itself.
#define IPY_NPC_VIEW_OVERRIDES_ROWS(ROW, AS, OWN)                                \
    /* The map-object operations an NPC answers itself. */                       \
    ROW(int, GetPosX, (), return n.GetPosX())                                    \
    ROW(int, GetPosY, (), return n.GetPosY())                                    \
    ROW(int, GetSpeed, (), return n.GetSpeed())                                  \
    ROW(int, GetSight, (), return n.GetSight())                                  \
    ROW(int, GetID, (), return n.GetID())                                        \
    ROW(int, GetHP, (), return n.GetHP())                                        \
    ROW(int, GetHPEx, (), return n.GetHPEx())                                    \
    /* Kept as 8 bits. */                                                        \
    ROW(void, SetCurMoveType, (int type), n.SetCurMoveType(type))                \
    ROW(int, GetCurMoveType, (), return n.GetCurMoveType())                      \
    /* True while either HP word is not 0. */                                    \
    ROW(bool, IsAlive, (), return n.IsAlive())

// The NPC type's values; 0 without NPC data.
#define IPY_NPC_VIEW_VIRTUALS_ROWS(ROW, AS, OWN)                                                \
    /* Summons, trucks and pets answer from their own copy of the type. */                      \
    /* The NPC type's values, through the NPC's overridable getters. */                         \
    ROW(int, GetLV, (), return n.GetLV())                                                       \
    ROW(int, GetCountry, (), return n.GetCountry())                                             \
    ROW(int, GetBaseMinAtk, (), return n.GetBaseMinAtk())                                       \
    ROW(int, GetBaseMaxAtk, (), return n.GetBaseMaxAtk())                                       \
    ROW(int, GetBaseDef, (), return n.GetBaseDef())                                             \
    ROW(int, GetBaseMAtkMin, (), return n.GetBaseMAtkMin())                                     \
    ROW(int, GetBaseMAtkMax, (), return n.GetBaseMAtkMax())                                     \
    ROW(int, GetBaseMDef, (), return n.GetBaseMDef())                                           \
    ROW(int, GetBaseHit, (), return n.GetBaseHit())                                             \
    ROW(int, GetBasePoisionAtk, (), return n.GetBasePoisionAtk())                               \
    ROW(int, GetBaseFireAtk, (), return n.GetBaseFireAtk())                                     \
    ROW(int, GetBaseIceAtk, (), return n.GetBaseIceAtk())                                       \
    ROW(int, GetBaseThunderAtk, (), return n.GetBaseThunderAtk())                               \
    ROW(int, GetBaseWindAtk, (), return n.GetBaseWindAtk())                                     \
    ROW(int, GetBasePoisionDef, (), return n.GetBasePoisionDef())                               \
    ROW(int, GetBaseFireDef, (), return n.GetBaseFireDef())                                     \
    ROW(int, GetBaseIceDef, (), return n.GetBaseIceDef())                                       \
    ROW(int, GetBaseThunderDef, (), return n.GetBaseThunderDef())                               \
    ROW(int, GetBaseWindDef, (), return n.GetBaseWindDef())                                     \
    ROW(int, GetBaseAtkInterval, (), return n.GetBaseAtkInterval())                             \
    ROW(int, GetBaseMissRate, (), return n.GetBaseMissRate())                                   \
    ROW(int, GetBaseSuperHiteRate, (), return n.GetBaseSuperHiteRate())                         \
    /* The low word only. */                                                                    \
    ROW(int, GetBaseMaxHP, (), return n.GetBaseMaxHP())                                         \
    ROW(int, GetBaseHPRestore, (), return n.GetBaseHPRestore())                                 \
    ROW(int, GetBaseOrgSpeed, (), return n.GetBaseOrgSpeed())                                   \
    ROW(int, GetMoveType, (), return n.GetMoveType())                                           \
    ROW(int, GetAtkDist, (), return n.GetAtkDist())                                             \
    ROW(int, GetAtkType, (), return n.GetAtkType())                                             \
    ROW(int, GetMoveArea, (), return n.GetMoveArea())                                           \
    ROW(int, GetAttentionRefreshID, (), return n.GetAttentionRefreshID())                       \
    ROW(int, GetEventArea, (), return n.GetEventArea())                                         \
    ROW(int, GetIsBoss, (), return n.GetIsBoss())                                               \
    ROW(int, GetExp, (), return n.GetExp())                                                     \
    ROW(int, GetAIType, (), return n.GetAIType())                                               \
    ROW(int, GetSP, (), return n.GetSP())                                                       \
    ROW(int, GetType, (), return n.GetType())                                                   \
    ROW(int, GetFunctionType, (), return n.GetFunctionType())                                   \
    /* The NPC's own HP restore value (16 bits), not the type's. */                             \
    ROW(int, GetHPRestore, (), return n.GetHPRestore())                                         \
    ROW(int, GetHurtType, (), return n.GetHurtType())                                           \
    /* Off the map and dead; the viewers get the three values. */                               \
    ROW(void, SetDead, (int value1, int value2, int value3), n.SetDead(value1, value2, value3)) \
    /* 0 NPC, 1 summon, 2 truck, 3 pet. */                                                      \
    ROW(int, GetGameNPCObjType, (), return n.GetGameNPCObjType())

// The NPC type's values; 0 without NPC data.
#define IPY_NPC_VIEW_ROWS(ROW, AS, OWN)                                          \
    /* Empty without NPC data. */                                                \
    ROW(char*, GetName, (), return ipy::ReturnText(n.GetName()))                 \
    ROW(int, GetNPCID, (), return n.GetNPCID())

// Battle attributes and forbidden skill types.
#define IPY_NPC_BATTLE_ROWS(ROW, AS, OWN)                                                               \
    /* Setters only store: nothing is sent to clients. */                                               \
    ROW(int, GetMaxMP, (), return n.GetMaxMP())                                                         \
    ROW(int, GetMinAtk, (), return n.GetMinAtk())                                                       \
    ROW(int, GetMaxAtk, (), return n.GetMaxAtk())                                                       \
    ROW(int, GetDef, (), return n.GetDef())                                                             \
    ROW(int, GetMAtkMin, (), return n.GetMAtkMin())                                                     \
    ROW(int, GetMAtkMax, (), return n.GetMAtkMax())                                                     \
    ROW(int, GetMDef, (), return n.GetMDef())                                                           \
    ROW(int, GetHit, (), return n.GetHit())                                                             \
    ROW(int, GetPoisionAtk, (), return n.GetPoisionAtk())                                               \
    ROW(int, GetFireAtk, (), return n.GetFireAtk())                                                     \
    ROW(int, GetIceAtk, (), return n.GetIceAtk())                                                       \
    ROW(int, GetThunderAtk, (), return n.GetThunderAtk())                                               \
    ROW(int, GetWindAtk, (), return n.GetWindAtk())                                                     \
    ROW(int, GetPoisionDef, (), return n.GetPoisionDef())                                               \
    ROW(int, GetFireDef, (), return n.GetFireDef())                                                     \
    ROW(int, GetIceDef, (), return n.GetIceDef())                                                       \
    ROW(int, GetThunderDef, (), return n.GetThunderDef())                                               \
    ROW(int, GetWindDef, (), return n.GetWindDef())                                                     \
    ROW(int, GetMiss, (), return n.GetMiss())                                                           \
    ROW(int, GetSuperHit, (), return n.GetSuperHit())                                                   \
    ROW(int, GetSuperHitRate, (), return n.GetSuperHitRate())                                           \
    ROW(int, GetAbsorbHP, (), return n.GetAbsorbHP())                                                   \
    ROW(int, GetAbsorbHPPercent, (), return n.GetAbsorbHPPercent())                                     \
    ROW(int, GetAbsorbMP, (), return n.GetAbsorbMP())                                                   \
    ROW(int, GetAbsorbMPPercent, (), return n.GetAbsorbMPPercent())                                     \
    ROW(int, GetRebound, (), return n.GetRebound())                                                     \
    ROW(int, GetReboundPercent, (), return n.GetReboundPercent())                                       \
    ROW(int, GetAbsorbMask, (), return n.GetAbsorbMask())                                               \
    ROW(int, GetHurtHPAbsorb, (), return n.GetHurtHPAbsorb())                                           \
    ROW(int, GetIgnoreDef, (), return n.GetIgnoreDef())                                                 \
    ROW(int, GetDefanceAbsorb, (), return n.GetDefanceAbsorb())                                         \
    ROW(int, GetAtkAbsorb, (), return n.GetAtkAbsorb())                                                 \
    ROW(int, GetAtkInterval, (), return n.GetAtkInterval())                                             \
    ROW(int, GetDamReduce, (), return n.GetDamReduce())                                                 \
    ROW(int, GetMDamReduce, (), return n.GetMDamReduce())                                               \
    ROW(int, GetSlashRate, (), return n.GetSlashRate())                                                 \
    ROW(int, GetSlashValue, (), return n.GetSlashValue())                                               \
    ROW(int, GetSlashPer, (), return n.GetSlashPer())                                                   \
    ROW(int, GetHPRestorePer, (), return n.GetHPRestorePer())                                           \
    ROW(int, GetMPRestorePer, (), return n.GetMPRestorePer())                                           \
    ROW(int, GetReboundReducePercent, (), return n.GetReboundReducePercent())                           \
    ROW(int, GetAbnormalState, (), return n.GetAbnormalState())                                         \
    ROW(void, SetDef, (int value), n.SetDef(value))                                                     \
    ROW(void, SetMinAtk, (int value), n.SetMinAtk(value))                                               \
    ROW(void, SetMaxAtk, (int value), n.SetMaxAtk(value))                                               \
    ROW(void, SetMAtkMin, (int value), n.SetMAtkMin(value))                                             \
    ROW(void, SetMAtkMax, (int value), n.SetMAtkMax(value))                                             \
    ROW(void, SetMDef, (int value), n.SetMDef(value))                                                   \
    ROW(void, SetHit, (int value), n.SetHit(value))                                                     \
    ROW(void, SetPoisionAtk, (int value), n.SetPoisionAtk(value))                                       \
    ROW(void, SetFireAtk, (int value), n.SetFireAtk(value))                                             \
    ROW(void, SetIceAtk, (int value), n.SetIceAtk(value))                                               \
    ROW(void, SetThunderAtk, (int value), n.SetThunderAtk(value))                                       \
    ROW(void, SetWindAtk, (int value), n.SetWindAtk(value))                                             \
    ROW(void, SetPoisionDef, (int value), n.SetPoisionDef(value))                                       \
    ROW(void, SetFireDef, (int value), n.SetFireDef(value))                                             \
    ROW(void, SetIceDef, (int value), n.SetIceDef(value))                                               \
    ROW(void, SetThunderDef, (int value), n.SetThunderDef(value))                                       \
    ROW(void, SetWindDef, (int value), n.SetWindDef(value))                                             \
    ROW(void, SetMiss, (int value), n.SetMiss(value))                                                   \
    ROW(void, SetSuperHit, (int value), n.SetSuperHit(value))                                           \
    ROW(void, SetAbsorbHP, (int value), n.SetAbsorbHP(value))                                           \
    ROW(void, SetAbsorbHPPercent, (int value), n.SetAbsorbHPPercent(value))                             \
    ROW(void, SetAbsorbMP, (int value), n.SetAbsorbMP(value))                                           \
    ROW(void, SetAbsorbMPPercent, (int value), n.SetAbsorbMPPercent(value))                             \
    ROW(void, SetRebound, (int value), n.SetRebound(value))                                             \
    ROW(void, SetReboundPercent, (int value), n.SetReboundPercent(value))                               \
    ROW(void, SetAbsorbMask, (int value), n.SetAbsorbMask(value))                                       \
    ROW(void, SetHurtHPAbsorb, (int value), n.SetHurtHPAbsorb(value))                                   \
    ROW(void, SetIgnoreDef, (int value), n.SetIgnoreDef(value))                                         \
    ROW(void, SetDefanceAbsorb, (int value), n.SetDefanceAbsorb(value))                                 \
    ROW(void, SetAtkAbsorb, (int value), n.SetAtkAbsorb(value))                                         \
    ROW(void, SetAtkInterval, (int value), n.SetAtkInterval(value))                                     \
    ROW(void, SetMaxMP, (int value), n.SetMaxMP(value))                                                 \
    ROW(void, SetSuperHitRate, (int value), n.SetSuperHitRate(value))                                   \
    ROW(void, SetDamReduce, (int value), n.SetDamReduce(value))                                         \
    ROW(void, SetMDamReduce, (int value), n.SetMDamReduce(value))                                       \
    ROW(void, SetHPRestorePer, (int value), n.SetHPRestorePer(value))                                   \
    ROW(void, SetReboundReducePercent, (int value), n.SetReboundReducePercent(value))                   \
    ROW(void, SetSlashRate, (int value), n.SetSlashRate(value))                                         \
    ROW(void, SetSlashValue, (int value), n.SetSlashValue(value))                                       \
    ROW(void, SetSlashPer, (int value), n.SetSlashPer(value))                                           \
    ROW(void, SetMPRestorePer, (int value), n.SetMPRestorePer(value))                                   \
    ROW(void, SetAbnormalState, (int value), n.SetAbnormalState(value))                                 \
    /* Kept ascending, each type once. */                                                               \
    ROW(void, ForbiddenSkillTypeList_Clear, (), n.ForbiddenSkillTypeList_Clear())                       \
    ROW(void, ForbiddenSkillTypeList_Append, (int type), n.ForbiddenSkillTypeList_Append(type))         \
    ROW(void, ForbiddenSkillTypeList_Delete, (int type), n.ForbiddenSkillTypeList_Delete(type))         \
    /* -1 for a type not in the list. */                                                                \
    ROW(int, ForbiddenSkillTypeList_IndexOf, (int type), return n.ForbiddenSkillTypeList_IndexOf(type)) \
    ROW(int, ForbiddenSkillTypeList_Count, (), return n.ForbiddenSkillTypeList_Count())                 \
    /* -1 outside the list. */                                                                          \
    ROW(int, ForbiddenSkillTypeList_At, (int index), return n.ForbiddenSkillTypeList_At(index))         \
    /* The type's base battle values become the NPC's attributes. */                                    \
    ROW(void, ResetNPCBattleState, (), n.ResetNPCBattleState())                                         \
    ROW(void, ClearBattleEffect, (), n.ClearBattleEffect())

// The NPC's own state and its refresh point.
#define IPY_NPC_STATE_ROWS(ROW, AS, OWN)                                                    \
    ROW(int, GetCurAction, (), return n.GetCurAction())                                     \
    ROW(int, GetLastAction, (), return n.GetLastAction())                                   \
    ROW(int, GetActionTick, (), return static_cast<int>(n.GetActionTick()))                 \
    ROW(int, GetAttackTick, (), return static_cast<int>(n.GetAttackTick()))                 \
    ROW(int, GetRestoreTime, (), return static_cast<int>(n.GetRestoreTime()))               \
    ROW(int, GetUseSkillTick, (), return static_cast<int>(n.GetUseSkillTick()))             \
    ROW(int, GetCurRefreshPointIndex, (), return n.GetCurRefreshPointIndex())               \
    ROW(void, SetActionTick, (int tick), n.SetActionTick(static_cast<DWORD>(tick)))         \
    ROW(void, SetAttackTick, (int tick), n.SetAttackTick(static_cast<DWORD>(tick)))         \
    ROW(void, SetRestoreTime, (int time), n.SetRestoreTime(static_cast<DWORD>(time)))       \
    ROW(void, SetUseSkillTick, (int tick), n.SetUseSkillTick(static_cast<DWORD>(tick)))     \
    ROW(void, SetCurRefreshPointIndex, (int index), n.SetCurRefreshPointIndex(index))       \
    /* notify defaults to false; with it the viewers get the HP refresh. */                 \
    ROW(void, SetHP, (int hp, int hpEx, bool notify), n.SetHP(hp, hpEx, notify))            \
    ROW(void, SetHP, (int hp, int hpEx), n.SetHP(hp, hpEx, false))                          \
    ROW(int, GetMaxHP, (), return n.GetMaxHP())                                             \
    ROW(int, GetMaxHPEx, (), return n.GetMaxHPEx())                                         \
    ROW(void, SetMaxHP, (int maxHP, int maxHPEx), n.SetMaxHP(maxHP, maxHPEx))               \
    /* The NPC's own level, or the type's while it has none. */                             \
    ROW(int, GetCurLV, (), return n.GetCurLV())                                             \
    /* notify defaults to true: the viewers get the level refresh. */                       \
    ROW(void, SetCurLV, (int lv, bool notify), n.SetCurLV(lv, notify))                      \
    ROW(void, SetCurLV, (int lv), n.SetCurLV(lv, true))                                     \
    /* Kept as 16 bits. */                                                                  \
    ROW(void, SetHPRestore, (int value), n.SetHPRestore(value))                             \
    ROW(int, GetOrgSpeed, (), return n.GetOrgSpeed())                                       \
    ROW(void, SetOrgSpeed, (int value), n.SetOrgSpeed(value))                               \
    /* A running move goes on toward its destination at the new speed. */                   \
    ROW(void, SetSpeed, (int speed), n.SetSpeed(speed))                                     \
    /* The same as ChangeAction. */                                                         \
    ROW(void, SetCurAction, (int action), n.ChangeAction(action))                           \
    ROW(int, GetCurPatrolIndex, (), return n.GetCurPatrolIndex())                           \
    /* Kept as 8 bits. */                                                                   \
    ROW(void, SetCurPatrolIndex, (int index), n.SetCurPatrolIndex(index))                   \
    /* 0 while the NPC is made unattackable or has no NPC data. */                          \
    ROW(int, GetCanAttack, (), return n.GetCanAttack())                                     \
    ROW(void, SetCanAttack, (bool canAttack), n.SetCanAttack(canAttack))                    \
    ROW(bool, GetIsNeedProcess, (), return n.GetIsNeedProcess())                            \
    ROW(void, SetIsNeedProcess, (bool flag), n.SetIsNeedProcess(flag))                      \
    ROW(bool, GetCanDrop, (), return n.GetCanDrop())                                        \
    ROW(unsigned int, GetModelMark, (), return static_cast<unsigned int>(n.GetModelMark())) \
    /* Always tells the viewers. */                                                         \
    ROW(void, SetModelMark, (DWORD mark), n.SetModelMark(static_cast<int>(mark)))           \
    /* The refresh point's values; 0 without one. */                                        \
    ROW(int, GetRefreshID, (), return n.GetRefreshID())                                     \
    ROW(int, GetMapID, (), return n.GetMapID())                                             \
    ROW(int, GetRefreshType, (), return n.GetRefreshType())                                 \
    /* The point's positions as its record gives them; empty without one. */                \
    ROW(char*, GetRefreshPos, (), return ipy::ReturnText(PositionsText(n.GetRefreshPoint(), &tagZorvRefreshPoint::RefreshPos))) \
    ROW(int, GetRefreshTotal, (), return n.GetRefreshTotal())                               \
    ROW(int, GetRefreshCount, (), return n.GetRefreshCount())                               \
    ROW(int, GetRefreshTime, (), return n.GetRefreshTime())                                 \
    ROW(int, GetStartTime, (), return n.GetStartTime())                                     \
    ROW(int, GetEndTime, (), return n.GetEndTime())                                         \
    ROW(char*, GetPatrolPos, (), return ipy::ReturnText(PositionsText(n.GetRefreshPoint(), &tagZorvRefreshPoint::PatrolPos))) \
    ROW(int, GetMinStopTime, (), return n.GetMinStopTime())                                 \
    ROW(int, GetMaxStopTime, (), return n.GetMaxStopTime())                                 \
    /* Taken when the NPC was placed; kept after the refresh point is gone. */              \
    ROW(int, GetRefreshTimeType, (), return n.GetRefreshTimeType())                         \
    ROW(int, GetRefreshPosCount, (), return n.GetRefreshPosCount())                         \
    ROW(int, GetPatrolPosCount, (), return n.GetPatrolPosCount())                           \
    /* The shared-data library's position; None without a refresh point or */               \
    /* outside its list. */                                                                 \
    OWN(IPY_ZvRefreshPos*, GetRefreshPosAt, (int index))                                    \
    OWN(IPY_ZvPatrolPos*, GetPatrolPosAt, (int index))

// Life cycle, actions and notices.
#define IPY_NPC_ACTIONS_ROWS(ROW, AS, OWN)                                                                             \
    /* The type without a refresh point; the NPC keeps the point it has. */                                            \
    ROW(void, Init, (int npcTypeID), n.Init(npcTypeID, nullptr))                                                       \
    /* notifyAppear defaults to true. */                                                                               \
    ROW(void, Reborn, (int posX, int posY, bool notifyAppear), n.Reborn(posX, posY, notifyAppear))                     \
    ROW(void, Reborn, (int posX, int posY), n.Reborn(posX, posY, true))                                                \
    ROW(void, ChangeAction, (int action), n.ChangeAction(action))                                                      \
    /* value defaults to 0; the viewers get it with the new place. */                                                  \
    ROW(void, ResetPos, (int posX, int posY, int value), n.ResetPos(posX, posY, value))                                \
    ROW(void, ResetPos, (int posX, int posY), n.ResetPos(posX, posY, 0))                                               \
    ROW(void, NotifyAppear, (), n.NotifyAppear())                                                                      \
    /* Sends the first length bytes of data to the viewers, zero bytes */                                              \
    /* included; a length past the data is cut to it. */                                                               \
    /* The script's length is bounded by its bytes: bytes past them are not the */                                     \
    /* script's to send. No bytes left (a length of 0 or less, no data) sends */                                       \
    /* nothing: a record without even its header is none. */                                                           \
    ROW(void, NotifyAll, (ScriptBytes data, int length),                                                               \
        const int sent = data.Take(length);                                                                            \
        if (sent > 0) n.NotifyAll(data.Data, sent, false, 0))                                                          \
    ROW(void, Notify_HP, (), n.Notify_HP())                                                                            \
    ROW(void, Notify_MaxHP, (), n.Notify_MaxHP())                                                                      \
    ROW(void, ChangeHPView,                                                                                            \
        (int value1, int value2, int value3, int value4, DWORD value5, BYTE value6, DWORD value7, DWORD value8),        \
        n.ChangeHPView(value1, value2, value3, value4, value5, value6, value7, value8))                                \
    /* The NPC attacks from now on. */                                                                                 \
    ROW(void, BaseAttack, (int value1, int value2, int value3, int value4, int value5, int value6, int value7, int value8), \
        n.BaseAttack(value1, value2, value3, value4, value5, value6, value7, value8))                                  \
    ROW(void, View_UseSkill, (int value), n.View_UseSkill(value))                                                      \
    /* The skill-attack notice with one entry per record of the list, in */                                             \
    /* order; asserts the list. */                                                                                     \
    OWN(void, View_UseSkillAttack, (int value1, int value2, int value3, int value4, IPY_HurtList* hurtList))           \
    ROW(void, Sync_NPCShout, (unsigned int value), n.Sync_NPCShout(value))

// Summons, carried players, viewers and hate.
#define IPY_NPC_RELATIONS_ROWS(ROW, AS, OWN)                                                                 \
    /* False without a world copy, for a count of 0 or less, and when a */                                  \
    /* summon fails to start (those made before stay). */                                                   \
    ROW(bool, AddSummonCount, (int count, int npcTypeID, int hateCount),                                    \
        return n.AddSummonCount(count, npcTypeID, hateCount) != 0)                                          \
    /* Forgets the summons first. */                                                                        \
    ROW(bool, SetSummonCount, (int count, int npcTypeID, int hateCount),                                    \
        return n.SetSummonCount(count, npcTypeID, hateCount) != 0)                                          \
    ROW(int, GetSummonCount, (), return n.GetSummonCount())                                                 \
    /* The summon's own view; None outside the list, or for no such ID. */                                 \
    ROW(IPY_SummonNPC*, GetSummonNPCAt, (int index), return IPY_SummonNPC::ViewOf(AsSummon(n.GetSummonNPCAt(index)))) \
    ROW(IPY_SummonNPC*, FindSummonByID, (int id), return IPY_SummonNPC::ViewOf(AsSummon(n.FindSummonByID(id))))    \
    ROW(void, ClearSummon, (), n.ClearSummon())                                                             \
    /* Asserts the player's view and its player; a player carried already */                                \
    /* stays once. */                                                                                       \
    ROW(void, AddCarryPlayer, (IPY_Player* player),                                                         \
        n.AddCarryPlayer(ArgumentPlayer("IPY_NPC::AddCarryPlayer", player)))                                \
    /* Asserts the player's view and its player; one not carried is logged. */                              \
    ROW(void, PutDownPlayer, (IPY_Player* player),                                                          \
        n.PutDownPlayer(ArgumentPlayer("IPY_NPC::PutDownPlayer", player)))                                  \
    ROW(void, PutDownAllPlayer, (), n.PutDownAllPlayer())                                                   \
    ROW(int, GetCarryCount, (), return n.GetCarryCount())                                                   \
    /* None outside the list. */                                                                            \
    ROW(IPY_Player*, GetCarryByIndex, (int index), return IPY_Player::ViewOf(n.GetCarryByIndex(index)))     \
    ROW(int, GetAttentionCount, (), return n.GetAttentionCount())                                           \
    ROW(int, GetAttentionPlayersCount, (), return n.GetAttentionPlayersCount())                             \
    /* None outside the list and for a viewer that cannot see the NPC now. */                               \
    ROW(IPY_Player*, GetAttentionPlayerByIndex, (int index),                                                \
        return IPY_Player::ViewOf(n.GetAttentionPlayerByIndex(index)))                                      \
    /* The NPC's drop list; None when it drops nothing. */                                                  \
    ROW(IPY_NPCDrop*, GetNPCDrop, (), return IPY_NPCDrop::ViewOf(n.GetNPCDrop()))                           \
    /* The NPC's own hate list; the same view every time. */                                                \
    ROW(IPY_NPCAngry*, GetNPCAngry, (), return static_cast<IPY_NPCAngry*>(n.GetNPCAngry()->GetIPYObject())) \
    ROW(int, GetAngryNPCCount, (), return n.GetAngryNPCCount())                                             \
    /* The NPC's plain view, a summon's too; None outside the list. */                                      \
    ROW(IPY_NPC*, GetAngryNPCByIndex, (int index), return ViewOf(n.GetAngryNPCByIndex(index)))            \
    /* The NPC's parts, each the same view every time. */                                                  \
    ROW(IPY_BuffStateManager*, GetBuffState, (), return IPY_BuffStateManager::ViewOf(n.GetBuffState()))     \
    ROW(IPY_BuffStateManager*, GetProcessBuffState, (),                                                     \
        return IPY_BuffStateManager::ViewOf(n.GetProcessBuffState()))                                       \
    ROW(IPY_BuffStateManager*, GetDeBuffState, (), return IPY_BuffStateManager::ViewOf(n.GetDeBuffState())) \
    ROW(IPY_BuffStateManager*, GetProcessDeBuffState, (),                                                   \
        return IPY_BuffStateManager::ViewOf(n.GetProcessDeBuffState()))                                     \
    ROW(IPY_BuffStateManager*, GetAura, (), return IPY_BuffStateManager::ViewOf(n.GetAura()))               \
    ROW(IPY_BuffStateManager*, GetActionBuffManager, (),                                                    \
        return IPY_BuffStateManager::ViewOf(n.GetActionBuffManager()))                                      \
    ROW(IPY_PlayerHurtList*, GetPlayerHurtList, (), return IPY_PlayerHurtList::ViewOf(n.GetPlayerHurtList())) \
    ROW(IPY_SkillManager*, GetSkillManager, (), return IPY_SkillManager::ViewOf(n.GetSkillManager()))
