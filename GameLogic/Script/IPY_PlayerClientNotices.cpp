// The player view: client notices and result records of the scripts'
// features. Texts that are None go out as empty texts.
#include "IPY_PlayerRows.h"

#include <algorithm>

#include "GameLogic/GameWorld/PlayerState/PlayerClientNotices.h"

// Each use builds a PlayerClientNotices for `p`, the bound player inside a method's body, and the
// object lives only until the end of that statement. The macro therefore works only where `p` is
// in scope, and nothing set on one such object carries over to the next call. Not every method
// below goes through it: Sync_MoveFail and the four-argument NotifyAll call the player directly.
#define NOTICES PlayerClientNotices(p)

// Script texts pass through ipy::Text before they are forwarded. SendFakePack and NotifyAll send
// at most the bytes the script supplied: length 10 with 4 bytes gives 4, and zero or a negative
// length gives 0. The sign is tested before the cast because -1 as size_t would be huge, and
// std::min would then pick the whole buffer. A null Data is replaced by "" so that no null pointer
// is passed on. The count never exceeds length, so it fits back into an int. The shorter NotifyAll
// overloads call the four-argument one with maxCount 0, and includeSelf defaults to true.
IPY_PLAYER_METHOD(void, Notify_TruckPosQuery, (int value1, int value2, int value3),
                  NOTICES.Notify_TruckPosQuery(value1, value2, value3))
IPY_PLAYER_METHOD(void, Sync_FaBaoTiLianResult, (int result), NOTICES.Sync_FaBaoTiLianResult(result))
IPY_PLAYER_METHOD(void, Sync_ForgetWarehousePswTime,
                  (int value1, int value2, int value3, int value4, int value5, int value6),
                  NOTICES.Sync_ForgetWarehousePswTime(value1, value2, value3, value4, value5, value6))
IPY_PLAYER_METHOD(void, ReincarnationOK, (int result), NOTICES.ReincarnationOK(result))
IPY_PLAYER_METHOD(void, FightAssistantSystemRespond, (int result), NOTICES.FightAssistantSystemRespond(result))
IPY_PLAYER_METHOD(void, Sync_CurExpRate, (int rate), NOTICES.Sync_CurExpRate(rate))
IPY_PLAYER_METHOD(void, Sync_FBSpecilSkillState, (int value1, int value2),
                  NOTICES.Sync_FBSpecilSkillState(value1, value2))
IPY_PLAYER_METHOD(void, Sync_PrestigeRewardState, (DWORD value1, bool value2),
                  NOTICES.Sync_PrestigeRewardState(value1, value2))
IPY_PLAYER_METHOD(void, Sync_ExpTaskInfo, (int value), NOTICES.Sync_ExpTaskInfo(value))
IPY_PLAYER_METHOD(void, Sync_PlayerBeRecalledInfo, (DWORD value), NOTICES.Sync_PlayerBeRecalledInfo(value))
IPY_PLAYER_METHOD(void, Sync_NPCShout, (DWORD npcID, DWORD value), NOTICES.Sync_NPCShout(npcID, value))
IPY_PLAYER_METHOD(void, Sync_PlayerComboCnt, (WORD count), NOTICES.Sync_PlayerComboCnt(count))
IPY_PLAYER_METHOD(void, Sync_OneKeyChangeEquipResult, (int result), NOTICES.Sync_OneKeyChangeEquipResult(result))
IPY_PLAYER_METHOD(void, Sync_FabaoMergeResult, (int result), NOTICES.Sync_FabaoMergeResult(result))
IPY_PLAYER_METHOD(void, Sync_LegendMergeResult, (int result), NOTICES.Sync_LegendMergeResult(result))
IPY_PLAYER_METHOD(void, Sync_MakeItemAnswer, (int value1, int value2), NOTICES.Sync_MakeItemAnswer(value1, value2))
IPY_PLAYER_METHOD(void, Sync_RoleIntimateGoodyBagInfo, (int value1, int value2),
                  NOTICES.Sync_RoleIntimateGoodyBagInfo(value1, value2))
IPY_PLAYER_METHOD(void, Sync_RetrievePresentResult, (int result), NOTICES.Sync_RetrievePresentResult(result))
IPY_PLAYER_METHOD(void, Sync_StartTeacherEventResult, (int result), NOTICES.Sync_StartTeacherEventResult(result))
IPY_PLAYER_METHOD(void, Sync_StopTeacherEventResult, (int result), NOTICES.Sync_StopTeacherEventResult(result))
IPY_PLAYER_METHOD(void, Sync_StartFBEventResult, (int value1, int value2),
                  NOTICES.Sync_StartFBEventResult(value1, value2))
IPY_PLAYER_METHOD(void, Sync_ClearMissionDict, (int value), NOTICES.Sync_ClearMissionDict(value))
IPY_PLAYER_METHOD(void, Sync_StopFBEventResult, (int value1, int value2), NOTICES.Sync_StopFBEventResult(value1, value2))
IPY_PLAYER_METHOD(void, Sync_FBEventStateRefresh, (int value1, int value2),
                  NOTICES.Sync_FBEventStateRefresh(value1, value2))
IPY_PLAYER_METHOD(void, Sync_StartExpTaskResult, (int result), NOTICES.Sync_StartExpTaskResult(result))
IPY_PLAYER_METHOD(void, Sync_StopExpTaskResult, (int result), NOTICES.Sync_StopExpTaskResult(result))
IPY_PLAYER_METHOD(void, Sync_ExpTaskStateRefresh, (int value), NOTICES.Sync_ExpTaskStateRefresh(value))
IPY_PLAYER_METHOD(void, Sync_StartStarMissionResult, (int value1, int value2),
                  NOTICES.Sync_StartStarMissionResult(value1, value2))
IPY_PLAYER_METHOD(void, Sync_StopStarMissionResult, (int value1, int value2),
                  NOTICES.Sync_StopStarMissionResult(value1, value2))
IPY_PLAYER_METHOD(void, Sync_StarMissionStateRefresh, (int value1, int value2),
                  NOTICES.Sync_StarMissionStateRefresh(value1, value2))
IPY_PLAYER_METHOD(void, Sync_EventMsg, (int value1, int value2, int value3, int value4, int value5),
                  NOTICES.Sync_EventMsg(value1, value2, value3, value4, value5))
IPY_PLAYER_METHOD(void, Sync_RefreshPresentInfo, (int value1, int value2),
                  NOTICES.Sync_RefreshPresentInfo(value1, value2))
IPY_PLAYER_METHOD(void, Frm_ShowNewGuyCountBackwards, (int value), NOTICES.Frm_ShowNewGuyCountBackwards(value))
IPY_PLAYER_METHOD(void, Notify_GetNewGuyCountBackwardsAwardResult, (int result),
                  NOTICES.Notify_GetNewGuyCountBackwardsAwardResult(result))
IPY_PLAYER_METHOD(void, View_InputFamilyContributeFrm, (), NOTICES.View_InputFamilyContributeFrm())
IPY_PLAYER_METHOD(void, View_XiHongMing, (), NOTICES.View_XiHongMing())

IPY_PLAYER_METHOD(void, Sync_Move, (int destX, int destY), NOTICES.Sync_Move(destX, destY))
IPY_PLAYER_METHOD(void, Sync_MoveFail, (int destX, int destY), p.Sync_MoveFail(destX, destY))
IPY_PLAYER_METHOD(void, View_DownHorse, (), NOTICES.View_DownHorse())
IPY_PLAYER_METHOD(void, Notify_ProductionState, (int state), NOTICES.Notify_ProductionState(state))
IPY_PLAYER_METHOD(void, Notify_FamilyInfoRefresh, (), NOTICES.Notify_FamilyInfoRefresh())

IPY_PLAYER_METHOD(void, Notify_FamilyWarTime, (int value1, char* text, int value2),
                  NOTICES.Notify_FamilyWarTime(value1, ipy::Text(text), value2))
IPY_PLAYER_METHOD(void, Frm_FBHelp, (char* text), NOTICES.Frm_FBHelp(ipy::Text(text)))
IPY_PLAYER_METHOD(void, Frm_FBEnd, (char* text), NOTICES.Frm_FBEnd(ipy::Text(text)))
IPY_PLAYER_METHOD(void, Sync_StoreItemRecord,
                  (char* text1, int value1, int value2, int value3, int value4, char* text2),
                  NOTICES.Sync_StoreItemRecord(ipy::Text(text1), value1, value2, value3, value4, ipy::Text(text2)))
IPY_PLAYER_METHOD(void, Sync_ChatArea, (int talkerID, char* text, DWORD value, char* extra),
                  NOTICES.Sync_ChatArea(static_cast<DWORD>(talkerID), ipy::Text(text), value, ipy::Text(extra)))
IPY_PLAYER_METHOD(void, Sync_ChatBattlefield, (int value1, char* name, char* text, DWORD value2, char* extra),
                  NOTICES.Sync_ChatBattlefield(value1, ipy::Text(name), ipy::Text(text), value2, ipy::Text(extra)))

IPY_PLAYER_METHOD(void, SendFakePack, (ScriptBytes data, int length),
                  const size_t count = length > 0 ? std::min(static_cast<size_t>(length), data.Size) : 0;
                  NOTICES.SendFakePack(std::string(data.Data ? data.Data : "", count)))
IPY_PLAYER_METHOD(void, NotifyAll, (ScriptBytes data, int length, bool includeSelf, int maxCount),
                  const size_t count = length > 0 ? std::min(static_cast<size_t>(length), data.Size) : 0;
                  p.NotifyAll(data.Data ? data.Data : "", static_cast<int>(count), includeSelf, maxCount))
IPY_PLAYER_METHOD(void, NotifyAll, (ScriptBytes data, int length, bool includeSelf),
                  (void)p; NotifyAll(data, length, includeSelf, 0))
IPY_PLAYER_METHOD(void, NotifyAll, (ScriptBytes data, int length), (void)p; NotifyAll(data, length, true, 0))
IPY_PLAYER_METHOD(void, Sync_PackItem, (int packType), NOTICES.Sync_PackItem(packType))
