/*
 * Lists the methods a script can call on a player as macro tables that take ROW, AS and OWN as
 * parameters, so the source that expands a table decides what each entry becomes. A script call
 * runs the frame's checks, then the row's expression, which narrows integers, turns text through
 * ipy::Text or ipy::ReturnText and hands over to a part of the player. Short names such as ACTION,
 * ACTIONS or STATE are macros resolved where IPY_DEFINE expands the table, so each source must
 * define them first. Default arguments are written as extra overloads, and OWN entries carry no
 * body here.
 */
#pragma once
// The player view's methods, one table per family (IPY_ViewRows.h): each row
// names the method, its parameters as the scripts' error texts show them,
// its result and what it does with `p`, the bound Player, after the frame
// has named the call ("IPY_Player::Name") and asserted m_Instance. The rows
// of a family get their bodies in its source, IPY_Player<Family>.cpp, which
// defines the short names its rows use (ACCESS, SETTERS, ...).

// The map-object operations a player answers itself.
#define IPY_PLAYER_VIEW_OVERRIDES_ROWS(ROW, AS, OWN)                             \
    /* The map-object operations a player answers itself. */                     \
    ROW(int, GetPosX, (), return p.GetPosX())                                    \
    ROW(int, GetPosY, (), return p.GetPosY())                                    \
    ROW(int, GetIndex, (), return p.GetIndex())                                  \
    ROW(int, GetHP, (), return p.GetHP())                                        \
    ROW(int, GetHPEx, (), return p.GetHPEx())                                    \
    /* The player's stop: the normal move type, then the object's stop. */       \
    ROW(void, StopMove, (), p.GetActionControl().StopMove())                     \
    ROW(bool, IsAlive, (), return p.IsAlive())

// Property refreshes the scripts send themselves.
#define IPY_PLAYER_VIEW_ROWS(ROW, AS, OWN)                                                              \
    /* The code is cut to 16 bits; includeSelf defaults to true. */                                     \
    /* Refreshes the scripts send themselves. */                                                        \
    ROW(void, SendPropertyRefresh, (int code, int value, int value2, bool broadcast, bool includeSelf), \
        p.SendPropertyRefresh(static_cast<WORD>(code), value, value2, broadcast, includeSelf))          \
    ROW(void, SendPropertyRefresh, (int code, int value, int value2, bool broadcast),                   \
        p.SendPropertyRefresh(static_cast<WORD>(code), value, value2, broadcast, true))                 \
    /* The kind is cut to 8 bits. */                                                                    \
    ROW(void, SendGameServerRefreshState, (int kind, int value, int value2),                            \
        p.SendGameServerRefreshState(static_cast<BYTE>(kind), value, value2))

// Identity, account, level and experience.
#define IPY_PLAYER_IDENTITY_ROWS(ROW, AS, OWN)                                            \
    ROW(int, GetPlayerID, (), return p.GetID())                                           \
    ROW(char*, GetAccID, (), return ipy::ReturnText(ACCESS.GetAccID()))                   \
    ROW(char*, GetPlayerName, (), return ipy::ReturnText(ACCESS.GetPlayerName()))         \
    ROW(char*, GetName, (), return ipy::ReturnText(ACCESS.GetPlayerName()))               \
    ROW(char*, GetCreateRoleTime, (), return ipy::ReturnText(ACCESS.GetCreateRoleTime())) \
    ROW(int, GetSex, (), return ACCESS.GetSex())                                          \
    ROW(int, GetFace, (), return ACCESS.GetFace())                                        \
    /* Named "IPY_Player::GetJobA" and "IPY_Player::SetJobA" as trace points. */          \
    AS(int, GetJob, "GetJobA", (), return ACCESS.GetJob())                                \
    ROW(int, GetLV, (), return ACCESS.GetLV())                                            \
    ROW(int, GetExpPoint, (), return ACCESS.GetExpPoint())                                \
    ROW(int, GetTotalExp, (), return ACCESS.GetTotalExp())                                \
    ROW(int, GetState, (), return ACCESS.GetState())                                      \
    ROW(int, GetReincarnationLv, (), return ACCESS.GetReincarnationLv())                  \
    ROW(int, GetLVEx, (), return ACCESS.GetLVEx())                                        \
    ROW(int, GetLV2, (), return ACCESS.GetLV2())                                          \
    ROW(int, GetAccState, (), return ACCESS.GetAccState())                                \
    ROW(int, GetGMLevel, (), return ACCESS.GetGMLevel())                                  \
    ROW(int, GetMapID, (), return p.GetMapID())                                           \
    ROW(int, GetPlayerType, (), return p.GetStateAccess().GetPlayerType())                \
    ROW(int, GetTelLockState, (), return ACCESS.GetTelLockState())                        \
    ROW(int, GetFightPetExpRate, (), return p.GetScriptValues().FightPetExpRate)          \
    ROW(int, GetFightExpRate, (), return p.GetScriptValues().FightExpRate)                \
    ROW(int, GetGameEventExpRate, (), return p.GetScriptValues().GameEventExpRate)        \
    ROW(void, SetSex, (int sex), SETTERS.SetSex(sex))                                     \
    ROW(void, SetFace, (int face), ACCESS.SetFace(face))                                  \
    AS(void, SetJob, "SetJobA", (int job), SETTERS.SetJobA(job))                          \
    ROW(void, SetReincarnationLv, (int level), SETTERS.SetReincarnationLv(level))         \
    /* notify defaults to true: the GameServer and the balance side learn it. */          \
    ROW(void, SetLV, (int level, bool notify), SETTERS.SetLV(level, notify))              \
    ROW(void, SetLV, (int level), SETTERS.SetLV(level, true))                             \
    ROW(void, SetLVEx, (int level), SETTERS.SetLVEx(level))            \
    ROW(void, SetLV2, (int level), SETTERS.SetLV2(level))              \
    ROW(void, SetExpPoint, (int value), SETTERS.SetExpPoint(value))                       \
    ROW(void, SetTotalExp, (int value), SETTERS.SetTotalExp(value))                       \
    ROW(void, SetState, (int state), SETTERS.SetState(state))                             \
    ROW(void, SetAccState, (int state), ACCESS.SetAccState(static_cast<BYTE>(state)))     \
    ROW(void, SetGMLevel, (int level), ACCESS.SetGMLevel(level))                          \
    ROW(void, ChangeAdult, (int adult), SETTERS.ChangeAdult(static_cast<BYTE>(adult)))    \
    ROW(void, SetPlayerType, (int type), SETTERS.SetPlayerType(type))                     \
    ROW(void, GameServer_SyncPlayerType, (), SETTERS.GameServer_SyncPlayerType())         \
    ROW(void, SetFightPetExpRate, (int rate), SETTERS.SetFightPetExpRate(rate))           \
    ROW(void, SetFightExpRate, (int rate), SETTERS.SetFightExpRate(rate))                 \
    ROW(void, SetGameEventExpRate, (int rate), SETTERS.SetGameEventExpRate(rate))         \
    ROW(void, Sync_DoubleExpTime, (int value1, int value2, int value3),                   \
        SETTERS.Sync_DoubleExpTime(value1, value2, value3))

// Money, honours and standing.
#define IPY_PLAYER_MONEY_ROWS(ROW, AS, OWN)                                                   \
    ROW(int, GetFamilyID, (), return ACCESS.GetFamilyID())                                    \
    ROW(int, GetCountry, (), return ACCESS.GetCountry())                                      \
    ROW(int, GetPKValue, (), return ACCESS.GetPKValue())                                      \
    ROW(int, GetTeamHornor, (), return ACCESS.GetTeamHornor())                                \
    ROW(int, GetFamilyHornor, (), return ACCESS.GetFamilyHornor())                            \
    ROW(int, GetFamilyActiveValue, (), return ACCESS.GetFamilyActiveValue())                  \
    ROW(int, GetCountryHornor, (), return ACCESS.GetCountryHornor())                          \
    ROW(int, GetCountryLastWeekHornor, (), return ACCESS.GetCountryLastWeekHornor())          \
    ROW(int, GetMate, (), return ACCESS.GetMate())                                            \
    ROW(int, GetGold, (), return ACCESS.GetGold())                                            \
    ROW(int, GetGoldPaper, (), return STATE.GetGoldPaper())                                   \
    ROW(int, GetSilver, (), return ACCESS.GetSilver())                                        \
    ROW(int, GetSilverPaper, (), return STATE.GetSilverPaper())                               \
    ROW(int, GetFightPoint, (), return ACCESS.GetFightPoint())                                \
    ROW(int, GetHappyPoint, (), return ACCESS.GetHappyPoint())                                \
    /* No operation of this server sets the fight PK value: always 0. */                      \
    /* The fight PK value belongs to a PK mode that this server never switches */             \
    /* on: nothing stores one, so every player reads 0. */                                    \
    ROW(int, GetFightPK, (), (void)p; return 0)                                               \
    ROW(void, SetFamilyID, (int familyID), SETTERS.SetFamilyID(familyID))                     \
    /* The GameServer and the balance side learn the country too. */                          \
    ROW(void, SetCountry, (int country), SETTERS.SetCountry(country))                         \
    /* Stores the low 16 bits; the client is shown the value as given. */                     \
    /* The client is shown the value as the script gave it, the record keeps its */           \
    /* low 16 bits. */                                                                        \
    ROW(void, SetPKValue, (int value),                                                        \
        p.GetPlayerData().PKValue = static_cast<WORD>(value);                                 \
        SETTERS.RefreshOwn(CDBPlayerRefresh_PKValue, value))                                  \
    ROW(void, SetTeamHornor, (int value), SETTERS.SetTeamHornor(value))                       \
    ROW(void, SetFamilyHornor, (int value), SETTERS.SetFamilyHornor(value))                   \
    ROW(void, SetFamilyActiveValue, (int value), SETTERS.SetFamilyActiveValue(value))         \
    ROW(void, SetCountryHornor, (int value), SETTERS.SetCountryHornor(value))                 \
    ROW(void, SetCountryLastWeekHornor, (int value), SETTERS.SetCountryLastWeekHornor(value)) \
    ROW(void, SetMate, (int mate), SETTERS.SetMate(mate))                                     \
    /* The four money values store a negative amount as 0. */                                 \
    ROW(void, SetGold, (int gold), SETTERS.SetGold(gold))                                     \
    ROW(void, SetGoldPaper, (int amount), STATE.SetGoldPaper(amount))                         \
    ROW(void, SetSilver, (int silver), SETTERS.SetSilver(silver))                             \
    ROW(void, SetSilverPaper, (int amount), STATE.SetSilverPaper(amount))                     \
    ROW(void, SetFightPoint, (int value), SETTERS.SetFightPoint(value))                       \
    ROW(void, SetHappyPoint, (int value), SETTERS.SetHappyPoint(value))

// Position, change of map, actions and attack.
#define IPY_PLAYER_POSITION_ROWS(ROW, AS, OWN)                                                                \
    ROW(void, InitPos, (int x, int y), p.InitPos(x, y))                                                       \
    /* type defaults to 0. */                                                                                 \
    ROW(void, ResetPos, (int x, int y, int type), p.ResetPos(x, y, type))                                     \
    ROW(void, ResetPos, (int x, int y), p.ResetPos(x, y, 0))                                                  \
    ROW(bool, IsMoving, (), return p.IsMoving())                                                              \
    /* keepLine defaults to false. */                                                                         \
    ROW(void, ResetWorldPosReq, (int mapID, int x, int y, int value, int lineID, char* text, bool keepLine),  \
        p.GetChangeMap().ResetWorldPosReq(mapID, x, y, static_cast<BYTE>(value), lineID, ipy::Text(text),     \
        keepLine))                                                                                            \
    ROW(void, ResetWorldPosReq, (int mapID, int x, int y, int value, int lineID, char* text),                 \
        p.GetChangeMap().ResetWorldPosReq(mapID, x, y, static_cast<BYTE>(value), lineID, ipy::Text(text),     \
        false))                                                                                               \
    ROW(void, DoResetWorldPosAndClear, (), p.GetChangeMap().DoResetWorldPosAndClear())                        \
    ROW(void, SetPlayerChangeLine, (int line), p.GetAttributeSetters().SetPlayerChangeLine(line))             \
    ROW(void, Reborn, (int type), ACTIONS.Reborn(static_cast<BYTE>(type)))                                    \
    ROW(void, SetPlayerAction, (int action), ACTIONS.SetPlayerAction(action))                                 \
    ROW(int, GetPlayerAction, (), return ACTIONS.GetPlayerAction())                                           \
    ROW(int, GetPlayerLastAction, (), return p.GetActionState().LastAction)                                   \
    ROW(int, GetPlayerActionTick, (), return ACTIONS.GetPlayerActionTick())                                   \
    ROW(int, GetPlayerAttackTick, (), return p.GetActionState().AttackTick)                                   \
    /* None clears the action object. */                                                                      \
    ROW(void, SetActionObj, (IPY_GameObj* obj), ACTIONS.SetActionObj(obj ? obj->GetBaseInstance() : nullptr)) \
    /* The object's map-object view, also for a player. */                                                    \
    ROW(IPY_GameObj*, GetActionObj, (), return IPY_GameObj::ViewOf(ACTIONS.GetActionObj()))                   \
    ROW(IPY_Player*, GetActionPlayer, (), return ViewOf(ACTIONS.GetActionPlayer()))                           \
    ROW(void, BaseAttack, (int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8),                   \
        ACTIONS.BaseAttack(a1, a2, a3, a4, a5, a6, a7, a8))                                                   \
    ROW(int, GetMoveCount, (), return ACTIONS.GetMoveCount())                                                 \
    ROW(void, SetMoveCount, (int count), ACTIONS.SetMoveCount(count))                                         \
    ROW(int, GetMoveDistDiff, (), return ACTIONS.GetMoveDistDiff())                                           \
    ROW(void, SetMoveDistDiff, (int diff), ACTIONS.SetMoveDistDiff(diff))                                     \
    ROW(void, MoveFail, (), p.MoveFail())                                                                     \
    ROW(void, Kick, (int reason), p.Kick(static_cast<BYTE>(reason)))

// Vital values and battle attributes.
#define IPY_PLAYER_VITALS_ROWS(ROW, AS, OWN)                                                           \
    ROW(int, GetMaxHP, (), return p.GetMaxHP())                                                        \
    ROW(int, GetMaxHPEx, (), return p.GetMaxHPEx())                                                    \
    ROW(int, GetMaxMP, (), return p.GetMaxMP())                                                        \
    ROW(int, GetDef, (), return p.GetDef())                                                            \
    ROW(int, GetMinAtk, (), return p.GetMinAtk())                                                      \
    ROW(int, GetMaxAtk, (), return p.GetMaxAtk())                                                      \
    ROW(int, GetMAtkMin, (), return p.GetMAtkMin())                                                    \
    ROW(int, GetMAtkMax, (), return p.GetMAtkMax())                                                    \
    ROW(int, GetMDef, (), return p.GetMDef())                                                          \
    ROW(int, GetHit, (), return p.GetHit())                                                            \
    ROW(int, GetPoisionAtk, (), return p.GetPoisionAtk())                                              \
    ROW(int, GetFireAtk, (), return p.GetFireAtk())                                                    \
    ROW(int, GetIceAtk, (), return p.GetIceAtk())                                                      \
    ROW(int, GetThunderAtk, (), return p.GetThunderAtk())                                              \
    ROW(int, GetWindAtk, (), return p.GetWindAtk())                                                    \
    ROW(int, GetPoisionDef, (), return p.GetPoisionDef())                                              \
    ROW(int, GetFireDef, (), return p.GetFireDef())                                                    \
    ROW(int, GetIceDef, (), return p.GetIceDef())                                                      \
    ROW(int, GetThunderDef, (), return p.GetThunderDef())                                              \
    ROW(int, GetWindDef, (), return p.GetWindDef())                                                    \
    ROW(int, GetMiss, (), return p.GetMiss())                                                          \
    ROW(int, GetSuperHit, (), return p.GetSuperHit())                                                  \
    ROW(int, GetSuperHitRate, (), return p.GetSuperHitRate())                                          \
    ROW(int, GetAbnormalState, (), return p.GetAbnormalState())                                        \
    ROW(int, GetMP, (), return p.GetScriptAccess().GetMP())                                            \
    ROW(int, GetXP, (), return p.GetScriptAccess().GetXP())                                            \
    ROW(int, GetFreePoint, (), return p.GetScriptAccess().GetFreePoint())                              \
    ROW(int, GetFreeSkillPoint, (), return p.GetScriptAccess().GetFreeSkillPoint())                    \
    ROW(int, GetBaseSTR, (), return p.GetScriptAccess().GetBaseSTR())                                  \
    ROW(int, GetBasePNE, (), return p.GetScriptAccess().GetBasePNE())                                  \
    ROW(int, GetBasePHY, (), return p.GetScriptAccess().GetBasePHY())                                  \
    ROW(int, GetBaseCON, (), return p.GetScriptAccess().GetBaseCON())                                  \
    ROW(int, GetSTR, (), return p.GetAttributeSetters().GetSTR())                                      \
    ROW(int, GetPNE, (), return p.GetAttributeSetters().GetPNE())                                      \
    ROW(int, GetPHY, (), return p.GetAttributeSetters().GetPHY())                                      \
    ROW(int, GetCON, (), return p.GetAttributeSetters().GetCON())                                      \
    ROW(void, SetMaxHP, (int hp, int hpEx), p.SetMaxHP(hp, hpEx))                                      \
    /* Without notify the values are stored and shown to nobody. */                                    \
    ROW(void, SetHP, (int hp, int hpEx, bool notify), p.GetAttributeSetters().SetHP(hp, hpEx, notify)) \
    ROW(void, SetHP, (int hp, int hpEx), p.GetAttributeSetters().SetHP(hp, hpEx, true))                \
    ROW(void, SetMaxMP, (int value), p.SetMaxMP(value))                                                \
    ROW(void, SetDef, (int value), p.SetDef(value))                                                    \
    ROW(void, SetMinAtk, (int value), p.SetMinAtk(value))                                              \
    ROW(void, SetMaxAtk, (int value), p.SetMaxAtk(value))                                              \
    ROW(void, SetMAtkMin, (int value), p.SetMAtkMin(value))                                            \
    ROW(void, SetMAtkMax, (int value), p.SetMAtkMax(value))                                            \
    ROW(void, SetMDef, (int value), p.SetMDef(value))                                                  \
    ROW(void, SetHit, (int value), p.SetHit(value))                                                    \
    ROW(void, SetPoisionAtk, (int value), p.SetPoisionAtk(value))                                      \
    ROW(void, SetFireAtk, (int value), p.SetFireAtk(value))                                            \
    ROW(void, SetIceAtk, (int value), p.SetIceAtk(value))                                              \
    ROW(void, SetThunderAtk, (int value), p.SetThunderAtk(value))                                      \
    ROW(void, SetWindAtk, (int value), p.SetWindAtk(value))                                            \
    ROW(void, SetPoisionDef, (int value), p.SetPoisionDef(value))                                      \
    ROW(void, SetFireDef, (int value), p.SetFireDef(value))                                            \
    ROW(void, SetIceDef, (int value), p.SetIceDef(value))                                              \
    ROW(void, SetThunderDef, (int value), p.SetThunderDef(value))                                      \
    ROW(void, SetWindDef, (int value), p.SetWindDef(value))                                            \
    ROW(void, SetMiss, (int value), p.SetMiss(value))                                                  \
    ROW(void, SetSuperHit, (int value), p.SetSuperHit(value))                                          \
    ROW(void, SetSuperHitRate, (int value), p.SetSuperHitRate(value))                                  \
    ROW(void, SetSpeed, (int value), p.SetSpeed(value))                                                \
    ROW(void, SetMP, (int value), p.GetAttributeSetters().SetMP(value))                                \
    ROW(void, SetXP, (int value), p.GetAttributeSetters().SetXP(value))                                \
    ROW(void, SetFreePoint, (int value), p.GetAttributeSetters().SetFreePoint(value))                  \
    ROW(void, SetFreeSkillPoint, (int value), p.GetAttributeSetters().SetFreeSkillPoint(value))        \
    ROW(void, SetSTR, (int value), p.GetAttributeSetters().SetSTR(value))                              \
    ROW(void, SetPNE, (int value), p.GetAttributeSetters().SetPNE(value))                              \
    ROW(void, SetPHY, (int value), p.GetAttributeSetters().SetPHY(value))                              \
    ROW(void, SetCON, (int value), p.GetAttributeSetters().SetCON(value))                              \
    ROW(void, SetBaseSTR, (int value), p.GetScriptAccess().SetBaseSTR(value))                          \
    ROW(void, SetBasePNE, (int value), p.GetScriptAccess().SetBasePNE(value))                          \
    ROW(void, SetBasePHY, (int value), p.GetScriptAccess().SetBasePHY(value))                          \
    ROW(void, SetBaseCON, (int value), p.GetScriptAccess().SetBaseCON(value))                          \
    ROW(void, SetAbnormalState, (int value), p.SetAbnormalState(value))

// Action, preparation, game-event ticks and battle state.
#define IPY_PLAYER_ACTIONSTATE_ROWS(ROW, AS, OWN)                                                          \
    /* Stores the action (the pa constants) with the pass's tick, also when */                          \
    /* it does not change, and queues "PlayerChangeAction"; leaving the */                              \
    /* preparation ends it, leaving a game event shows the event's end. */                              \
    ROW(void, ChangeAction, (int action), ACTION.ChangeAction(action))                                   \
    ROW(void, SetPlayerActionTick, (int tick), ACTION.SetPlayerActionTick(tick))                         \
    ROW(int, GetPrepareTime, (), return STATE.GetPrepareTime())                                          \
    ROW(void, SetPrepareTime, (int time), STATE.SetPrepareTime(time))                                    \
    ROW(int, GetPrepareID, (), return STATE.GetPrepareID())                                              \
    ROW(void, SetPrepareID, (int id), STATE.SetPrepareID(id))                                            \
    ROW(int, GetPrepareState, (), return STATE.GetPrepareState())                                        \
    /* Enters the preparing action first, then stores the state. */                                     \
    ROW(void, SetPrepareState, (int state), STATE.SetPrepareState(state))                                \
    /* To the viewers and the player; the state goes out cut to a byte. */                              \
    ROW(void, Sync_PrepareBegin, (), STATE.Sync_PrepareBegin())                                          \
    ROW(void, Sync_PrepareEnd, (), STATE.Sync_PrepareEnd())                                              \
    ROW(void, SetShowFaceTick, (int tick), STATE.SetShowFaceTick(tick))                                  \
    ROW(int, GetShowFaceTick, (), return STATE.GetShowFaceTick())                                        \
    ROW(void, SetGameEventTick, (int tick), STATE.SetGameEventTick(tick))                                \
    ROW(int, GetGameEventTick, (), return STATE.GetGameEventTick())                                      \
    ROW(void, SetPlayerGameEvent, (int gameEvent), STATE.SetPlayerGameEvent(gameEvent))                  \
    ROW(int, GetPlayerGameEvent, (), return STATE.GetPlayerGameEvent())                                  \
    ROW(int, GetDanceEventTick, (), return STATE.GetDanceEventTick())                                    \
    ROW(void, SetDanceEventTick, (int tick), STATE.SetDanceEventTick(tick))                              \
    ROW(int, GetFishEventTick, (), return STATE.GetFishEventTick())                                      \
    ROW(void, SetFishEventTick, (int tick), STATE.SetFishEventTick(tick))                                \
    ROW(void, SetComposeItemState, (int state), VALUES.ComposeItemState = state)                         \
    ROW(int, GetComposeItemState, (), return VALUES.ComposeItemState)                                    \
    ROW(void, SetHaveGameBuff, (bool have), STATE.SetHaveGameBuff(have ? 1 : 0))                         \
    ROW(bool, GetHaveGameBuff, (), return STATE.GetHaveGameBuff() != 0)                                  \
    ROW(void, SetEventHaveFixItem, (bool have), VALUES.EventHaveFixItem = have ? 1 : 0)                  \
    ROW(bool, GetEventHaveFixItem, (), return VALUES.EventHaveFixItem != 0)                              \
    /* The scripts' battle flag; IsBattleState also counts the angry NPCs. */                           \
    ROW(void, SetBattleState, (bool battle), ACTIONSTATE.BattleState = battle ? 1 : 0)                   \
    ROW(bool, GetBattleState, (), return ACTIONSTATE.BattleState != 0)                                   \
    ROW(bool, IsBattleState, (), return p.IsBattleState())                                               \
    ROW(int, GetLastTimeBattleState, (), return ACTIONSTATE.LastTimeBattleState)                         \
    ROW(void, SetLastTimeBattleState, (int state), ACTIONSTATE.LastTimeBattleState = state)              \
    ROW(void, SetLastChangeEquipTick, (int tick), STATE.SetLastChangeEquipTick(tick))                    \
    ROW(int, GetLastChangeEquipTick, (), return STATE.GetLastChangeEquipTick())                          \
    ROW(int, GetResetItemTick, (), return STATE.GetResetItemTick())                                      \
    ROW(void, SetResetItemTick, (int tick), STATE.SetResetItemTick(tick))                                \
    ROW(int, GetForbiddenResetItem, (), return VALUES.ForbiddenResetItem)                                \
    ROW(void, SetForbiddenResetItem, (int item), VALUES.ForbiddenResetItem = item)                       \
    /* In the data record. */                                                                           \
    ROW(int, GetDayProcessGameEventCount, (), return p.GetScriptAccess().GetDayProcessGameEventCount())  \
    ROW(void, SetDayProcessGameEventCount, (int count), p.GetScriptAccess().SetDayProcessGameEventCount(count)) \
    /* The NPCs angry with the player, in their list's order; None outside it. */                       \
    ROW(int, GetAngryNPCCount, (), return p.GetAngryNPCCount())                                          \
    ROW(IPY_NPC*, GetAngryNPCByIndex, (int index), return ipy::ViewOf<IPY_NPC>(p.GetAngryNPCByIndex(index)))

// Actions, equipment, movement and appearance.
#define IPY_PLAYER_MOVEMENT_ROWS(ROW, AS, OWN)                                                                         \
    ROW(int, GetMoveType, (), return ACTIONS.GetMoveType())                                                            \
    ROW(void, SetMoveType, (int type), ACTIONS.SetMoveType(type))                                                      \
    ROW(int, GetBaseSpeed, (), return ACTIONS.GetBaseSpeed())                                                          \
    ROW(void, SetBaseSpeed, (int speed), ACTIONS.SetBaseSpeed(speed))                                                  \
    ROW(bool, GetCanMove, (), return ACTIONS.GetCanMove() != 0)                                                        \
    ROW(void, SetCanMove, (bool canMove), ACTIONS.SetCanMove(canMove ? 1 : 0))                                         \
    ROW(bool, GetCanAttack, (), return STATE.GetCanAttack() != 0)                                                      \
    ROW(void, SetCanAttack, (bool canAttack), STATE.SetCanAttack(canAttack ? 1 : 0))                                   \
    ROW(bool, GetAutoFight, (), return ACTION_STATE.AutoFight != 0)                                                    \
    ROW(void, SetAutoFight, (bool autoFight), ACTION_STATE.AutoFight = autoFight ? 1 : 0)                              \
    ROW(bool, GetEquipedAutoItem, (), return ACTION_STATE.EquipedAutoItem != 0)                                        \
    ROW(void, SetEquipedAutoItem, (bool equiped), ACTION_STATE.EquipedAutoItem = equiped ? 1 : 0)                      \
    ROW(int, GetEquipAtkDist, (), return ACTION_STATE.EquipAtkDist)                                                    \
    ROW(void, SetEquipAtkDist, (int distance), ACTION_STATE.EquipAtkDist = distance)                                   \
    ROW(int, GetPlayerVehicle, (), return STATE.GetPlayerVehicle())                                                    \
    ROW(void, SetPlayerVehicle, (int vehicle), STATE.SetPlayerVehicle(vehicle))                                        \
    ROW(int, GetFaceDir, (), return ACTION_STATE.FaceDir)                                                              \
    ROW(void, SetFaceDir, (int direction), ACTION_STATE.FaceDir = static_cast<BYTE>(direction))                        \
    ROW(int, GetAttackMode, (), return STATE.GetAttackMode())                                                          \
    ROW(void, SetAttackMode, (int mode), STATE.SetAttackMode(static_cast<BYTE>(mode)))                                 \
    ROW(int, GetHPRestoreSetting, (), return p.GetScriptAccess().GetHPRestoreSetting())                                \
    ROW(void, SetHPRestoreSetting, (int value), p.GetAttributeSetters().SetHPRestoreSetting(value))                    \
    ROW(int, GetMPRestoreSetting, (), return p.GetScriptAccess().GetMPRestoreSetting())                                \
    ROW(void, SetMPRestoreSetting, (int value), p.GetAttributeSetters().SetMPRestoreSetting(value))                    \
    ROW(int, GetPickupDist, (), return STATE.GetPickupDist())                                                          \
    ROW(void, SetPickupDist, (int distance), STATE.SetPickupDist(distance))                                            \
    ROW(int, GetPlayerNameColor, (), return STATE.GetPlayerNameColor())                                                \
    ROW(void, SetPlayerNameColor, (int colour), STATE.SetPlayerNameColor(colour))                                      \
    ROW(void, Sit, (), ACTIONS.Sit())                                                                                  \
    ROW(void, Stand, (), ACTIONS.Stand())                                                                              \
    /* The killer's ID and type default to 0. */                                                                       \
    ROW(void, SetDead, (int killerID, int killerType),                                                                 \
        p.GetAttributeSetters().SetDead(killerID, static_cast<BYTE>(killerType)))                                      \
    ROW(void, SetDead, (int killerID), p.GetAttributeSetters().SetDead(killerID, 0))                                   \
    ROW(void, SetDead, (), p.GetAttributeSetters().SetDead(0, 0))                                                      \
    ROW(void, Jump, (int destX, int destY, int value), ACTIONS.Jump(destX, destY, value))                              \
    ROW(void, Sync_UseItem, (int value1, int value2), STATE.Sync_UseItem(value1, static_cast<BYTE>(value2)))           \
    ROW(void, ChangeEquip, (int value1, int value2, int value3, int value4, int value5, char* text),                   \
        STATE.ChangeEquip(value1, static_cast<BYTE>(value2), static_cast<BYTE>(value3),                                \
        static_cast<BYTE>(value4), static_cast<BYTE>(value5), ipy::Text(text)))                                        \
    /* value2 defaults to 30. */                                                                                       \
    ROW(void, Sync_UnEquipItem, (int value1, int value2), STATE.Sync_UnEquipItem(value1, static_cast<BYTE>(value2)))   \
    ROW(void, Sync_UnEquipItem, (int value1), STATE.Sync_UnEquipItem(value1, 30))                                      \
    ROW(void, Sync_RideHorse, (), STATE.Sync_RideHorse())                                                              \
    ROW(void, Sync_GetoffHorse, (), STATE.Sync_GetoffHorse())                                                          \
    ROW(void, ChangeHPView,                                                                                            \
        (int value1, int value2, int value3, int value4, DWORD value5, BYTE value6, DWORD value7, DWORD value8),        \
        p.ChangeHPView(value1, value2, value3, value4, value5, value6, value7, value8))                                \
    /* Asserts the other player's view and its player; shows nothing. */                                               \
    ROW(void, PlayerClickOtherPlayerDetail, (IPY_Player* curPlayer, int, char*),                                       \
        (void)p; SetTracePoint("IPY_Player::PlayerClickOtherPlayerDetail"); IPY_ASSERT(curPlayer);                     \
        SetTracePoint("IPY_Player::PlayerClickOtherPlayerDetail"); IPY_ASSERT(curPlayer->GetInstance()))               \
    ROW(void, PlayerClickOtherPlayerDetail, (IPY_Player* curPlayer, int value),                                        \
        (void)p; PlayerClickOtherPlayerDetail(curPlayer, value, nullptr))                                              \
    ROW(void, PlayerClickOtherPlayerDetail, (IPY_Player* curPlayer),                                                   \
        (void)p; PlayerClickOtherPlayerDetail(curPlayer, 0, nullptr))                                                  \
    /* The final save and the logout; the reason is not used. */                                                       \
    ROW(void, DoDisconnect, (int), p.DoDisconnect())

// Notices and views to the client.
#define IPY_PLAYER_NOTICES_ROWS(ROW, AS, OWN)                                                                   \
    /* To the player and every player that sees it. */                                                          \
    ROW(void, View_ShowPlayerFace, (int value), STATE.View_ShowPlayerFace(static_cast<BYTE>(value)))            \
    ROW(void, View_StartGameEvent, (int value), STATE.View_StartGameEvent(static_cast<BYTE>(value)))            \
    ROW(void, View_PlayerUseFastRestore, (int value1, int value2),                                              \
        NOTICES.View_PlayerUseFastRestore(value1, value2))                                                      \
    /* To the player's client. */                                                                               \
    ROW(void, Sync_ExpGetView, (int value), NOTICES.Sync_ExpGetView(value))                                     \
    ROW(void, Sync_DelItemView, (int value1, int value2), NOTICES.Sync_DelItemView(value1, value2))             \
    ROW(void, Sync_GetPlayerInfoFail, (int value), NOTICES.Sync_GetPlayerInfoFail(value))                       \
    ROW(void, Sync_TimeTick, (int value1, int value2, int value3, int value4),                                  \
        NOTICES.Sync_TimeTick(value1, value2, value3, value4))                                                  \
    ROW(void, Sync_AddTimeTick, (int value1, int value2, int value3, int value4),                               \
        NOTICES.Sync_AddTimeTick(value1, value2, value3, value4))                                               \
    /* kind defaults to 0. */                                                                                   \
    ROW(void, Notify_GetExpView, (int value, int kind), NOTICES.Notify_GetExpView(value, kind))                 \
    ROW(void, Notify_GetExpView, (int value), NOTICES.Notify_GetExpView(value, 0))                              \
    ROW(void, Sync_ItemCount, (int count), STATE.Sync_ItemCount(static_cast<WORD>(count)))                      \
    ROW(void, Notify_PackResetOK, (), NOTICES.Notify_PackResetOK())                                             \
    ROW(void, Sync_ShowFbBillboard, (), NOTICES.Sync_ShowFbBillboard())                                         \
    ROW(void, Notify_AttackFail, (int value1, int value2, int value3, int value4, int value5),                  \
        NOTICES.Notify_AttackFail(value1, value2, value3, value4, value5))                                      \
    ROW(void, Sync_GetItemView, (int value1, int value2), NOTICES.Sync_GetItemView(value1, value2))             \
    ROW(void, Notify_PickupItemResult, (int value, int result), NOTICES.Notify_PickupItemResult(value, result)) \
    ROW(void, Notify_ItemPutFail, (int value1, int value2, int value3, int value4),                             \
        NOTICES.Notify_ItemPutFail(value1, value2, value3, value4))                                             \
    ROW(void, Notify_SpecialEventResult, (int result), NOTICES.Notify_SpecialEventResult(result))               \
    ROW(void, Sync_GameEventResult, (int result), NOTICES.Sync_GameEventResult(result))                         \
    ROW(void, NotifyMiddle, (int value, char* text), NOTICES.NotifyMiddle(value, ipy::Text(text)))              \
    ROW(void, Sync_FbSystemMessage, (int value1, int value2, char* text),                                       \
        NOTICES.Sync_FbSystemMessage(value1, value2, ipy::Text(text)))                                          \
    ROW(void, Frm_Open, (char* window), NOTICES.Frm_Open(ipy::Text(window)))                                    \
    ROW(void, OpenBubble, (char* text), NOTICES.OpenBubble(ipy::Text(text)))                                    \
    /* The message key with the list's parameters as they stand at the call; */                                 \
    /* None sends no parameter. */                                                                              \
    ROW(void, NotifyCode, (char* msgKey, IPY_NotifyCodeList* params),                                           \
        NOTICES.NotifyCode(ipy::Text(msgKey), IPY_NotifyCodeList::ParamsOf(params)))

// Client notices and result records.
#define IPY_PLAYER_CLIENTNOTICES_ROWS(ROW, AS, OWN)                                                                  \
    ROW(void, Notify_TruckPosQuery, (int value1, int value2, int value3),                                            \
        NOTICES.Notify_TruckPosQuery(value1, value2, value3))                                                        \
    ROW(void, Sync_FaBaoTiLianResult, (int result), NOTICES.Sync_FaBaoTiLianResult(result))                          \
    ROW(void, Sync_ForgetWarehousePswTime, (int value1, int value2, int value3, int value4, int value5, int value6), \
        NOTICES.Sync_ForgetWarehousePswTime(value1, value2, value3, value4, value5, value6))                         \
    ROW(void, ReincarnationOK, (int result), NOTICES.ReincarnationOK(result))                                        \
    ROW(void, FightAssistantSystemRespond, (int result), NOTICES.FightAssistantSystemRespond(result))                \
    ROW(void, Sync_EnergyRefresh, (int value), NOTICES.Sync_EnergyRefresh(value))                                    \
    /* Each part cut to 16 bits. */                                                                                  \
    ROW(void, Sync_SalaryDetail, (int value1, int value2, int value3, int value4, int value5),                       \
        NOTICES.Sync_SalaryDetail(value1, value2, value3, value4, value5))                                           \
    ROW(void, Sync_CurExpRate, (int rate), NOTICES.Sync_CurExpRate(rate))                                            \
    ROW(void, Sync_FBSpecilSkillState, (int value1, int value2), NOTICES.Sync_FBSpecilSkillState(value1, value2))    \
    ROW(void, Sync_PrestigeRewardState, (DWORD value1, bool value2),                                                 \
        NOTICES.Sync_PrestigeRewardState(value1, value2))                                                            \
    ROW(void, Sync_ExpTaskInfo, (int value), NOTICES.Sync_ExpTaskInfo(value))                                        \
    ROW(void, Sync_PlayerBeRecalledInfo, (DWORD value), NOTICES.Sync_PlayerBeRecalledInfo(value))                    \
    ROW(void, Sync_NPCShout, (DWORD npcID, DWORD value), NOTICES.Sync_NPCShout(npcID, value))                        \
    ROW(void, Sync_PlayerComboCnt, (WORD count), NOTICES.Sync_PlayerComboCnt(count))                                 \
    ROW(void, Sync_OneKeyChangeEquipResult, (int result), NOTICES.Sync_OneKeyChangeEquipResult(result))              \
    ROW(void, Sync_FabaoMergeResult, (int result), NOTICES.Sync_FabaoMergeResult(result))                            \
    ROW(void, Sync_LegendMergeResult, (int result), NOTICES.Sync_LegendMergeResult(result))                          \
    ROW(void, Sync_MakeItemAnswer, (int value1, int value2), NOTICES.Sync_MakeItemAnswer(value1, value2))            \
    ROW(void, Sync_RoleIntimateGoodyBagInfo, (int value1, int value2),                                               \
        NOTICES.Sync_RoleIntimateGoodyBagInfo(value1, value2))                                                       \
    ROW(void, Sync_RetrievePresentResult, (int result), NOTICES.Sync_RetrievePresentResult(result))                  \
    ROW(void, Sync_StartTeacherEventResult, (int result), NOTICES.Sync_StartTeacherEventResult(result))              \
    ROW(void, Sync_StopTeacherEventResult, (int result), NOTICES.Sync_StopTeacherEventResult(result))                \
    ROW(void, Sync_StartFBEventResult, (int value1, int value2), NOTICES.Sync_StartFBEventResult(value1, value2))    \
    ROW(void, Sync_ClearMissionDict, (int value), NOTICES.Sync_ClearMissionDict(value))                              \
    ROW(void, Sync_StopFBEventResult, (int value1, int value2), NOTICES.Sync_StopFBEventResult(value1, value2))      \
    ROW(void, Sync_FBEventStateRefresh, (int value1, int value2), NOTICES.Sync_FBEventStateRefresh(value1, value2))  \
    ROW(void, Sync_StartExpTaskResult, (int result), NOTICES.Sync_StartExpTaskResult(result))                        \
    ROW(void, Sync_StopExpTaskResult, (int result), NOTICES.Sync_StopExpTaskResult(result))                          \
    ROW(void, Sync_ExpTaskStateRefresh, (int value), NOTICES.Sync_ExpTaskStateRefresh(value))                        \
    ROW(void, Sync_StartStarMissionResult, (int value1, int value2),                                                 \
        NOTICES.Sync_StartStarMissionResult(value1, value2))                                                         \
    ROW(void, Sync_StopStarMissionResult, (int value1, int value2),                                                  \
        NOTICES.Sync_StopStarMissionResult(value1, value2))                                                          \
    ROW(void, Sync_StarMissionStateRefresh, (int value1, int value2),                                                \
        NOTICES.Sync_StarMissionStateRefresh(value1, value2))                                                        \
    ROW(void, Sync_EventMsg, (int value1, int value2, int value3, int value4, int value5),                           \
        NOTICES.Sync_EventMsg(value1, value2, value3, value4, value5))                                               \
    ROW(void, Sync_PhoneVIPRemainTime, (int remain), NOTICES.Sync_PhoneVIPRemainTime(remain))                        \
    ROW(void, Sync_RefreshPresentInfo, (int value1, int value2), NOTICES.Sync_RefreshPresentInfo(value1, value2))    \
    ROW(void, Frm_ShowNewGuyCountBackwards, (int value), NOTICES.Frm_ShowNewGuyCountBackwards(value))                \
    ROW(void, Notify_GetNewGuyCountBackwardsAwardResult, (int result),                                               \
        NOTICES.Notify_GetNewGuyCountBackwardsAwardResult(result))                                                   \
    ROW(void, View_InputFamilyContributeFrm, (), NOTICES.View_InputFamilyContributeFrm())                            \
    ROW(void, View_XiHongMing, (), NOTICES.View_XiHongMing())                                                        \
    /* Where the player stands and the destination, to the client. */                                                \
    ROW(void, Sync_Move, (int destX, int destY), NOTICES.Sync_Move(destX, destY))                                    \
    /* The same, then the map object's stop: the move type stays. */                                                 \
    ROW(void, Sync_MoveFail, (int destX, int destY), p.Sync_MoveFail(destX, destY))                                  \
    /* To the player's viewers and itself. */                                                                        \
    ROW(void, View_DownHorse, (), NOTICES.View_DownHorse())                                                          \
    ROW(void, Notify_ProductionState, (int state), NOTICES.Notify_ProductionState(state))                            \
    ROW(void, Notify_FamilyInfoRefresh, (), NOTICES.Notify_FamilyInfoRefresh())                                      \
    ROW(void, Notify_FamilyWarTime, (int value1, char* text, int value2),                                            \
        NOTICES.Notify_FamilyWarTime(value1, ipy::Text(text), value2))                                               \
    ROW(void, Frm_FBHelp, (char* text), NOTICES.Frm_FBHelp(ipy::Text(text)))                                         \
    ROW(void, Frm_FBEnd, (char* text), NOTICES.Frm_FBEnd(ipy::Text(text)))                                           \
    ROW(void, Sync_StoreItemRecord, (char* text1, int value1, int value2, int value3, int value4, char* text2),      \
        NOTICES.Sync_StoreItemRecord(ipy::Text(text1), value1, value2, value3, value4, ipy::Text(text2)))            \
    /* Nothing unless a player of that ID is online on this map. */                                                  \
    ROW(void, Sync_ChatArea, (int talkerID, char* text, DWORD value, char* extra),                                   \
        NOTICES.Sync_ChatArea(static_cast<DWORD>(talkerID), ipy::Text(text), value, ipy::Text(extra)))               \
    ROW(void, Sync_ChatBattlefield, (int value1, char* name, char* text, DWORD value2, char* extra),                 \
        NOTICES.Sync_ChatBattlefield(value1, ipy::Text(name), ipy::Text(text), value2, ipy::Text(extra)))            \
    /* The first length bytes of the data as they are, zero bytes included; a */                                     \
    /* length past the data is cut to it. */                                                                         \
    ROW(void, SendFakePack, (ScriptBytes data, int length),                                                          \
        NOTICES.SendFakePack(std::string(data.Data ? data.Data : "", data.Take(length))))                             \
    /* The same bytes to the viewers that see the player at its sight level; */                                     \
    /* with includeSelf (the default) to the player too, once, at the end. */                                        \
    /* A maxCount other than 0 (the default) ends the walk once maxCount + 1 */                                      \
    /* viewers have them. */                                                                                         \
    ROW(void, NotifyAll, (ScriptBytes data, int length, bool includeSelf, int maxCount),                             \
        p.NotifyAll(data.Data ? data.Data : "", data.Take(length), includeSelf, maxCount))                           \
    ROW(void, NotifyAll, (ScriptBytes data, int length, bool includeSelf),                                           \
        p.NotifyAll(data.Data ? data.Data : "", data.Take(length), includeSelf, 0))                                  \
    ROW(void, NotifyAll, (ScriptBytes data, int length),                                                             \
        p.NotifyAll(data.Data ? data.Data : "", data.Take(length), true, 0))                                         \
    ROW(void, Sync_PackItem, (int packType), NOTICES.Sync_PackItem(packType))

// Mission, skill-use target, settings and ticks.
#define IPY_PLAYER_QUESTSTATE_ROWS(ROW, AS, OWN)                                                            \
    /* The mission of the last wait for an event. */                                                        \
    ROW(int, GetCurrentMissionID, (), return p.GetActionControl().GetCurrentMissionID())                    \
    /* The node of the event the player waits for and its mission, set */                                   \
    /* together; the player keeps a copy of the script's node. */                                          \
    ROW(void, WaitEvent, (int missionID, IPY_XMLNode node), p.GetActionControl().WaitEvent(missionID, node)) \
    /* The getters give the script its own node, which shares the player's */                              \
    /* DOM node; an empty node when none was set. */                                                       \
    ROW(IPY_XMLNode, GetWaitEvent, (), return p.GetWaitEvent())                                             \
    /* Without lockMove the player only stops; with it, it may not move */                                 \
    /* and its action is the event. */                                                                      \
    ROW(void, BeginEvent, (bool lockMove), p.GetActionControl().BeginEvent(lockMove))                       \
    ROW(void, BeginEvent, (), p.GetActionControl().BeginEvent(false))                                       \
    /* The value is cut to 8 bits. */                                                                       \
    ROW(void, BeginSpecialEvent, (int value), p.GetActionControl().BeginSpecialEvent(static_cast<BYTE>(value))) \
    ROW(void, ExitEvent, (), p.GetActionControl().ExitEvent())                                              \
    ROW(void, SetCurrentQuestNode, (IPY_XMLNode node), p.GetActionControl().SetCurrentQuestNode(node))      \
    ROW(IPY_XMLNode, GetCurrentQuestNode, (), return p.GetCurrentQuestNode())                               \
    ROW(void, SetCurrentXMLNode, (IPY_XMLNode node), p.GetActionControl().SetCurrentXMLNode(node))          \
    ROW(IPY_XMLNode, GetCurrentXMLNode, (), return p.GetCurrentXMLNode())                                   \
    /* The skill data record the script passes (IPY_Skill.GetSkillData): the */                             \
    /* player keeps its skill ID and hands back the loaded data's record of */                              \
    /* it, never one a reload of the data has freed; None stores none. */                                   \
    ROW(void, SetUseSkill, (IPY_ZorvSkill * skill), ACTION.UseSkill = skill ? skill->SkillID : 0)           \
    ROW(IPY_ZorvSkill*, GetUseSkill, (), return SkillInUse(ACTION.UseSkill))                                \
    ROW(int, GetUseSkillTagType, (), return ACTION.UseSkillTagType)                                         \
    ROW(void, SetUseSkillTagType, (int type), ACTION.UseSkillTagType = type)                                \
    ROW(int, GetUseSkillTagID, (), return ACTION.UseSkillTagID)                                             \
    ROW(void, SetUseSkillTagID, (int id), ACTION.UseSkillTagID = id)                                        \
    ROW(int, GetUseSkillPosX, (), return ACTION.UseSkillPosX)                                               \
    ROW(void, SetUseSkillPosX, (int x), ACTION.UseSkillPosX = x)                                            \
    ROW(int, GetUseSkillPosY, (), return ACTION.UseSkillPosY)                                               \
    ROW(void, SetUseSkillPosY, (int y), ACTION.UseSkillPosY = y)                                            \
    /* Zeroes the skill and its whole target. */                                                            \
    ROW(void, ClearUseSkillRec, (),                                                                         \
        ACTION.UseSkill = 0; ACTION.UseSkillTagType = 0; ACTION.UseSkillTagID = 0; ACTION.UseSkillPosX = 0; \
        ACTION.UseSkillPosY = 0)                                                                            \
    /* The type keeps 8 bits, the skill ID 16. */                                                           \
    ROW(void, SetAutoAtk, (int type, int skillID),                                                          \
        ACTION.AutoAtkType = static_cast<BYTE>(type);                                                       \
        ACTION.AutoSkillID = static_cast<WORD>(skillID))                                                    \
    ROW(int, GetAutoAtkType, (), return ACTION.AutoAtkType)                                                 \
    ROW(int, GetAutoSkillID, (), return ACTION.AutoSkillID)                                                 \
    ROW(void, ClearAutoAtk, (), ACTION.AutoAtkType = 0; ACTION.AutoSkillID = 0)                             \
    /* Saved with the player: at most 99 bytes are kept. */                                                 \
    ROW(char*, GetSetting, (), return ipy::ReturnText(p.GetAttributeSetters().GetSetting()))                \
    ROW(void, SetSetting, (char* text), p.GetAttributeSetters().SetSetting(ipy::Text(text)))                \
    ROW(int, GetRestoreTime, (), return VALUES.RestoreTime)                                                 \
    ROW(void, SetRestoreTime, (int time), VALUES.RestoreTime = time)                                        \
    ROW(int, GetLastBattleTick, (), return ACTION.LastBattleTick)                                           \
    ROW(void, SetLastBattleTick, (int tick), ACTION.LastBattleTick = tick)                                  \
    /* Read back by GetPlayerAttackTick. */                                                                 \
    ROW(void, SetAttackTick, (int tick), ACTION.AttackTick = tick)                                          \
    ROW(int, GetProcessEquipDurgTick, (), return VALUES.ProcessEquipDurgTick)                               \
    ROW(void, SetProcessEquipDurgTick, (int tick), VALUES.ProcessEquipDurgTick = tick)                      \
    ROW(int, GetPersistBuffTick, (), return STATE.GetPersistBuffTick())                                     \
    ROW(void, SetPersistBuffTick, (int tick), STATE.SetPersistBuffTick(tick))                               \
    ROW(int, GetTeamHPMPSyncTick, (), return STATE.GetTeamHPMPSyncTick())                                   \
    ROW(void, SetTeamHPMPSyncTick, (int tick), STATE.SetTeamHPMPSyncTick(tick))                             \
    ROW(int, GetPosInfoTick, (), return STATE.GetPosInfoTick())                                             \
    ROW(void, SetPosInfoTick, (int tick), STATE.SetPosInfoTick(tick))

// Login state, times and server notices.
#define IPY_PLAYER_LOGINSTATE_ROWS(ROW, AS, OWN)                                                              \
    ROW(int, GetOfflineMinutes, (), return STATE.GetOfflineMinutes())                                         \
    ROW(void, SetOfflineMinutes, (int minutes), STATE.SetOfflineMinutes(minutes))                             \
    ROW(int, GetOnlineTime, (), return ACCESS.GetOnlineTime())                                                \
    ROW(void, SetOnlineTime, (int time), ACCESS.SetOnlineTime(time))                                          \
    ROW(char*, GetLogoffTime, (), return ipy::ReturnText(STATE.GetLogoffTime()))                              \
    ROW(void, SetLogoffTime, (char* text), STATE.SetLogoffTime(ipy::Text(text)))                              \
    ROW(char*, GetLoginTime, (), return ipy::ReturnText(ACCESS.GetLoginTime()))                               \
    ROW(void, SetLoginTime, (char* text), ACCESS.SetLoginTime(ipy::Text(text)))                               \
    ROW(int, GetBasePlayerType, (), return ACCESS.GetBasePlayerType())                                        \
    /* Obsolete: logged, nothing stored. */                                                                   \
    ROW(void, SetBasePlayerType, (int type), ACCESS.SetBasePlayerType(static_cast<BYTE>(type)))               \
    ROW(void, Syn_OfflineTimeRefresh, (int value), STATE.Syn_OfflineTimeRefresh(value))                       \
    ROW(void, Syn_OfflineTimeQueryResult, (), STATE.Syn_OfflineTimeQueryResult())                             \
    ROW(void, Sync_ClientPlayerLogin, (), p.Sync_ClientPlayerLogin())                                         \
    ROW(void, EndLoadMap, (), p.EndLoadMap())                                                                 \
    ROW(void, SetMapLoadOK, (bool ok), p.SetMapLoadOK(ok))                                                    \
    ROW(bool, GetMapLoadOK, (), return p.GetMapLoadOK())                                                      \
    ROW(void, SetInitOK, (bool ok), p.SetInitOK(ok ? 1 : 0))                                                  \
    ROW(bool, GetInitOK, (), return p.GetInitOK())                                                            \
    ROW(void, BalanceServer_PlayerLoginInitOK, (), p.BalanceServer_PlayerLoginInitOK())                       \
    ROW(void, BalanceServer_PlayerChangeMapInitOK, (), p.BalanceServer_PlayerChangeMapInitOK())               \
    ROW(void, SetIsNeedProcess, (int value), p.GetActionControl().SetIsNeedProcess(value))                    \
    ROW(bool, GetIsNeedProcess, (), return p.GetActionControl().GetIsNeedProcess())                           \
    ROW(void, BeginRefreshState, (), p.BeginRefreshState())                                                   \
    ROW(void, EndRefreshState, (), p.EndRefreshState())                                                       \
    ROW(void, GameServer_LineState, (), STATE.GameServer_LineState())                                         \
    /* Sends the first length bytes of data; a length past the text is cut to it. */                          \
    ROW(void, GameServer_QueryPlayerByID, (int queryType, int playerID, char* name, char* data, WORD length), \
        STATE.GameServer_QueryPlayerByID(static_cast<BYTE>(queryType), static_cast<DWORD>(playerID),          \
        ipy::Text(name), ipy::Text(data), length))                                                            \
    ROW(void, GameServer_GMCmd, (char* command), STATE.GameServer_GMCmd(ipy::Text(command)))

// Saving, backup and server notices.
#define IPY_PLAYER_SAVING_ROWS(ROW, AS, OWN)                                                           \
    ROW(int, GetLoginTick, (), return VALUES.LoginTick)                                                \
    ROW(void, SetLoginTick, (int tick), VALUES.LoginTick = tick)                                       \
    ROW(int, GetLastOnlineReplyTick, (), return VALUES.LastOnlineReplyTick)                            \
    ROW(void, SetLastOnlineReplyTick, (int tick), VALUES.LastOnlineReplyTick = tick)                   \
    ROW(int, GetOnlineReplyCount, (), return VALUES.OnlineReplyCount)                                  \
    ROW(void, SetOnlineReplyCount, (int count), VALUES.OnlineReplyCount = count)                       \
    ROW(int, GetTotalOnlineReplyTick, (), return VALUES.TotalOnlineReplyTick)                          \
    ROW(void, SetTotalOnlineReplyTick, (int tick), VALUES.TotalOnlineReplyTick = tick)                 \
    ROW(int, GetWeekOnlineTime, (), return ACCESS.GetWeekOnlineTime())                                 \
    ROW(void, SetWeekOnlineTime, (int time), ACCESS.SetWeekOnlineTime(time))                           \
    ROW(int, GetLastWeekOnlineTime, (), return static_cast<int>(p.GetPlayerData().LastWeekOnlineTime)) \
    ROW(void, SetLastWeekOnlineTime, (int time), ACCESS.SetLastWeekOnlineTime(time))                   \
    /* The save packet with reason 0, to the database side. */                                         \
    ROW(void, PushSaveData, (), p.PushSaveData(0))                                                     \
    /* Writes the player's save body to the file (errors are logged). */                               \
    ROW(void, RealTimeBackupSinglePlayerLogic, (char* fileName),                                       \
        if (DataSaveControler* saver = DataSaveControler::OfMap(curGameWorldManager()))                \
        saver->RealTimeBackupSinglePlayerLogic(ipy::Text(fileName), static_cast<DWORD>(p.GetID())))    \
    ROW(void, SendToBServerServerInitOK, (), STATE.SendToBServerServerInitOK())                        \
    ROW(void, Sync_GameServer_MapID, (), p.GetAttributeSetters().Sync_GameServer_MapID())              \
    ROW(void, GameServer_SetLoadMapState, (int state),                                                 \
        p.GetMapArrival().GameServer_SetLoadMapState(static_cast<BYTE>(state)))                        \
    /* last defaults to 0; nothing is sent while the event shell is up. */                             \
    ROW(void, DataServer_Rec, (int logType, int value1, int value2, char* text, int last),             \
        STATE.DataServer_Rec(logType, value1, value2, ipy::Text(text), last))                          \
    ROW(void, DataServer_Rec, (int logType, int value1, int value2, char* text),                       \
        STATE.DataServer_Rec(logType, value1, value2, ipy::Text(text), 0))                             \
    ROW(void, Interface_SaveCard, (int kind, char* text1, char* text2),                                \
        STATE.Interface_SaveCard(static_cast<BYTE>(kind), ipy::Text(text1), ipy::Text(text2)))         \
    ROW(void, Interface_GoldRec, (int first, int second, char* text, int third, int fourth),           \
        STATE.Interface_GoldRec(first, second, ipy::Text(text), third, fourth))                        \
    /* The mean reply time; 0 without a reply. */                                                      \
    ROW(int, GetPing, (), return ACCESS.GetPing())                                                     \
    ROW(bool, GetIsLoginOff, (), return p.GetIsLoginOff() != 0)                                        \
    ROW(bool, GetIsFirstLoginInMap, (), return p.GetIsFirstLoginInMap())                               \
    ROW(int, IsAdult, (), return ACCESS.IsAdult())                                                     \
    ROW(char*, GetIP, (), return ipy::ReturnText(ACCESS.GetIP()))                                      \
    ROW(bool, IsPlayerInPermitIP, (), return p.IsPlayerInPermitIP())

// Recharge orders, new-player cards and VIP levels: the requests go to the
// database side; the answers the server keeps are read back here.
#define IPY_PLAYER_RECHARGE_ROWS(ROW, AS, OWN)                                                                  \
    ROW(char*, GetOrderID, (), return ipy::ReturnText(REPLIES.RechargeOrderID))                                 \
    ROW(char*, GetOrderInfo, (), return ipy::ReturnText(REPLIES.RechargeOrderInfo))                             \
    ROW(char*, GetExtras, (), return ipy::ReturnText(REPLIES.RechargeExtras))                                   \
    ROW(int, GetOrderAmount, (), return REPLIES.RechargeOrderAmount)                                            \
    ROW(int, GetQueryNewGuyCardState, (), return REPLIES.QueryNewGuyCardState)                                  \
    ROW(char*, GetNewGuyCardID, (), return ipy::ReturnText(REPLIES.NewGuyCardID))                               \
    ROW(bool, GetNewGuyCardIsUsed, (), return REPLIES.NewGuyCardIsUsed != 0)                                    \
    ROW(char*, GetNewGuyCardUserData, (), return ipy::ReturnText(REPLIES.NewGuyCardUserData))                   \
    ROW(int, GetNewGuyCardCardType, (), return REPLIES.NewGuyCardType)                                          \
    ROW(char*, GetNewGuyCardValidTime, (), return ipy::ReturnText(REPLIES.NewGuyCardValidTime))                 \
    ROW(char*, GetLastOrderId, (), return ipy::ReturnText(RECHARGE::GetLastOrderId(p)))                         \
    /* None changes nothing and is logged. */                                                                   \
    ROW(void, SetLastOrderId, (char* orderId), RECHARGE::SetLastOrderId(p, orderId))                            \
    ROW(void, SendDBQueryRecharge, (), RECHARGE::SendDBQueryRecharge(p))                                        \
    ROW(void, SendDBFinishRecharge, (char* text), RECHARGE::SendDBFinishRecharge(p, ipy::Text(text)))           \
    ROW(void, SendCashResultAnswer, (char* orderId, DWORD value),                                               \
        RECHARGE::SendCashResultAnswer(p, ipy::Text(orderId), value))                                           \
    ROW(void, SendQueryNewGuyCardState, (char* cardId), RECHARGE::SendQueryNewGuyCardState(p, ipy::Text(cardId))) \
    ROW(void, SendUpdateNewGuyCardState, (char* cardId, bool used, char* userData, BYTE cardType, char* validTime), \
        RECHARGE::SendUpdateNewGuyCardState(p, ipy::Text(cardId), used, ipy::Text(userData), cardType,          \
                                            ipy::Text(validTime)))                                              \
    ROW(int, GetVIPLv, (), return VIP::GetVIPLv(p))                                                             \
    ROW(void, SetVIPLv, (int level), VIP::SetVIPLv(p, level))                                                   \
    ROW(int, GetVIPLvForPhone, (), return VIP::GetVIPLvForPhone(p))                                             \
    ROW(void, SetVIPLvForPhone, (int level), VIP::SetVIPLvForPhone(p, level))                                   \
    ROW(void, SetPhoneVIPStartTime, (), VIP::SetPhoneVIPStartTime(p))                                           \
    ROW(void, SetPhoneVIPLastTime, (int minutes), VIP::SetPhoneVIPLastTime(p, minutes))                         \
    ROW(char*, GetPhoneVIPStartTime, (), return ipy::ReturnText(VIP::GetPhoneVIPStartTime(p)))                  \
    ROW(char*, GetPhoneVIPEndTime, (), return ipy::ReturnText(VIP::GetPhoneVIPEndTime(p)))

// The save body, the scripts' data carried over a change of map, mirrors,
// renaming and the merge server.
#define IPY_PLAYER_TRANSFER_ROWS(ROW, AS, OWN)                                                                  \
    /* The save body as Base64 text. */                                                                         \
    ROW(char*, GetPackData, (), return ipy::ReturnText(MERGE::GetPackDataText(p)))                              \
    /* False for a length below 0 or above the buffer; at most the bytes given are kept. */                     \
    OWN(bool, SetMapTransferUserData, (ScriptBytes data, int length))                                           \
    ROW(ScriptBytes, GetMapTransferUserData, (),                                                                \
        const std::string& data = p.GetLifeState().MapTransferUserData;                                         \
        return ScriptBytes{data.data(), data.size()})                                                           \
    ROW(int, GetRealPlayerID, (), return p.GetMirrorSourceID())                                                 \
    /* Only a mirror goes: it is cleared and its slot returned to the pool. */                                  \
    ROW(void, DeleteMirror, (), p.DeleteMirror())                                                               \
    ROW(char*, GetMergePlayerData, (), return ipy::ReturnText(MERGE::GetMergePlayerData(p)))                    \
    ROW(void, SendMergePlayerData, (char* base64Text), MERGE::SendMergePlayerData(p, ipy::Text(base64Text)))   \
    /* Values left out are 0. */                                                                                \
    ROW(void, SendMergeRegisterPlayer, (int value1, int value2, int value3, int value4, int value5),            \
        MERGE::SendMergeRegisterPlayer(p, value1, value2, value3, value4, value5))                              \
    ROW(void, SendMergeRegisterPlayer, (int value1, int value2, int value3, int value4),                        \
        MERGE::SendMergeRegisterPlayer(p, value1, value2, value3, value4, 0))                                   \
    ROW(void, SendMergeRegisterPlayer, (int value1, int value2, int value3),                                    \
        MERGE::SendMergeRegisterPlayer(p, value1, value2, value3, 0, 0))                                        \
    ROW(void, SendMergeRegisterPlayer, (int value1, int value2),                                                \
        MERGE::SendMergeRegisterPlayer(p, value1, value2, 0, 0, 0))                                             \
    ROW(void, SendMergeRegisterPlayer, (int value1), MERGE::SendMergeRegisterPlayer(p, value1, 0, 0, 0, 0))     \
    ROW(void, SendMergeRegisterPlayer, (), MERGE::SendMergeRegisterPlayer(p, 0, 0, 0, 0, 0))                    \
    ROW(void, SendMergeRegisterPlayerAfterChange,                                                               \
        (char* name, int mapId, int dataMapId, int copyMapId, int posX, int posY),                              \
        MERGE::SendMergeRegisterPlayerAfterChange(p, ipy::Text(name), mapId, dataMapId, copyMapId, posX, posY)) \
    ROW(void, SendMergeQueryNewAccount, (), MERGE::SendMergeQueryNewAccount(p))                                 \
    /* The name field only: no refresh, and the name index keeps the old name. */                               \
    ROW(void, SetPlayerName, (char* name), p.GetAttributeSetters().SetPlayerName(ipy::Text(name)))              \
    ROW(void, UpdatePlayerNameResult, (bool ok), p.GetAttributeSetters().UpdatePlayerNameResult(ok))

// State flags, ticks and GameServer requests.
#define IPY_PLAYER_STATEFLAGS_ROWS(ROW, AS, OWN)                                                                \
    ROW(int, GetGameServerInitOK, (), return p.GetConnection().GetGameServerInitOK())                           \
    ROW(void, SetGameServerInitOK, (int ok), p.GetConnection().SetGameServerInitOK(ok))                         \
    ROW(bool, GetRouteServerInitOK, (), return p.GetConnection().GetRouteServerInitOK() != 0)                   \
    ROW(void, SetRouteServerInitOK, (bool ok), p.GetConnection().SetRouteServerInitOK(ok ? 1 : 0))              \
    ROW(int, GetClientMoveTick, (), return ACTION_STATE.ClientMoveTick)                                         \
    ROW(void, SetClientMoveTick, (int tick), ACTION_STATE.ClientMoveTick = tick)                                \
    ROW(int, GetPrepareIndex, (), return VALUES.PrepareIndex)                                                   \
    ROW(void, SetPrepareIndex, (int index), VALUES.PrepareIndex = index)                                        \
    ROW(int, GetAttackTargetPosX, (), return ACTION_STATE.AttackTargetPosX)                                     \
    ROW(int, GetAttackTargetPosY, (), return ACTION_STATE.AttackTargetPosY)                                     \
    ROW(void, SetAttackTargetPos, (int x, int y),                                                               \
        ACTION_STATE.AttackTargetPosX = x;                                                                      \
        ACTION_STATE.AttackTargetPosY = y)                                                                      \
    ROW(bool, GetFightAssistantSystemStart, (), return VALUES.FightAssistantSystemStart != 0)                   \
    ROW(void, SetFightAssistantSystemStart, (bool started), VALUES.FightAssistantSystemStart = started ? 1 : 0) \
    /* The tick of the last change-of-map request. */                                                           \
    ROW(int, GetResetWorldPosAskTick, (), return p.GetChangeMap().GetResetWorldPosAskTick())                    \
    /* The result of the last can-change-map answer. */                                                         \
    ROW(int, GetChangeMapErrorCode, (), return p.GetChangeMap().GetChangeMapErrorCode())                        \
    /* The time stamp of the current logic pass, to the player's client. */                                     \
    ROW(void, Sync_ClientTick, (), p.GetStateAccess().Sync_ClientTick())                                        \
    /* Nothing without a truck. */                                                                              \
    ROW(void, GameServer_DelTruck, (), p.GetStateAccess().GameServer_DelTruck())                                \
    ROW(void, GameServer_MissionPub, (int value1, int value2, int value3),                                      \
        p.GetStateAccess().GameServer_MissionPub(value1, value2, value3))

// Change of map, reborn points and truck notices.
#define IPY_PLAYER_CHANGEMAP_ROWS(ROW, AS, OWN)                                                                   \
    /* The reborn point and the from point are fields of the data record: */                                      \
    /* 16-bit ones keep the low 16 bits. None of these setters is shown. */                                       \
    ROW(int, GetRebornMapID, (), return STATE.GetRebornMapID())                                                   \
    ROW(int, GetRebornPosX, (), return STATE.GetRebornPosX())                                                     \
    ROW(int, GetRebornPosY, (), return STATE.GetRebornPosY())                                                     \
    ROW(void, SetRebornMapID, (int mapID), STATE.SetRebornMapID(static_cast<WORD>(mapID)))                        \
    ROW(void, SetRebornPosX, (int x), STATE.SetRebornPosX(static_cast<WORD>(x)))                                  \
    ROW(void, SetRebornPosY, (int y), STATE.SetRebornPosY(static_cast<WORD>(y)))                                  \
    ROW(int, GetFBRebornMapID, (), return VALUES.FBRebornMapID)                                                   \
    ROW(int, GetFBRebornPosX, (), return VALUES.FBRebornPosX)                                                     \
    ROW(int, GetFBRebornPosY, (), return VALUES.FBRebornPosY)                                                     \
    ROW(void, SetFBRebornMapID, (int mapID), VALUES.FBRebornMapID = mapID)                                        \
    ROW(void, SetFBRebornPosX, (int x), VALUES.FBRebornPosX = x)                                                  \
    ROW(void, SetFBRebornPosY, (int y), VALUES.FBRebornPosY = y)                                                  \
    /* A from value still 0 takes the player's current one first and keeps it. */                                 \
    ROW(int, GetFromMapID, (), return ARRIVAL.GetFromMapID())                                                     \
    ROW(int, GetFromCopyMapID, (), return ARRIVAL.GetFromCopyMapID())                                             \
    ROW(int, GetFromPosX, (), return ARRIVAL.GetFromPosX())                                                       \
    ROW(int, GetFromPosY, (), return ARRIVAL.GetFromPosY())                                                       \
    ROW(void, SetFromMapID, (int mapID), ARRIVAL.SetFromMapID(mapID))                                             \
    ROW(void, SetFromCopyMapID, (int copyMapID), ARRIVAL.SetFromCopyMapID(copyMapID))                             \
    ROW(void, SetFromPosX, (int x), ARRIVAL.SetFromPosX(x))                                                       \
    ROW(void, SetFromPosY, (int y), ARRIVAL.SetFromPosY(y))                                                       \
    ROW(int, GetFromLineID, (), return p.GetFromLineID())                                                         \
    ROW(void, SetFromLineID, (int lineID), p.GetLifeState().FromLineID = lineID)                                  \
    ROW(int, GetCopyMapID, (), return p.GetCopyMapID())                                                           \
    ROW(void, SetCopyMapID, (int copyMapID), p.SetCopyMapID(copyMapID))                                           \
    /* This map server's line; the line the client shows for the player's copy. */                                \
    /* The line is the server's, not the player's. */                                                             \
    ROW(int, GetLineID, (),                                                                                       \
        (void)p; IGameLogic* logic = curGameWorldManager()->GetGameLogic();                                       \
        return logic ? logic->GetLineID() : 0)                                                                    \
    ROW(int, GetClientLineID, (), return p.GetClientLineID())                                                     \
    ROW(int, GetChangeMapTakeTruck, (), return LEAVING.GetChangeMapTakeTruck())                                   \
    ROW(void, SetChangeMapTakeTruck, (int take), LEAVING.SetChangeMapTakeTruck(static_cast<BYTE>(take)))          \
    ROW(int, GetLastMapPlayerVehicle, (), return ARRIVAL.GetLastMapPlayerVehicle())                               \
    ROW(int, GetLastMapPlayerRidehorseState, (), return ARRIVAL.GetLastMapPlayerRidehorseState())                 \
    ROW(int, GetAreaType, (), return VALUES.AreaType)                                                             \
    ROW(void, SetAreaType, (int type), VALUES.AreaType = type)                                                    \
    ROW(int, GetPlayerRidehorseState, (), return p.GetActionState().PlayerRidehorseState)                         \
    ROW(void, SetPlayerRidehorseState, (int state), p.GetActionState().PlayerRidehorseState = state)              \
    /* The client's new map and place; a map the map list lacks is logged. */                                     \
    ROW(void, Sync_SetWorldPos, (int mapID, int x, int y), LEAVING.Sync_SetWorldPos(mapID, x, y))                 \
    /* The NPCs made again on the next map: the count keeps 16 bits; a bad */                                     \
    /* index reads 0. */                                                                                          \
    ROW(void, AddChangeMapTakeCreateNPC, (int npcID, int count),                                                  \
        LEAVING.AddChangeMapTakeCreateNPC(static_cast<DWORD>(npcID), static_cast<WORD>(count)))                   \
    ROW(void, ClearChangeMapTakeCreateNPC, (), LEAVING.ClearChangeMapTakeCreateNPC())                             \
    ROW(int, GetChangeMapTakeNPCCount, (), return LEAVING.GetChangeMapTakeNPCCount())                             \
    ROW(int, GetChangeMapTakeNPCIDByIndex, (int index),                                                           \
        return static_cast<int>(LEAVING.GetChangeMapTakeNPCIDByIndex(index)))                                     \
    ROW(int, GetChangeMapTakeNPCCountByIndex, (int index), return LEAVING.GetChangeMapTakeNPCCountByIndex(index)) \
    /* After an arrival: the truck, summons and pets the player came with. */                                     \
    ROW(void, InitChangeMapPlayerSummonInfo, (), ARRIVAL.InitChangeMapPlayerSummonInfo())                         \
    /* The truck notices; the first and the last send nothing without a truck. */                                 \
    ROW(void, Sync_GetOnTruck, (int state), STATE.Sync_GetOnTruck(static_cast<BYTE>(state)))                      \
    ROW(void, Sync_TruckMsg, (int msg), STATE.Sync_TruckMsg(static_cast<BYTE>(msg)))                              \
    ROW(void, Sync_TruckPosInfo, (), ARRIVAL.Sync_TruckPosInfo())                                                 \
    ROW(void, ClearSummon, (), p.ClearSummon())                                                                   \
    /* The property of the player's copy; nothing when no copy has its index. */                                  \
    ROW(void, SetCurrentFBProperty, (int value), p.GetScriptAccess().SetCurrentFBProperty(value))                 \
    ROW(void, GameServer_TeamEnterFB, (int value), LEAVING.GameServer_TeamEnterFB(static_cast<BYTE>(value)))

// Mail: the player's mail list, the mail it writes, the requests to the
// database server and the GameServer, the mail shown to its client, and the
// world speaker. Mail IDs and texts go cut to their fields.
#define IPY_PLAYER_MAILBOX_ROWS(ROW, AS, OWN)                                                                  \
    ROW(IPY_PlayerMailList*, GetPlayerMail, (), return ipy::ViewOf<IPY_PlayerMailList>(&p.GetPlayerMail()))    \
    ROW(IPY_PlayerMail*, GetPlayerEditMail, (), return ipy::ViewOf<IPY_PlayerMail>(&p.GetPlayerEditMail()))    \
    /* The mail whose detail came last; None while there is none. */                                           \
    ROW(IPY_PlayerMail*, GetCurrentMailFromDataServer, (),                                                     \
        return ipy::ViewOf<IPY_PlayerMail>(p.GetPlayerMail().GetCurrentMailFromDataServer()))                  \
    /* 0 nothing, 1 the mail list, 2 a mail's detail. */                                                       \
    ROW(int, GetWaitingForDBMailType, (), return REPLIES.WaitingForDBMailType)                                 \
    ROW(void, SetWaitingForDBMailType, (int type), REPLIES.WaitingForDBMailType = type)                        \
    ROW(bool, GetHaveSetEventLock, (), return VALUES.HaveSetEventLock != 0)                                    \
    ROW(void, SetHaveSetEventLock, (bool locked), VALUES.HaveSetEventLock = locked ? 1 : 0)                    \
    ROW(void, DataServer_GetMailListReq, (), MAIL.DataServer_GetMailListReq())                                 \
    ROW(void, DataServer_GetMailDetailReq, (char* mailID), MAIL.DataServer_GetMailDetailReq(ipy::Text(mailID))) \
    ROW(void, DataServer_GetPlayerMailState, (), MAIL.DataServer_GetPlayerMailState())                         \
    ROW(void, DataServer_SetMailType, (char* mailID, int type),                                                \
        MAIL.DataServer_SetMailType(ipy::Text(mailID), static_cast<BYTE>(type)))                               \
    ROW(void, DataServer_SetMailLetterType, (char* mailID, int type),                                          \
        MAIL.DataServer_SetMailLetterType(ipy::Text(mailID), static_cast<BYTE>(type)))                         \
    ROW(void, DataServer_ClearMailMoney, (char* mailID), MAIL.DataServer_ClearMailMoney(ipy::Text(mailID)))     \
    ROW(void, DataServer_ClearMailItem, (char* mailID), MAIL.DataServer_ClearMailItem(ipy::Text(mailID)))       \
    ROW(void, DataServer_ReturnLetter, (char* mailID), MAIL.DataServer_ReturnLetter(ipy::Text(mailID)))         \
    /* The database server's mail only; the local list stays. */                                               \
    ROW(void, DataServer_DeleteMail, (char* mailID), MAIL.DataServer_DeleteMail(ipy::Text(mailID)))             \
    ROW(void, Sync_AllMail, (), MAIL.Sync_AllMail())                                                           \
    ROW(void, Sync_GMMail, (), MAIL.Sync_GMMail())                                                             \
    ROW(void, Sync_CurrentMail, (char* mailID), MAIL.Sync_CurrentMail(ipy::Text(mailID)))                      \
    ROW(void, Sync_RecvMailItem, (char* mailID), MAIL.Sync_RecvMailItem(ipy::Text(mailID)))                    \
    ROW(void, Sync_RecvMailMoney, (char* mailID), MAIL.Sync_RecvMailMoney(ipy::Text(mailID)))                  \
    ROW(void, Sync_MailDisappear, (char* mailID), MAIL.Sync_MailDisappear(ipy::Text(mailID)))                  \
    ROW(void, Sync_MailTypeChange, (char* mailID, int type),                                                   \
        MAIL.Sync_MailTypeChange(ipy::Text(mailID), static_cast<BYTE>(type)))                                  \
    ROW(void, GameServer_CanSendMailReq, (char* text1, char* text2),                                           \
        MAIL.GameServer_CanSendMailReq(ipy::Text(text1), ipy::Text(text2)))                                    \
    /* None fails ("curMail"); a mail view bound to no mail is logged and */                                  \
    /* sends nothing. */                                                                                       \
    OWN(void, GameServer_SendMail, (IPY_PlayerMail * curMail))                                                 \
    ROW(void, GameServer_UseSpeaker, (int kind, char* text, DWORD value, char* text2),                         \
        MAIL.GameServer_UseSpeaker(static_cast<BYTE>(kind), ipy::Text(text), value, ipy::Text(text2)))

// The player's parts, summons, escort truck, pickup and item cooldowns.
#define IPY_PLAYER_PARTS_ROWS(ROW, AS, OWN)                                                                  \
    /* The parts' own views, the same object every time. */                                                 \
    ROW(IPY_RolePetMgr*, GetPetMgr, (), return IPY_RolePetMgr::ViewOf(p.GetPetMgr()))                        \
    ROW(IPY_SkillManager*, GetSkillManager, (), return IPY_SkillManager::ViewOf(p.GetSkillManager()))        \
    ROW(IPY_RoleItemManager*, GetItemManager, (), return IPY_RoleItemManager::ViewOf(p.GetItemManager()))    \
    /* A new summon of the player's copy, owned and listed by the player; */                                \
    /* None when the copy has none to give (logged). */                                                     \
    ROW(IPY_SummonNPC*, SummonNewNPC, (), return IPY_SummonNPC::ViewOf(p.GetCombat().SummonNewNPC()))        \
    /* The player's summons; None outside the list, or for no such ID. */                                    \
    ROW(IPY_SummonNPC*, FindSummonByID, (int id), return IPY_SummonNPC::ViewOf(AsSummon(p.FindSummonByID(id)))) \
    ROW(int, GetSummonCount, (), return p.GetSummonCount())                                                  \
    ROW(IPY_SummonNPC*, GetSummonNPCAt, (int index),                                                         \
        return IPY_SummonNPC::ViewOf(AsSummon(p.GetSummonNPCAt(index))))                                     \
    /* The player's escort truck; a truck the copy refuses fails "truck". */                                 \
    OWN(IPY_Truck*, SummonTruck, ())                                                                         \
    /* None does nothing; a map item that still holds its item is logged and */                              \
    /* stays on the ground. */                                                                               \
    ROW(void, PickupItem, (IPY_MapItem* item), if (item) p.GetCombat().PickupItem(item->GetInstance()))      \
    /* The start time under an item's cooldown type, a 32-bit key (a negative */                            \
    /* type is the key of its bits); 0 for a type never set. */                                              \
    ROW(void, SetItemCD, (int type, int startTime), p.SetItemCD(static_cast<DWORD>(type), startTime))         \
    ROW(int, GetItemCDStartTime, (int type), return p.GetItemCDStartTime(static_cast<DWORD>(type)))

// The player's buff lists and what the players around see of its fighting.
#define IPY_PLAYER_BUFFVIEWS_ROWS(ROW, AS, OWN)                                                              \
    /* Each list's own view, the same object every time. */                                                 \
    ROW(IPY_BuffStateManager*, GetBuffState, (), return IPY_BuffStateManager::ViewOf(p.GetBuffState()))     \
    ROW(IPY_BuffStateManager*, GetDeBuffState, (), return IPY_BuffStateManager::ViewOf(p.GetDeBuffState())) \
    ROW(IPY_BuffStateManager*, GetAura, (), return IPY_BuffStateManager::ViewOf(p.GetAura()))               \
    ROW(IPY_BuffStateManager*, GetActionBuffManager, (),                                                    \
        return IPY_BuffStateManager::ViewOf(p.GetActionBuffManager()))                                      \
    ROW(IPY_BuffStateManager*, GetProcessBuffState, (),                                                     \
        return IPY_BuffStateManager::ViewOf(p.GetProcessBuffState()))                                       \
    ROW(IPY_BuffStateManager*, GetProcessDeBuffState, (),                                                   \
        return IPY_BuffStateManager::ViewOf(p.GetProcessDeBuffState()))                                     \
    ROW(IPY_BuffStateManager*, GetIncBuff, (), return IPY_BuffStateManager::ViewOf(p.GetIncBuff()))         \
    ROW(IPY_BuffStateManager*, GetPassiveBuf, (), return IPY_BuffStateManager::ViewOf(p.GetPassiveBuf()))   \
    ROW(IPY_BuffStateManager*, GetEquipBuff, (), return IPY_BuffStateManager::ViewOf(p.GetEquipBuff()))     \
    ROW(IPY_BuffStateManager*, GetMapBuff, (), return IPY_BuffStateManager::ViewOf(p.GetMapBuff()))         \
    /* To the viewers and the player. The start of a skill stamps the attack */                             \
    /* tick; a skill on targets or on a place also enters the attack. None as */                            \
    /* the hurt list sends no entries; a list longer than the record can */                                 \
    /* count is logged and nothing is sent. */                                                              \
    ROW(void, View_UseSkill, (int skillID), p.GetCombat().View_UseSkill(skillID))                           \
    ROW(void, View_UseSkillAttack, (int skillID, int value2, int value3, int value4, IPY_HurtList* hurts),  \
        p.GetCombat().View_UseSkillAttack(skillID, value2, value3, value4, ipy::SkillHurtsOf(hurts)))       \
    ROW(void, View_UseSkillPos, (int skillID, int value2, int x, int y, IPY_HurtList* hurts),               \
        p.GetCombat().View_UseSkillPos(skillID, value2, x, y, ipy::SkillHurtsOf(hurts)))                     \
    /* A magic treasure's skill on targets: no tick, no action. */                                          \
    ROW(void, View_FaBaoUseSkillAttack, (int value1, int value2, IPY_HurtList* hurts),                      \
        p.GetCombat().View_FaBaoUseSkillAttack(value1, value2, ipy::SkillHurtsOf(hurts)))                   \
    ROW(void, View_PlayerBattle, (int value1, int value2, int value3),                                      \
        p.GetCombat().View_PlayerBattle(value1, value2, value3))                                            \
    /* To the player's own client. Asserts the other player's view, then its */                             \
    /* player. */                                                                                           \
    OWN(void, SeeOtherPlayer, (IPY_Player* curPlayer))                                                      \
    /* Asserts the NPC's view; an unbound one sends nothing. */                                             \
    OWN(void, PlayerClickOtherNPCDetail, (IPY_NPC* npc))

// The player's team, escort truck and the NPC that carries it.
#define IPY_PLAYER_TEAMTRUCK_ROWS(ROW, AS, OWN)                                                         \
    /* The escort record's values: stored, nothing sent. */                                             \
    ROW(int, GetTruckID, (), return TRUCK.GetTruckID())                                                 \
    ROW(int, GetHorseLV, (), return TRUCK.GetHorseLV())                                                 \
    ROW(void, SetHorseLV, (int value), TRUCK.SetHorseLV(value))                                         \
    ROW(int, GetTruckRemainTime, (), return TRUCK.GetTruckRemainTime())                                 \
    ROW(void, SetTruckRemainTime, (int value), TRUCK.SetTruckRemainTime(value))                         \
    ROW(int, GetTruckState, (), return TRUCK.GetTruckState())                                           \
    ROW(void, SetTruckState, (int value), TRUCK.SetTruckState(value))                                   \
    ROW(int, GetTruckMoney, (), return TRUCK.GetTruckMoney())                                           \
    ROW(void, SetTruckMoney, (int value), TRUCK.SetTruckMoney(value))                                   \
    ROW(int, GetTruckMoneyType, (), return TRUCK.GetTruckMoneyType())                                   \
    ROW(void, SetTruckMoneyType, (int value), TRUCK.SetTruckMoneyType(value))                           \
    ROW(int, GetTruckCalcStartTime, (), return TRUCK.GetTruckCalcStartTime())                           \
    ROW(void, SetTruckCalcStartTime, (int value), TRUCK.SetTruckCalcStartTime(value))                   \
    ROW(int, GetTruckEventID, (), return TRUCK.GetTruckEventID())                                       \
    ROW(void, SetTruckEventID, (int value), TRUCK.SetTruckEventID(value))                               \
    /* Also tells the player's client (11/1). */                                                        \
    ROW(void, SetTruckID, (int truckID), TRUCK.SetTruckID(truckID))                                     \
    /* The record's truck ID to the GameServer (3/4). */                                                \
    ROW(void, GameServer_RefreshTruckReq, (), STATE.GameServer_RefreshTruckReq())                       \
    /* The truck, team and carrier are remembered as given (None, or an */                              \
    /* unbound view, forgets them) and read back while they live. */                                    \
    ROW(void, SetTruck, (IPY_Truck* truck), STATE.SetTruck(truck ? truck->GetInstance() : nullptr))     \
    ROW(IPY_Truck*, GetTruck, (), return IPY_Truck::ViewOf(STATE.GetTruck()))                           \
    /* The team ID and level are stored without a refresh. */                                           \
    ROW(int, GetTeamID, (), return STATE.GetTeamID())                                                   \
    ROW(void, SetTeamID, (int teamID), STATE.SetTeamID(teamID, false))                                  \
    ROW(int, GetTeamLV, (), return STATE.GetTeamLV())                                                   \
    ROW(void, SetTeamLV, (int teamLV), STATE.SetTeamLV(teamLV, false))                                  \
    ROW(IPY_Team*, GetTeam, (), return IPY_Team::ViewOf(p.GetTeam()))                                   \
    /* The team ID stays as it is. */                                                                   \
    ROW(void, SetTeam, (IPY_Team* team), p.SetTeam(team ? team->GetInstance() : nullptr))               \
    ROW(IPY_NPC*, GetCarryerNPC, (), return IPY_NPC::ViewOf(STATE.GetCarryerNPC()))                     \
    ROW(void, SetCarryerNPC, (IPY_NPC* npc), STATE.SetCarryerNPC(npc ? npc->GetInstance() : nullptr))

// The battle-effect values the scripts compute: each stored on the player
// and shown to nobody.
#define IPY_PLAYER_BATTLEEFFECT_ROWS(ROW, AS, OWN)                          \
    ROW(int, GetAbsorbHP, (), return p.GetAbsorbHP())                       \
    ROW(int, GetAbsorbHPPercent, (), return p.GetAbsorbHPPercent())         \
    ROW(int, GetAbsorbMP, (), return p.GetAbsorbMP())                       \
    ROW(int, GetAbsorbMPPercent, (), return p.GetAbsorbMPPercent())         \
    ROW(int, GetRebound, (), return p.GetRebound())                         \
    ROW(int, GetReboundPercent, (), return p.GetReboundPercent())           \
    ROW(int, GetAbsorbMask, (), return p.GetAbsorbMask())                   \
    ROW(int, GetHurtHPAbsorb, (), return p.GetHurtHPAbsorb())               \
    ROW(int, GetIgnoreDef, (), return p.GetIgnoreDef())                     \
    ROW(int, GetDefanceAbsorb, (), return p.GetDefanceAbsorb())             \
    ROW(int, GetAtkAbsorb, (), return p.GetAtkAbsorb())                     \
    ROW(int, GetAtkInterval, (), return p.GetAtkInterval())                 \
    ROW(void, SetAbsorbHP, (int value), p.SetAbsorbHP(value))               \
    ROW(void, SetAbsorbHPPercent, (int value), p.SetAbsorbHPPercent(value)) \
    ROW(void, SetAbsorbMP, (int value), p.SetAbsorbMP(value))               \
    ROW(void, SetAbsorbMPPercent, (int value), p.SetAbsorbMPPercent(value)) \
    ROW(void, SetRebound, (int value), p.SetRebound(value))                 \
    ROW(void, SetReboundPercent, (int value), p.SetReboundPercent(value))   \
    ROW(void, SetAbsorbMask, (int value), p.SetAbsorbMask(value))           \
    ROW(void, SetHurtHPAbsorb, (int value), p.SetHurtHPAbsorb(value))       \
    ROW(void, SetIgnoreDef, (int value), p.SetIgnoreDef(value))             \
    ROW(void, SetDefanceAbsorb, (int value), p.SetDefanceAbsorb(value))     \
    ROW(void, SetAtkAbsorb, (int value), p.SetAtkAbsorb(value))             \
    ROW(void, SetAtkInterval, (int value), p.SetAtkInterval(value))         \
    /* Every battle value to 0 but the absorb mask; HP and MP stay. */      \
    ROW(void, ClearBattleEffect, (), p.ClearBattleEffect())

// The scripts' extra attributes, battle values and record values
// (PlayerExtraAttributes): a few row shapes, one line per value.
/* ExAttr1 .. ExAttr14: the flags show the change to the viewers too and tell
   the GameServer; a missing flag is false. */
#define IPY_PLAYER_EXATTR_SHOWN(ROW, n, T)                                                            \
    ROW(DWORD, GetExAttr##n, (), return EXTRA.GetExAttr##n())                                          \
    ROW(void, SetExAttr##n, (T value, bool broadcast, bool notify), EXTRA.SetExAttr##n(value, broadcast, notify)) \
    ROW(void, SetExAttr##n, (T value, bool broadcast), EXTRA.SetExAttr##n(value, broadcast, false))   \
    ROW(void, SetExAttr##n, (T value), EXTRA.SetExAttr##n(value, false, false))
// The shape for ExAttr15 to ExAttr20: the setter takes the value alone, so a script that passes
// the broadcast or notify flag finds no matching overload, unlike with the shape above. The number
// is pasted into the names, so it must be a literal: 15 gives GetExAttr15 and SetExAttr15, which
// call the methods of the same names on EXTRA. EXTRA is looked up where the table is expanded, so
// the source that does so must define it.
#define IPY_PLAYER_EXATTR_STORED(ROW, n)                        \
    ROW(DWORD, GetExAttr##n, (), return EXTRA.GetExAttr##n()) \
    ROW(void, SetExAttr##n, (DWORD value), EXTRA.SetExAttr##n(value))
/* A value of the data record or the player object: its getter and setter. */
#define IPY_PLAYER_EXTRA_VALUE(ROW, Name, T)             \
    ROW(T, Get##Name, (), return EXTRA.Get##Name())       \
    ROW(void, Set##Name, (T value), EXTRA.Set##Name(value))
/* A battle value of the actor part, shown to the client when set. */
#define IPY_PLAYER_BATTLE_VALUE(ROW, Name)          \
    ROW(int, Get##Name, (), return p.Get##Name())   \
    ROW(void, Set##Name, (int value), SETTERS.Set##Name(value))
/* BattleValEx1 .. 5: with the flag the viewers see it too. */
#define IPY_PLAYER_BATTLE_VALUE_EX(ROW, n)                                                       \
    ROW(int, GetBattleValEx##n, (), return p.GetBattleValEx##n())                               \
    ROW(void, SetBattleValEx##n, (int value, bool broadcast), SETTERS.SetBattleValEx##n(value, broadcast)) \
    ROW(void, SetBattleValEx##n, (int value), SETTERS.SetBattleValEx##n(value, false))

// Each shape line expands to several methods: a shown attribute gives one getter and three setter
// overloads, so number 1 yields GetExAttr1 and SetExAttr1 with three, two or one arguments. Moving
// a number between the shown and stored shapes therefore changes which calls scripts can make.
// Battle values are read straight from the player but written through SETTERS, while most record
// values go both ways through EXTRA; the proficiency rate uses STATE. The source that expands this
// table needs all three names defined. GetOperate and GetServerID have no setter here, and the two
// label values are set as BYTE but read as DWORD.
#define IPY_PLAYER_EXATTRS_ROWS(ROW, AS, OWN)                                                      \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 1, unsigned int)                                                  \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 2, unsigned int)                                                  \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 3, unsigned int)                                                  \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 4, unsigned int)                                                  \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 5, unsigned int)                                                  \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 6, DWORD)                                                         \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 7, DWORD)                                                         \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 8, DWORD)                                                         \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 9, DWORD)                                                         \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 10, DWORD)                                                        \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 11, DWORD)                                                        \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 12, DWORD)                                                        \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 13, DWORD)                                                        \
    IPY_PLAYER_EXATTR_SHOWN(ROW, 14, DWORD)                                                        \
    IPY_PLAYER_EXATTR_STORED(ROW, 15)                                                              \
    IPY_PLAYER_EXATTR_STORED(ROW, 16)                                                              \
    IPY_PLAYER_EXATTR_STORED(ROW, 17)                                                              \
    IPY_PLAYER_EXATTR_STORED(ROW, 18)                                                              \
    IPY_PLAYER_EXATTR_STORED(ROW, 19)                                                              \
    IPY_PLAYER_EXATTR_STORED(ROW, 20)                                                              \
    IPY_PLAYER_BATTLE_VALUE(ROW, SkillAtkRate)                                                     \
    IPY_PLAYER_BATTLE_VALUE(ROW, LuckyHitRate)                                                     \
    IPY_PLAYER_BATTLE_VALUE(ROW, LuckyHitVal)                                                      \
    IPY_PLAYER_BATTLE_VALUE(ROW, GreatHitRate)                                                     \
    IPY_PLAYER_BATTLE_VALUE(ROW, GreatHitVal)                                                      \
    IPY_PLAYER_BATTLE_VALUE(ROW, KillBackHP)                                                       \
    IPY_PLAYER_BATTLE_VALUE(ROW, KillBackMP)                                                       \
    IPY_PLAYER_BATTLE_VALUE(ROW, DamageReduceRate)                                                 \
    IPY_PLAYER_BATTLE_VALUE(ROW, DamageBackRate)                                                   \
    IPY_PLAYER_BATTLE_VALUE(ROW, GoldFoundRate)                                                    \
    IPY_PLAYER_BATTLE_VALUE(ROW, IgnoreDefRate)                                                    \
    IPY_PLAYER_BATTLE_VALUE_EX(ROW, 1)                                                             \
    IPY_PLAYER_BATTLE_VALUE_EX(ROW, 2)                                                             \
    IPY_PLAYER_BATTLE_VALUE_EX(ROW, 3)                                                             \
    IPY_PLAYER_BATTLE_VALUE_EX(ROW, 4)                                                             \
    IPY_PLAYER_BATTLE_VALUE_EX(ROW, 5)                                                             \
    /* Stored only. */                                                                             \
    ROW(int, GetReboundReducePercent, (), return p.GetReboundReducePercent())                      \
    ROW(void, SetReboundReducePercent, (int value), p.SetReboundReducePercent(value))              \
    /* A value wider than its field (LuckValue 16 bits, Faction and OfficialRank 8) is refused. */ \
    IPY_PLAYER_EXTRA_VALUE(ROW, FriendFavor, int)                                                  \
    IPY_PLAYER_EXTRA_VALUE(ROW, TeamPrivity, int)                                                  \
    IPY_PLAYER_EXTRA_VALUE(ROW, EquipShowSwitch, int)                                              \
    IPY_PLAYER_EXTRA_VALUE(ROW, LuckValue, int)                                                    \
    IPY_PLAYER_EXTRA_VALUE(ROW, Faction, int)                                                      \
    IPY_PLAYER_EXTRA_VALUE(ROW, InfamyValue, int)                                                  \
    IPY_PLAYER_EXTRA_VALUE(ROW, OfficialRank, int)                                                 \
    ROW(DWORD, GetIsFindByLabel, (), return EXTRA.GetIsFindByLabel())                              \
    ROW(void, SetIsFindByLabel, (BYTE value), EXTRA.SetIsFindByLabel(value))                       \
    ROW(DWORD, GetIsCloseFriendLabel, (), return EXTRA.GetIsCloseFriendLabel())                    \
    ROW(void, SetIsCloseFriendLabel, (BYTE value), EXTRA.SetIsCloseFriendLabel(value))             \
    IPY_PLAYER_EXTRA_VALUE(ROW, ModelMark, DWORD)                                                  \
    IPY_PLAYER_EXTRA_VALUE(ROW, RoleType, DWORD)                                                   \
    IPY_PLAYER_EXTRA_VALUE(ROW, VsRoomId, DWORD)                                                   \
    IPY_PLAYER_EXTRA_VALUE(ROW, OperateInfo, DWORD)                                                \
    ROW(char*, GetOperate, (), return ipy::ReturnText(EXTRA.GetOperate()))                         \
    ROW(DWORD, GetServerID, (), return EXTRA.GetServerID())                                        \
    /* The energy record goes to the client with the new energy. */                                \
    IPY_PLAYER_EXTRA_VALUE(ROW, Energy, int)                                                       \
    ROW(int, GetReceivedSalary, (), return EXTRA.GetReceivedSalary())                              \
    /* With refresh (false when left out) the client is shown the value. */                        \
    ROW(void, SetReceivedSalary, (int value, bool refresh), EXTRA.SetReceivedSalary(value, refresh)) \
    ROW(void, SetReceivedSalary, (int value), EXTRA.SetReceivedSalary(value, false))               \
    /* The player object's values: 100, 100, 0, 0 after the player is cleared (a */                \
    /* pooled object's next player never sees the family money of the last). */                    \
    IPY_PLAYER_EXTRA_VALUE(ROW, FaBaoExpRate, int)                                                 \
    ROW(int, GetProficiencyRate, (), return STATE.GetProficiencyRate())                            \
    ROW(void, SetProficiencyRate, (int rate), STATE.SetProficiencyRate(rate))                      \
    IPY_PLAYER_EXTRA_VALUE(ROW, FamilyMoney, int)                                                  \
    IPY_PLAYER_EXTRA_VALUE(ROW, PerExp, int)

// Warehouse and pack levels, stall, identify results and the scripts' list
// records.
#define IPY_PLAYER_STORE_ROWS(ROW, AS, OWN)                                                                 \
    /* The levels keep 8 bits in the record; the refresh carries the value. */                             \
    ROW(int, GetBackpackLV, (), return STATE.GetBackpackLV())                                               \
    ROW(void, SetBackpackLV, (int level), STATE.SetBackpackLV(level))                                       \
    ROW(int, GetWarehouseLV, (), return STATE.GetWarehouseLV())                                             \
    ROW(void, SetWarehouseLV, (int level), STATE.SetWarehouseLV(level))                                     \
    /* Record values, stored only; the password keeps at most 15 bytes. */                                  \
    ROW(int, GetHaveWarehousePsw, (), return WAREHOUSE.GetHaveWarehousePsw())                               \
    ROW(void, SetHaveWarehousePsw, (int have), WAREHOUSE.SetHaveWarehousePsw(static_cast<BYTE>(have)))      \
    ROW(char*, GetWarehousePsw, (), return ipy::ReturnText(WAREHOUSE.GetWarehousePsw()))                    \
    ROW(void, SetWarehousePsw, (char* password), WAREHOUSE.SetWarehousePsw(ipy::Text(password)))            \
    ROW(int, GetWarehouseLocked, (), return WAREHOUSE.GetWarehouseLocked())                                 \
    ROW(void, SetWarehouseLocked, (int locked), WAREHOUSE.SetWarehouseLocked(static_cast<BYTE>(locked)))    \
    /* The money setters show the new amount to the client. */                                              \
    ROW(int, GetWarehouseGold, (), return WAREHOUSE.GetWarehouseGold())                                     \
    ROW(void, SetWarehouseGold, (int gold), WAREHOUSE.SetWarehouseGold(gold))                               \
    ROW(int, GetWarehouseSilver, (), return WAREHOUSE.GetWarehouseSilver())                                 \
    ROW(void, SetWarehouseSilver, (int silver), WAREHOUSE.SetWarehouseSilver(silver))                       \
    ROW(int, GetOpenWarehouseCount, (), return VALUES.OpenWarehouseCount)                                   \
    ROW(void, SetOpenWarehouseCount, (int count), VALUES.OpenWarehouseCount = count)                        \
    ROW(int, GetWarehouseState, (), return VALUES.WarehouseState)                                           \
    ROW(void, SetWarehouseState, (int state), VALUES.WarehouseState = state)                                \
    ROW(void, Frm_OpenWarehouse, (), WAREHOUSE.Frm_OpenWarehouse())                                         \
    ROW(void, Frm_InputWarehousePsw, (), WAREHOUSE.Frm_InputWarehousePsw())                                 \
    ROW(void, Frm_ChangeWarehousePsw, (), WAREHOUSE.Frm_ChangeWarehousePsw())                               \
    ROW(void, Frm_SetWarehousePsw, (), WAREHOUSE.Frm_SetWarehousePsw())                                     \
    ROW(void, Frm_WarehouseMsg, (int msg), WAREHOUSE.Frm_WarehouseMsg(static_cast<BYTE>(msg)))              \
    ROW(void, Sync_WarehouseItem, (), WAREHOUSE.Sync_WarehouseItem())                                       \
    /* The player's packs, where the warehouse's items are. */                                             \
    /* The player's stall and what it shows. */                                                             \
    ROW(IPY_PlayerShop*, GetPlayerShop, (), return IPY_PlayerShop::ViewOf(p.GetPlayerShop()))               \
    ROW(void, View_StartShop, (), STALL.View_StartShop())                                                   \
    ROW(void, Sync_ShopItem, (), STALL.Sync_ShopItem())                                                     \
    ROW(void, View_CloseShop, (), STALL.View_CloseShop())                                                   \
    /* The index keeps 8 bits, the count 16. */                                                             \
    ROW(void, View_BuyShopItemToAllShopBuyer, (int id, int itemIndex, int itemCount),                       \
        STALL.View_BuyShopItemToAllShopBuyer(id, static_cast<BYTE>(itemIndex), static_cast<WORD>(itemCount))) \
    /* The stall watched is named: None is refused. */                                                     \
    ROW(void, Sync_WatchShop, (IPY_Player* other),                                                         \
        SetTracePoint("IPY_Player::Sync_WatchShop"); IPY_ASSERT(other);                                    \
        STALL.Sync_WatchShop(other->GetInstance()))                                                        \
    /* The player's battle formations. */                                                                   \
    ROW(IPY_BattleFormation*, GetBattleFormationMgr, (),                                                    \
        return IPY_BattleFormation::ViewOf(p.GetBattleFormationMgr()))                                     \
    /* The three item services' result holders. */                                                         \
    ROW(IPY_IdentifyManager*, GetIdentifyManager, (), return IPY_IdentifyManager::ViewOf(p.GetIdentifyManager())) \
    ROW(IPY_IdentifyManager*, GetGamblingManager, (), return IPY_IdentifyManager::ViewOf(p.GetGamblingManager())) \
    ROW(IPY_IdentifyManager*, GetStoneBreakManager, (),                                                     \
        return IPY_IdentifyManager::ViewOf(p.GetStoneBreakManager()))                                       \
    /* Lists kept for the client: at most 255 entries each; sending keeps them. */                          \
    ROW(void, AddScreenDirection, (int value1, int value2), LISTS.AddScreenDirection(value1, value2))       \
    ROW(void, ClearScreenDirection, (), LISTS.ClearScreenDirection())                                       \
    ROW(int, GetScreenDirectionCount, (), return LISTS.GetScreenDirectionCount())                           \
    ROW(void, Sync_ScreenDirection, (), LISTS.Sync_ScreenDirection())                                       \
    ROW(void, ClearFBEventListPack, (), LISTS.ClearFBEventListPack())                                       \
    ROW(void, AddFBEventInfo, (int value1, int value2, int value3), LISTS.AddFBEventInfo(value1, value2, value3)) \
    ROW(void, Sync_FBEventList, (), LISTS.Sync_FBEventList())                                               \
    /* The store of the game data named by the four values. */                                              \
    ROW(void, Sync_StoreItem, (int value1, int value2, int value3, int value4),                               \
        PlayerStoreList(p).Sync_StoreItem(value1, value2, value3, value4))

// Trade and requests: the trade state, the list, the lock and end of a trade
// The exam: the player's own exam state and the exam's packets to its client.
#define IPY_PLAYER_EXAMS_ROWS(ROW, AS, OWN)                                                               \
    ROW(IPY_PlayerExam*, GetPlayerExam, (), return ipy::ViewOf<IPY_PlayerExam>(p.GetPlayerExam()))       \
    /* Stamps the exam with the pass's tick, then sends its question. */                                \
    ROW(void, Sync_PlayerSubject, (), EXAM.Sync_PlayerSubject())                                         \
    /* The values keep the widths of their fields: 8 bits, the mark 32. */                              \
    ROW(void, Sync_BeginExam, (int examType), EXAM.Sync_BeginExam(static_cast<BYTE>(examType)))          \
    ROW(void, Sync_EndExam, (int examType), EXAM.Sync_EndExam(static_cast<BYTE>(examType)))              \
    ROW(void, Sync_SubjectResult, (int result, int mark),                                                \
        EXAM.Sync_SubjectResult(static_cast<BYTE>(result), static_cast<DWORD>(mark)))                    \
    ROW(void, Sync_ExamAnswerOK, (int value), EXAM.Sync_ExamAnswerOK(static_cast<BYTE>(value)))

// and the requests, whose meaning is the scripts'.
#define IPY_PLAYER_TRADE_ROWS(ROW, AS, OWN)                                                                    \
    /* Trade state 3, the trading action, the trade window with the value; the player may not move. */       \
    ROW(void, StartTrade, (int value), p.GetActionControl().StartTrade(value))                                 \
    /* Trade state 0, idle, no requests, the end packet; the player may move and forgets its partner. */      \
    ROW(void, EndTrade, (int endType), TRADE.EndTrade(endType))                                                \
    /* Nothing without a partner in the player's copy. */                                                     \
    ROW(void, SetTradeLock, (int lock, DWORD gold, DWORD goldPaper, DWORD silver, DWORD silverPaper),          \
        TRADE.SetTradeLock(lock, gold, goldPaper, silver, silverPaper))                                        \
    ROW(IPY_TradeList*, GetTradeList, (), return IPY_TradeList::ViewOf(&p.GetTradeList()))                     \
    /* The message is cut to 8 bits. */                                                                        \
    ROW(void, TradeMsg, (int message), TRADE.TradeMsg(message))                                                \
    ROW(void, SetPlayerTradeState, (int state), p.GetActionControl().SetPlayerTradeState(state))               \
    ROW(int, GetPlayerTradeState, (), return p.GetActionControl().GetPlayerTradeState())                       \
    ROW(void, SetEventState, (int state), p.GetScriptValues().EventState = state)                              \
    ROW(int, GetEventState, (), return p.GetScriptValues().EventState)                                         \
    ROW(void, AddRequest, (int requestID, int type, int tick, int maxTick),                                    \
        TRADE.AddRequest(requestID, type, tick, maxTick))                                                      \
    ROW(int, GetRequestCount, (), return TRADE.GetRequestCount())                                              \
    /* 0 outside the list. */                                                                                  \
    ROW(int, GetRequestID, (int index), return TRADE.GetRequestID(index))                                      \
    ROW(int, GetRequestType, (int index), return TRADE.GetRequestType(index))                                  \
    ROW(int, GetRequestTick, (int index), return TRADE.GetRequestTick(index))                                  \
    ROW(int, GetRequestMaxTick, (int index), return TRADE.GetRequestMaxTick(index))                            \
    /* Nothing outside the list. */                                                                            \
    ROW(void, DeleteRequest, (int index), TRADE.DeleteRequest(index))                                          \
    ROW(void, ClearRequest, (), TRADE.ClearRequest())                                                          \
    /* Value 1 cut to 8 bits; the text cut to the 255 bytes its length can say. */                            \
    ROW(void, RequestWarn, (int value1, int value2, char* text), TRADE.RequestWarn(value1, value2, ipy::Text(text)))

// The player's family values and its family and billboard requests.
#define IPY_PLAYER_FAMILY_ROWS(ROW, AS, OWN)                                                                   \
    /* The last states asked for; the GameServer was told their low bytes. */                                 \
    ROW(int, GetViewFamilyState, (), return FAMILY.GetViewFamilyState())                                       \
    ROW(int, GetWatchBillboardState, (), return FAMILY.GetWatchBillboardState())                               \
    ROW(int, GetFamilyLastWeekActiveValue, (), return FAMILY.GetFamilyLastWeekActiveValue())                   \
    ROW(void, SetFamilyLastWeekActiveValue, (int value), FAMILY.SetFamilyLastWeekActiveValue(value))           \
    ROW(int, GetFamilyLV, (), return FAMILY.GetFamilyLV())                                                     \
    /* Kept and shown to the player's own client. */                                                          \
    ROW(void, SetFamilyLV, (int level), FAMILY.SetFamilyLV(level))                                             \
    ROW(int, GetFamilyMemberLV, (), return FAMILY.GetFamilyMemberLV())                                         \
    ROW(void, SetFamilyMemberLV, (int level), FAMILY.SetFamilyMemberLV(level))                                 \
    ROW(int, GetLastWeekFamilyActiveValue, (), return FAMILY.GetLastWeekFamilyActiveValue())                   \
    /* Kept in the data record and shown to the player's own client. */                                       \
    ROW(void, SetLastWeekFamilyActiveValue, (int value), FAMILY.SetLastWeekFamilyActiveValue(value))           \
    ROW(char*, GetFamilyName, (), return ipy::ReturnText(FAMILY.GetFamilyName()))                              \
    /* At most 32 bytes are kept; None clears the name. Nobody is told. */                                    \
    ROW(void, SetFamilyName, (char* name), FAMILY.SetFamilyName(ipy::Text(name)))                              \
    ROW(void, GameServer_SetPlayerViewFamilyState, (int state), FAMILY.GameServer_SetPlayerViewFamilyState(state)) \
    ROW(void, GameServer_ViewAllFamily, (), FAMILY.GameServer_ViewAllFamily())                                 \
    ROW(void, GameServer_SetWatchBillboardState, (int state), FAMILY.GameServer_SetWatchBillboardState(state)) \
    /* The billboard's type is cut to 8 bits. */                                                              \
    ROW(void, GameServer_WatchBillboard, (int value), FAMILY.GameServer_WatchBillboard(value))                 \
    ROW(void, GameServer_AddFamilyDetail, (int value1, int value2, int value3),                                \
        FAMILY.GameServer_AddFamilyDetail(value1, value2, value3))                                             \
    ROW(void, GameServer_LVUpFamily, (), FAMILY.GameServer_LVUpFamily())                                       \
    ROW(void, Frm_InputFamilyName, (), FAMILY.Frm_InputFamilyName())                                           \
    /* To the player's own client. */                                                                         \
    ROW(void, View_FamilyInfoRefresh, (), FAMILY.View_FamilyInfoRefresh())                                     \
    /* To every player that sees the player, and the player. */                                               \
    ROW(void, Notify_FamilyNameRefresh, (), FAMILY.Notify_FamilyNameRefresh())                                 \
    ROW(void, Notify_FamilyMemberLVRefresh, (), FAMILY.Notify_FamilyMemberLVRefresh())

// Friends, enemies, kill counters and combat values.
#define IPY_PLAYER_FRIENDS_ROWS(ROW, AS, OWN)                                                                  \
    ROW(int, GetFriendCount, (), return FRIENDS.GetFriendCount())                                              \
    /* None outside 0 .. count-1. */                                                                           \
    ROW(IPY_Friend*, GetFriendAt, (int index), return IPY_Friend::ViewOf(FRIENDS.GetFriendAt(index)))          \
    ROW(IPY_Friend*, FindFriend, (int friendID), return IPY_Friend::ViewOf(FRIENDS.FindFriend(friendID)))      \
    /* None (logged) for an ID already listed. */                                                              \
    ROW(IPY_Friend*, AddFriend, (int friendID), return IPY_Friend::ViewOf(FRIENDS.AddFriend(friendID)))        \
    ROW(void, ClearFriend, (), FRIENDS.ClearFriend())                                                          \
    ROW(void, GameServer_AddFriendValue, (int value1, int value2),                                             \
        PlayerFriendList::GameServer_AddFriendValue(p, value1, value2))                                        \
    /* None as the name is the empty name. */                                                                  \
    ROW(void, GameServer_AddEnemy, (int value, char* name),                                                    \
        PlayerFriendList::GameServer_AddEnemy(p, value, ipy::Text(name)))                                      \
    /* The kill count of a victim is one byte: the 256th kill reads 0. */                                      \
    ROW(int, GetPlayerKillPlayerCountInTime, (int victimID),                                                   \
        return p.GetKillList().GetCount(DWORD(victimID)))                                                      \
    ROW(void, AddPlayerKillListInTime, (int victimID), p.GetKillList().Add(DWORD(victimID)))                   \
    ROW(void, ClearPlayerKillListInTime, (), p.GetKillList().Clear())                                          \
    ROW(int, GetLastKillTick, (), return VALUES.LastKillTick)                                                  \
    ROW(void, SetLastKillTick, (int tick), VALUES.LastKillTick = tick)                                         \
    ROW(int, GetKillCount, (), return VALUES.KillCount)                                                        \
    ROW(void, SetKillCount, (int count), VALUES.KillCount = count)                                             \
    ROW(int, GetMultiKillCount, (), return VALUES.MultiKillCount)                                              \
    ROW(void, SetMultiKillCount, (int count), VALUES.MultiKillCount = count)                                   \
    ROW(int, GetTotalSTR, (), return ACCESS.GetTotalSTR())                                                     \
    ROW(int, GetTotalPNE, (), return ACCESS.GetTotalPNE())                                                     \
    ROW(int, GetTotalPHY, (), return ACCESS.GetTotalPHY())                                                     \
    ROW(int, GetTotalCON, (), return ACCESS.GetTotalCON())                                                     \
    ROW(void, SetTotalSTR, (int value), ACCESS.SetTotalSTR(value))                                             \
    ROW(void, SetTotalPNE, (int value), ACCESS.SetTotalPNE(value))                                             \
    ROW(void, SetTotalPHY, (int value), ACCESS.SetTotalPHY(value))                                             \
    ROW(void, SetTotalCON, (int value), ACCESS.SetTotalCON(value))                                             \
    ROW(int, GetTotalSoulPropretyLV, (), return VALUES.TotalSoulPropretyLV)                                    \
    ROW(void, SetTotalSoulPropretyLV, (int level), VALUES.TotalSoulPropretyLV = level)                         \
    ROW(int, GetFightPower, (), return ACCESS.GetFightPower())                                                 \
    ROW(int, GetFightPowerEx, (), return ACCESS.GetFightPowerEx())                                             \
    /* The refresh to the client; with tellGameServer (the default) the GameServer's record too. */           \
    ROW(void, SetFightPower, (int power, int powerEx, bool tellGameServer),                                    \
        ACCESS.SetFightPower(power, powerEx, tellGameServer))                                                  \
    ROW(void, SetFightPower, (int power, int powerEx), ACCESS.SetFightPower(power, powerEx, true))             \
    ROW(int, GetSlashRate, (), return p.GetSlashRate())                                                        \
    ROW(void, SetSlashRate, (int value), p.SetSlashRate(value))                                                \
    ROW(int, GetSlashValue, (), return p.GetSlashValue())                                                      \
    ROW(void, SetSlashValue, (int value), p.SetSlashValue(value))                                              \
    ROW(int, GetSlashPer, (), return p.GetSlashPer())                                                          \
    ROW(void, SetSlashPer, (int value), p.SetSlashPer(value))                                                  \
    /* Stored only; nobody is shown the damage reductions. */                                                  \
    ROW(int, GetDamReduce, (), return p.GetDamReduce())                                                        \
    ROW(void, SetDamReduce, (int value), p.SetDamReduce(value))                                                \
    ROW(int, GetMDamReduce, (), return p.GetMDamReduce())                                                      \
    ROW(void, SetMDamReduce, (int value), p.SetMDamReduce(value))                                              \
    ROW(int, GetHPRestorePer, (), return p.GetHPRestorePer())                                                  \
    /* Stored and shown to the player's client. */                                                             \
    ROW(void, SetHPRestorePer, (int value), p.SetHPRestorePer(value))                                          \
    ROW(int, GetMPRestorePer, (), return p.GetMPRestorePer())                                                  \
    ROW(void, SetMPRestorePer, (int value), p.SetMPRestorePer(value))                                          \
    ROW(int, GetPowerLV, (), return VALUES.PowerLV)                                                            \
    ROW(void, SetPowerLV, (int level), VALUES.PowerLV = level)                                                 \
    ROW(IPY_PlayerHurtList*, GetPlayerHurtList, (), return IPY_PlayerHurtList::ViewOf(p.GetPlayerHurtList()))

// The player's own records: the account view and the item and skill types it
// may not use (ordered sets by type, positions from 0; -1 for none).
#define IPY_PLAYER_OWNED_ROWS(ROW, AS, OWN)                                                                    \
    ROW(IPY_Account*, GetAccountData, (), return IPY_Account::ViewOf(&p.GetAccountView()))                     \
    ROW(void, ForbiddenItemTypeList_Clear, (), p.GetForbiddenItemTypes().Clear())                              \
    ROW(void, ForbiddenItemTypeList_Append, (int type), p.GetForbiddenItemTypes().Append(type))                \
    ROW(void, ForbiddenItemTypeList_Delete, (int type), p.GetForbiddenItemTypes().Delete(type))                \
    ROW(int, ForbiddenItemTypeList_IndexOf, (int type), return p.GetForbiddenItemTypes().IndexOf(type))        \
    ROW(int, ForbiddenItemTypeList_Count, (), return p.GetForbiddenItemTypes().Count())                        \
    ROW(int, ForbiddenItemTypeList_At, (int index), return p.GetForbiddenItemTypes().At(index))                \
    ROW(void, ForbiddenSkillTypeList_Clear, (), p.ForbiddenSkillTypeList_Clear())                              \
    ROW(void, ForbiddenSkillTypeList_Append, (int type), p.ForbiddenSkillTypeList_Append(type))                \
    ROW(void, ForbiddenSkillTypeList_Delete, (int type), p.ForbiddenSkillTypeList_Delete(type))                \
    ROW(int, ForbiddenSkillTypeList_IndexOf, (int type), return p.ForbiddenSkillTypeList_IndexOf(type))        \
    ROW(int, ForbiddenSkillTypeList_Count, (), return p.ForbiddenSkillTypeList_Count())                        \
    ROW(int, ForbiddenSkillTypeList_At, (int index), return p.ForbiddenSkillTypeList_At(index))

// The player's account on the database side: its coins, the prize and the
// compensations waiting for it (the answers come back later and are read
// here), the coin bookkeeping of the data record, the coin-change log and the
// letter to the game masters.
#define IPY_PLAYER_DBREQUESTS_ROWS(ROW, AS, OWN)                                                               \
    ROW(int, GetCoin, (), return DB.GetCoin())                                                                 \
    ROW(int, GetAddCoins, (), return p.GetServerReplies().AddCoins)                                            \
    ROW(void, SetAddCoins, (int value), p.GetServerReplies().AddCoins = value)                                 \
    ROW(int, GetBillboardLV, (), return DB.GetBillboardLV())                                                   \
    ROW(int, GetIsPresentee, (), return p.GetAccountData().IsPresentee)                                        \
    ROW(int, GetChangeCoinPointTotal, (), return DB.GetChangeCoinPointTotal())                                 \
    ROW(DWORD, GetPrizeCoinPointTotal, (), return DB.GetPrizeCoinPointTotal())                                 \
    /* The one-argument form resets the prize total to 0. */                                                   \
    ROW(void, SetChangeCoinPointTotal, (int changeTotal, DWORD prizeTotal),                                    \
        DB.SetChangeCoinPointTotal(changeTotal, prizeTotal))                                                   \
    ROW(void, SetChangeCoinPointTotal, (int changeTotal), DB.SetChangeCoinPointTotal(changeTotal, 0))          \
    ROW(void, DataServer_GetCoinReq, (), DB.DataServer_GetCoinReq())                                           \
    ROW(void, DataServer_CoinChangeReq, (int count), DB.DataServer_CoinChangeReq(count))                       \
    ROW(void, DataServer_GetBillboardLV, (), DB.DataServer_GetBillboardLV())                                   \
    ROW(void, DataServer_GetPrize, (), DB.DataServer_GetPrize())                                               \
    ROW(void, DataServer_CheckPrizeItem, (), DB.DataServer_CheckPrizeItem())                                   \
    /* Without an argument one compensation is asked for. */                                                   \
    ROW(void, DataServer_GetExpiation, (int count), DB.DataServer_GetExpiation(count))                         \
    ROW(void, DataServer_GetExpiation, (), DB.DataServer_GetExpiation(1))                                      \
    ROW(void, DataServer_GetExpiationCount, (), DB.DataServer_GetExpiationCount())                             \
    ROW(int, GetExpiationCount, (), return p.GetExpiationCount())                                              \
    /* None outside 0 .. count - 1; the view goes with its compensation. */                                     \
    ROW(IPY_Expiation*, GetExpiationAt, (int index), return ipy::ViewOf<IPY_Expiation>(p.GetExpiationAt(index))) \
    ROW(void, ClearExpiation, (), p.ClearExpiation())                                                          \
    ROW(void, DataServer_GetPetExpiation, (), DB.DataServer_GetPetExpiation())                                 \
    ROW(void, DataServer_GetPetExpiationCount, (), DB.DataServer_GetPetExpiationCount())                       \
    ROW(int, GetPetExpiationCount, (), return p.GetPetExpiationCount())                                        \
    ROW(IPY_PetExpiation*, GetPetExpiationAt, (int index),                                                     \
        return ipy::ViewOf<IPY_PetExpiation>(p.GetPetExpiationAt(index)))                                      \
    ROW(void, ClearPetExpiation, (), p.ClearPetExpiation())                                                    \
    ROW(void, Interface_SendGMLetter, (char* text1, char* text2),                                              \
        DB.Interface_SendGMLetter(ipy::Text(text1), ipy::Text(text2)))                                         \
    /* The fourth value defaults to 0. */                                                                      \
    ROW(void, Rec_ChangeCoinLog, (int value1, int value2, int value3, DWORD value4),                           \
        DB.Rec_ChangeCoinLog(value1, value2, value3, value4))                                                  \
    ROW(void, Rec_ChangeCoinLog, (int value1, int value2, int value3),                                         \
        DB.Rec_ChangeCoinLog(value1, value2, value3, 0))

// The game masters' measures (flags the scripts read; the client-sync flag
// also stops every packet to the player's client), the GM operations, and the
// money-use and appearance values of the data record. An empty pool slot
// reads 0 and stores nothing.
#define IPY_PLAYER_GMCONTROLS_ROWS(ROW, AS, OWN)                                                               \
    ROW(bool, GetIsConfronting, (), return VALUES.IsConfronting != 0)                                          \
    ROW(void, SetIsConfronting, (bool value), VALUES.IsConfronting = value ? 1 : 0)                            \
    ROW(void, SetForbiddenSyncClientState, (bool value),                                                       \
        p.GetConnection().SetForbiddenSyncClientState(value ? 1 : 0))                                          \
    ROW(bool, GetGMForbidenFight, (), return VALUES.GMForbidenFight != 0)                                      \
    ROW(void, SetGMForbidenFight, (bool value), VALUES.GMForbidenFight = value ? 1 : 0)                        \
    ROW(bool, GetGMForbidenTalk, (), return VALUES.GMForbidenTalk != 0)                                        \
    ROW(void, SetGMForbidenTalk, (bool value), VALUES.GMForbidenTalk = value ? 1 : 0)                          \
    ROW(IPY_GMOperManager*, GetGMOperManager, (), return ipy::ViewOf<IPY_GMOperManager>(p.GetGMOperManager())) \
    ROW(int, GetIsHideMask, (), return p.IsEmpty() ? 0 : p.GetPlayerData().IsHideMask)                         \
    /* The low 8 bits. */                                                                                      \
    ROW(void, SetIsHideMask, (int value), if (!p.IsEmpty()) p.GetPlayerData().IsHideMask = BYTE(value))        \
    ROW(int, GetFacePic, (), return p.IsEmpty() ? 0 : int(p.GetPlayerData().FacePic))                          \
    /* Refresh 5 to the player's client and kind 5 to the GameServer. */                                       \
    ROW(void, SetFacePic, (int picture), if (!p.IsEmpty()) p.GetScriptAccess().SetFacePic(picture))            \
    ROW(int, GetUseGoldType, (), return UseGoldType(p))                                                        \
    ROW(void, SetUseGoldType, (int type), if (!p.IsEmpty()) p.GetPlayerData().UseGoldType = BYTE(type))        \
    /* Silver is always paid the third way: the read stores 3 and answers it. */                               \
    ROW(int, GetUseSilverType, (), return UseSilverType(p))                                                    \
    ROW(void, SetUseSilverType, (int type), if (!p.IsEmpty()) p.GetPlayerData().UseSilverType = BYTE(type))

// Chat, notices and answers to the client, shop lists, and the chat pacing
// and event state the scripts keep. A text goes out byte for byte; None is
// an empty text.
#define IPY_PLAYER_CHAT_ROWS(ROW, AS, OWN)                                                                      \
    /* Nearby: to the clients within 24 cells, the speaker's included. */                                        \
    ROW(void, ChatQing, (char* content, DWORD value, char* extra),                                              \
        CHAT.ChatQing(ipy::Text(content), value, ipy::Text(extra)))                                             \
    /* Area: to every player of the map on all its lines, by the balance server. */                              \
    ROW(void, ChatArea, (char* content, DWORD value, char* extra),                                              \
        CHAT.ChatArea(ipy::Text(content), value, ipy::Text(extra)))                                             \
    /* The other channels go to the GameServer. */                                                               \
    ROW(void, ChatGong, (char* content, DWORD value, char* extra),                                              \
        CHAT.ChatGong(ipy::Text(content), value, ipy::Text(extra)))                                             \
    ROW(void, ChatFamily, (char* content, DWORD value, char* extra),                                            \
        CHAT.ChatFamily(ipy::Text(content), value, ipy::Text(extra)))                                           \
    ROW(void, ChatTeam, (char* content, DWORD value, char* extra),                                              \
        CHAT.ChatTeam(ipy::Text(content), value, ipy::Text(extra)))                                             \
    ROW(void, ChatCountry, (char* content, DWORD value, char* extra),                                           \
        CHAT.ChatCountry(ipy::Text(content), value, ipy::Text(extra)))                                          \
    /* The talk type is cut to 8 bits. */                                                                        \
    ROW(void, ChatMiByID, (int talkType, int targetID, char* content, DWORD value, char* extra),                \
        CHAT.ChatMiByID(talkType, static_cast<DWORD>(targetID), ipy::Text(content), value, ipy::Text(extra)))   \
    ROW(void, ChatMiByName, (int talkType, char* targetName, char* content, DWORD value, char* extra),          \
        CHAT.ChatMiByName(talkType, ipy::Text(targetName), ipy::Text(content), value, ipy::Text(extra)))        \
    /* The first length bytes of the data, zero bytes included; a length past */                                 \
    /* the data is cut to it. */                                                                                 \
    ROW(void, BroadCastAll, (ScriptBytes data, int length),                                                     \
        CHAT.BroadcastAll(std::string(data.Data ? data.Data : "", data.Take(length))))                          \
    ROW(void, SetLastChatTick, (int tick), VALUES.LastChatTick = tick)                                          \
    ROW(int, GetLastChatTick, (), return VALUES.LastChatTick)                                                   \
    ROW(void, SetLastChatContent, (char* text), VALUES.LastChatContent = ipy::Text(text))                       \
    ROW(char*, GetLastChatContent, (), return ipy::ReturnText(VALUES.LastChatContent))                          \
    ROW(void, SetMaxChannelCount, (int count), CHAT.SetMaxChannelCount(count))                                  \
    ROW(int, GetMaxChannelCount, (), return CHAT.GetMaxChannelCount())                                          \
    /* A channel outside the table logs a warning, stores nothing, reads 0. */                                   \
    ROW(void, SetTalkTick, (int channel, int tick), CHAT.SetTalkTick(channel, static_cast<DWORD>(tick)))        \
    ROW(int, GetTalkTick, (int channel), return static_cast<int>(CHAT.GetTalkTick(channel)))                    \
    ROW(void, SetTalkCount, (int channel, int count), CHAT.SetTalkCount(channel, count))                        \
    ROW(int, GetTalkCount, (int channel), return CHAT.GetTalkCount(channel))                                    \
    /* One-byte length fields say at most 255 bytes: a longer text is cut. */                                    \
    ROW(void, Notify, (int type, char* text), CHAT.Notify(type, ipy::Text(text)))                               \
    ROW(void, BigNotify, (char* text), CHAT.BigNotify(ipy::Text(text)))                                         \
    ROW(void, GMAnswer, (char* text), CHAT.GMAnswer(ipy::Text(text)))                                           \
    ROW(void, DebugAnswer, (char* text), CHAT.DebugAnswer(ipy::Text(text)))                                     \
    /* Asserts the list. */                                                                                      \
    ROW(void, BeginShop, (IPY_SellItemList* list), IPY_ASSERT(list); CHAT.BeginShop(*list))                      \
    ROW(void, BeginShopEx, (int npcID), CHAT.BeginShopEx(npcID))                                                \
    ROW(void, ShopResult, (int value, int result), CHAT.ShopResult(value, result))

// Missions, repeat events and the mission descriptions sent to the client.
// The views handed out are deleted with their objects (DelMission,
// ClearRepeat).
#define IPY_PLAYER_MISSIONS_ROWS(ROW, AS, OWN)                                                                 \
    ROW(IPY_RoleMission*, FindMission, (int missionID),                                                        \
        return ipy::ViewOf<IPY_RoleMission>(p.FindMission(static_cast<DWORD>(missionID))))                      \
    ROW(int, GetMissionCount, (), return p.GetMissionCount())                                                  \
    /* The mission of that ID, made (all 0, no properties) when missing. */                                     \
    ROW(IPY_RoleMission*, AddMission, (int missionID),                                                         \
        return ipy::ViewOf<IPY_RoleMission>(p.AddMission(static_cast<DWORD>(missionID))))                       \
    /* Tells the client (8/35) even when there was none (logged). */                                            \
    ROW(void, DelMission, (int missionID), p.DelMission(static_cast<DWORD>(missionID)))                        \
    /* In mission-ID order; None outside 0 .. count - 1. */                                                     \
    ROW(IPY_RoleMission*, GetMissionByIndex, (int index),                                                      \
        return ipy::ViewOf<IPY_RoleMission>(p.GetMissionManager()->GetMissionByIndex(index)))                   \
    /* The event of that ID, made with counter 0 when missing. */                                               \
    ROW(IPY_RoleRepeatEvent*, GetRepeatEvent, (int eventID),                                                   \
        return ipy::ViewOf<IPY_RoleRepeatEvent>(p.GetRepeatEventManager()->GetRepeatEvent(eventID)))            \
    ROW(int, GetRepeatCount, (), return p.GetRepeatEventManager()->GetRepeatCount())                           \
    ROW(IPY_RoleRepeatEvent*, GetRepeatEventAt, (int index),                                                   \
        return ipy::ViewOf<IPY_RoleRepeatEvent>(p.GetRepeatEventManager()->GetRepeatEventAt(index)))            \
    ROW(void, ClearRepeat, (), p.GetRepeatEventManager()->Clear())                                             \
    /* The normal dictionary: named integers by dictionary type (0 when left */                                \
    /* out), saved with the player and shown to nobody. A key longer than the */                                \
    /* save keeps whole is refused with the script error. */                                                    \
    ROW(void, NomalDictAddProperty, (char* key, int value, DWORD dictType),                                    \
        p.GetNomalDict()->NomalDictAddProperty(DictKey(key), value, dictType))                                 \
    ROW(void, NomalDictAddProperty, (char* key, int value),                                                    \
        p.GetNomalDict()->NomalDictAddProperty(DictKey(key), value, 0))                                        \
    ROW(void, NomalDictDelProperty, (char* key, DWORD dictType),                                               \
        p.GetNomalDict()->NomalDictDelProperty(ipy::Text(key), dictType))                                      \
    ROW(void, NomalDictDelProperty, (char* key), p.GetNomalDict()->NomalDictDelProperty(ipy::Text(key), 0))    \
    /* The default (0 when left out) for a missing type or key. */                                              \
    ROW(int, NomalDictGetProperty, (char* key, int defValue, DWORD dictType),                                  \
        return p.GetNomalDict()->NomalDictGetProperty(ipy::Text(key), defValue, dictType))                     \
    ROW(int, NomalDictGetProperty, (char* key, int defValue),                                                  \
        return p.GetNomalDict()->NomalDictGetProperty(ipy::Text(key), defValue, 0))                            \
    ROW(int, NomalDictGetProperty, (char* key), return p.GetNomalDict()->NomalDictGetProperty(ipy::Text(key), 0, 0)) \
    /* Empties the type's entries; the type stays. */                                                           \
    ROW(void, ClearNomalDict, (DWORD dictType), p.GetNomalDict()->ClearNomalDict(dictType))                    \
    ROW(void, ClearNomalDict, (), p.GetNomalDict()->ClearNomalDict(0))                                         \
    ROW(void, ClearAllNomalDict, (), p.GetNomalDict()->ClearAllNomalDict())                                    \
    /* The player's ranks and titles (_IPY_Dienstgrad's view). */                                               \
    ROW(IPY_DienstgradManager*, GetDienstgradManager, (),                                                      \
        return ipy::ViewOf<IPY_DienstgradManager>(p.GetDienstgradManager()))                                   \
    /* The description's or state's bytes to the player's client; None sends nothing. */                         \
    ROW(void, Sync_PlayerMission, (IPY_MissionDescription * description),                                      \
        if (description) p.Sync_PlayerMission(description->BuildSendPack()))                                   \
    ROW(void, Sync_PlayerMissionDesc, (IPY_MissionDesc * state),                                               \
        if (state) p.Sync_PlayerMission(state->Record.GetBuffer()))

// Talk windows: the scripts' value, the place or picture text and the
// message they filled (IPY_TalkMsg), read at the call. Each asserts the
// message; texts go out byte for byte, cut to what their length fields say.
#define IPY_PLAYER_TALK_ROWS(ROW, AS, OWN)                                                                      \
    ROW(void, Talk, (int value, char* text, IPY_TalkMsg* msg),                                                  \
        IPY_ASSERT(msg); CHAT.Talk(static_cast<DWORD>(value), ipy::Text(text), msg->Content()))                 \
    ROW(void, TalkMessage, (int value, char* text, IPY_TalkMsg* msg),                                           \
        IPY_ASSERT(msg); CHAT.TalkMessage(static_cast<DWORD>(value), ipy::Text(text), msg->Content()))          \
    ROW(void, TalkPic, (int value, char* text, IPY_TalkMsg* msg),                                               \
        IPY_ASSERT(msg); CHAT.TalkPic(static_cast<DWORD>(value), ipy::Text(text), msg->Content()))              \
    ROW(void, TalkInfo, (int value, char* text, IPY_TalkMsg* msg),                                              \
        IPY_ASSERT(msg); CHAT.TalkInfo(static_cast<DWORD>(value), ipy::Text(text), msg->Content()))
