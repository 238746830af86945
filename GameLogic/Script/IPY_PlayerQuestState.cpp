// The player view: the current mission, the skill-use target, automatic
// attack, the settings text and the ticks the scripts pace their own work by.
#include "IPY_PlayerRows.h"

#define ACTION p.GetActionState()
#define VALUES p.GetScriptValues()
#define STATE p.GetStateAccess()

IPY_PLAYER_METHOD(int, GetCurrentMissionID, (), return p.GetActionControl().GetCurrentMissionID())

IPY_PLAYER_METHOD(int, GetUseSkillTagType, (), return ACTION.UseSkillTagType)
IPY_PLAYER_METHOD(void, SetUseSkillTagType, (int type), ACTION.UseSkillTagType = type)
IPY_PLAYER_METHOD(int, GetUseSkillTagID, (), return ACTION.UseSkillTagID)
IPY_PLAYER_METHOD(void, SetUseSkillTagID, (int id), ACTION.UseSkillTagID = id)
IPY_PLAYER_METHOD(int, GetUseSkillPosX, (), return ACTION.UseSkillPosX)
IPY_PLAYER_METHOD(void, SetUseSkillPosX, (int x), ACTION.UseSkillPosX = x)
IPY_PLAYER_METHOD(int, GetUseSkillPosY, (), return ACTION.UseSkillPosY)
IPY_PLAYER_METHOD(void, SetUseSkillPosY, (int y), ACTION.UseSkillPosY = y)
IPY_PLAYER_METHOD(void, ClearUseSkillRec, (),
                  ACTION.UseSkill = 0; ACTION.UseSkillTagType = 0; ACTION.UseSkillTagID = 0; ACTION.UseSkillPosX = 0;
                  ACTION.UseSkillPosY = 0)

IPY_PLAYER_METHOD(void, SetAutoAtk, (int type, int skillID),
                  ACTION.AutoAtkType = static_cast<BYTE>(type);
                  ACTION.AutoSkillID = static_cast<WORD>(skillID))
IPY_PLAYER_METHOD(int, GetAutoAtkType, (), return ACTION.AutoAtkType)
IPY_PLAYER_METHOD(int, GetAutoSkillID, (), return ACTION.AutoSkillID)
IPY_PLAYER_METHOD(void, ClearAutoAtk, (), ACTION.AutoAtkType = 0; ACTION.AutoSkillID = 0)

IPY_PLAYER_METHOD(char*, GetSetting, (), return ipy::ReturnText(p.GetAttributeSetters().GetSetting()))
IPY_PLAYER_METHOD(void, SetSetting, (char* text), p.GetAttributeSetters().SetSetting(ipy::Text(text)))

IPY_PLAYER_METHOD(int, GetRestoreTime, (), return VALUES.RestoreTime)
IPY_PLAYER_METHOD(void, SetRestoreTime, (int time), VALUES.RestoreTime = time)
IPY_PLAYER_METHOD(int, GetLastBattleTick, (), return ACTION.LastBattleTick)
IPY_PLAYER_METHOD(void, SetLastBattleTick, (int tick), ACTION.LastBattleTick = tick)
IPY_PLAYER_METHOD(void, SetAttackTick, (int tick), ACTION.AttackTick = tick)
IPY_PLAYER_METHOD(int, GetProcessEquipDurgTick, (), return VALUES.ProcessEquipDurgTick)
IPY_PLAYER_METHOD(void, SetProcessEquipDurgTick, (int tick), VALUES.ProcessEquipDurgTick = tick)
IPY_PLAYER_METHOD(int, GetPersistBuffTick, (), return STATE.GetPersistBuffTick())
IPY_PLAYER_METHOD(void, SetPersistBuffTick, (int tick), STATE.SetPersistBuffTick(tick))
IPY_PLAYER_METHOD(int, GetTeamHPMPSyncTick, (), return STATE.GetTeamHPMPSyncTick())
IPY_PLAYER_METHOD(void, SetTeamHPMPSyncTick, (int tick), STATE.SetTeamHPMPSyncTick(tick))
IPY_PLAYER_METHOD(int, GetPosInfoTick, (), return STATE.GetPosInfoTick())
IPY_PLAYER_METHOD(void, SetPosInfoTick, (int tick), STATE.SetPosInfoTick(tick))
