#include "PlayerClientNotices.h"

#include <cstring>

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerManager.h"
#include "PlayerSends.h"
#include "RolePack.h"
#include "tagClearMissionDict.h"
#include "tagCurExpRate.h"
#include "tagEventMsg.h"
#include "tagExpTaskInfo.h"
#include "tagExpTaskStateRefresh.h"
#include "tagFBEnd.h"
#include "tagFBEventStateRefresh.h"
#include "tagFBHelp.h"
#include "tagFBSpecilSkillState.h"
#include "tagFaBaoTiLianResult.h"
#include "tagFabaoMergeResult.h"
#include "tagFamilyWarTime.h"
#include "tagFightAssistantSystemRespond.h"
#include "tagForgetWarehousePswTime.h"
#include "tagGetNewGuyCountBackwardsAwardResult.h"
#include "tagHPlayerInFamilyInfoRefresh.h"
#include "tagInputFamilyContributeFrm.h"
#include "tagLegendMergeResult.h"
#include "tagMakeItemAnswer.h"
#include "tagNPCShout.h"
#include "tagOneKeyChangeEquipResult.h"
#include "tagPlayerBeRecalledInfo.h"
#include "tagPlayerComboCnt.h"
#include "tagPlayerDownHorse.h"
#include "tagPlayerMoveView.h"
#include "tagPrestigeRewardState.h"
#include "tagProductionState.h"
#include "tagRefreshPresentInfo.h"
#include "tagReincarnationOK.h"
#include "tagRetrievePresentResult.h"
#include "tagRoleIntimateGoodyBagInfo.h"
#include "tagShowNewGuyCountBackwards.h"
#include "tagStarMissionStateRefresh.h"
#include "tagStartExpTaskResult.h"
#include "tagStartFBEventResult.h"
#include "tagStartStarMissionResult.h"
#include "tagStartTeacherEventResult.h"
#include "tagStopExpTaskResult.h"
#include "tagStopFBEventResult.h"
#include "tagStopStarMissionResult.h"
#include "tagStopTeacherEventResult.h"
#include "tagStoreItemRecord.h"
#include "tagTalkArea.h"
#include "tagTalkBattlefield.h"
#include "tagTruckPosQuery.h"
#include "tagXiHongMing.h"

template <class Record>
void PlayerClientNotices::ToClient(const Record& record)
{
    PlayerSends::ToClient(m_Player, record.GetBuffer());
}

template <class Record>
void PlayerClientNotices::ToSightAndSelf(const Record& record)
{
    PlayerSends::ToSightAndSelf(m_Player, record.GetBuffer());
}

// ---- Fixed records of the script's values ----

// Each row: the method, its record, and each parameter with the field it
// fills, cut to the field's width.
void PlayerClientNotices::Notify_TruckPosQuery(int32_t value1, int32_t value2, int32_t value3)
{
    tagTruckPosQuery r;
    r.Value1 = static_cast<WORD>(value1);
    r.Value2 = static_cast<WORD>(value2);
    r.Value3 = static_cast<WORD>(value3);
    ToClient(r);
}

void PlayerClientNotices::Sync_FaBaoTiLianResult(int32_t result)
{
    tagFaBaoTiLianResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_ForgetWarehousePswTime(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5, int32_t value6)
{
    tagForgetWarehousePswTime r;
    r.Value1 = static_cast<WORD>(value1);
    r.Value2 = static_cast<WORD>(value2);
    r.Value3 = static_cast<BYTE>(value3);
    r.Value4 = static_cast<WORD>(value4);
    r.Value5 = static_cast<WORD>(value5);
    r.Value6 = static_cast<BYTE>(value6);
    ToClient(r);
}

void PlayerClientNotices::ReincarnationOK(int32_t result)
{
    tagReincarnationOK r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::FightAssistantSystemRespond(int32_t result)
{
    tagFightAssistantSystemRespond r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_CurExpRate(int32_t rate)
{
    tagCurExpRate r;
    r.Rate = static_cast<DWORD>(rate);
    ToClient(r);
}

void PlayerClientNotices::Sync_FBSpecilSkillState(int32_t value1, int32_t value2)
{
    tagFBSpecilSkillState r;
    r.Value1 = static_cast<WORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_ExpTaskInfo(int32_t value)
{
    tagExpTaskInfo r;
    r.Value = static_cast<DWORD>(value);
    ToClient(r);
}

void PlayerClientNotices::Sync_OneKeyChangeEquipResult(int32_t result)
{
    tagOneKeyChangeEquipResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_FabaoMergeResult(int32_t result)
{
    tagFabaoMergeResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_LegendMergeResult(int32_t result)
{
    tagLegendMergeResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_MakeItemAnswer(int32_t value1, int32_t value2)
{
    tagMakeItemAnswer r;
    r.Value1 = static_cast<BYTE>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_RoleIntimateGoodyBagInfo(int32_t value1, int32_t value2)
{
    tagRoleIntimateGoodyBagInfo r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_RetrievePresentResult(int32_t result)
{
    tagRetrievePresentResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_StartTeacherEventResult(int32_t result)
{
    tagStartTeacherEventResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_StopTeacherEventResult(int32_t result)
{
    tagStopTeacherEventResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_StartFBEventResult(int32_t value1, int32_t value2)
{
    tagStartFBEventResult r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_ClearMissionDict(int32_t value)
{
    tagClearMissionDict r;
    r.Value = static_cast<DWORD>(value);
    ToClient(r);
}

void PlayerClientNotices::Sync_StopFBEventResult(int32_t value1, int32_t value2)
{
    tagStopFBEventResult r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_FBEventStateRefresh(int32_t value1, int32_t value2)
{
    tagFBEventStateRefresh r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_StartExpTaskResult(int32_t result)
{
    tagStartExpTaskResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_StopExpTaskResult(int32_t result)
{
    tagStopExpTaskResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_ExpTaskStateRefresh(int32_t value)
{
    tagExpTaskStateRefresh r;
    r.Value = static_cast<DWORD>(value);
    ToClient(r);
}

void PlayerClientNotices::Sync_StartStarMissionResult(int32_t value1, int32_t value2)
{
    tagStartStarMissionResult r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_StopStarMissionResult(int32_t value1, int32_t value2)
{
    tagStopStarMissionResult r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_StarMissionStateRefresh(int32_t value1, int32_t value2)
{
    tagStarMissionStateRefresh r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToClient(r);
}

void PlayerClientNotices::Sync_EventMsg(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5)
{
    tagEventMsg r;
    r.Value1 = static_cast<BYTE>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    r.Value3 = static_cast<DWORD>(value3);
    r.Value4 = static_cast<DWORD>(value4);
    r.Value5 = static_cast<DWORD>(value5);
    ToClient(r);
}

void PlayerClientNotices::Sync_RefreshPresentInfo(int32_t value1, int32_t value2)
{
    tagRefreshPresentInfo r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToClient(r);
}

void PlayerClientNotices::Frm_ShowNewGuyCountBackwards(int32_t value)
{
    tagShowNewGuyCountBackwards r;
    r.Value = static_cast<DWORD>(value);
    ToClient(r);
}

void PlayerClientNotices::Notify_GetNewGuyCountBackwardsAwardResult(int32_t result)
{
    tagGetNewGuyCountBackwardsAwardResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerClientNotices::Sync_PrestigeRewardState(DWORD value1, bool value2)
{
    tagPrestigeRewardState r;
    r.Value1 = value1;
    r.Value2 = value2 ? 1 : 0;
    ToClient(r);
}

void PlayerClientNotices::Sync_PlayerBeRecalledInfo(DWORD value)
{
    tagPlayerBeRecalledInfo r;
    r.Value = value;
    ToClient(r);
}

void PlayerClientNotices::Sync_NPCShout(DWORD npcID, DWORD value)
{
    tagNPCShout r;
    r.ObjID = npcID;
    r.Value = value;
    std::string bytes;
    r.Write(bytes);
    PlayerSends::ToClient(m_Player, bytes);
}

void PlayerClientNotices::Sync_PlayerComboCnt(WORD count)
{
    tagPlayerComboCnt r;
    r.Count = count;
    ToClient(r);
}

void PlayerClientNotices::View_InputFamilyContributeFrm()
{
    ToClient(tagInputFamilyContributeFrm());
}

void PlayerClientNotices::View_XiHongMing()
{
    ToClient(tagXiHongMing());
}

// ---- Records with the player's values ----

void PlayerClientNotices::Sync_Move(int32_t destX, int32_t destY)
{
    tagPlayerMoveView r;
    r.PosX = static_cast<WORD>(m_Player.GetPosX());
    r.PosY = static_cast<WORD>(m_Player.GetPosY());
    r.DestPosX = static_cast<WORD>(destX);
    r.DestPosY = static_cast<WORD>(destY);
    ToClient(r);
}

void PlayerClientNotices::View_DownHorse()
{
    tagPlayerDownHorse r;
    r.PlayerID = static_cast<DWORD>(m_Player.GetID());
    r.PosX = static_cast<WORD>(m_Player.GetPosX());
    r.PosY = static_cast<WORD>(m_Player.GetPosY());
    ToSightAndSelf(r);
}

void PlayerClientNotices::Notify_ProductionState(int32_t state)
{
    tagProductionState r;
    r.PlayerID = static_cast<DWORD>(m_Player.GetID());
    r.State = static_cast<BYTE>(state);
    ToSightAndSelf(r);
}

void PlayerClientNotices::Notify_FamilyInfoRefresh()
{
    tagHPlayerInFamilyInfoRefresh r;
    r.PlayerID = static_cast<DWORD>(m_Player.GetID());
    const tagDBPlayer& data = m_Player.GetPlayerData();
    r.FamilyName.assign(data.FamilyName, strnlen(data.FamilyName, sizeof data.FamilyName));
    r.FamilyMemberLV = static_cast<BYTE>(m_Player.GetScriptValues().FamilyMemberLV);
    ToSightAndSelf(r);
}

// ---- Records with texts ----

void PlayerClientNotices::Notify_FamilyWarTime(int32_t value1, const std::string& text, int32_t value2)
{
    tagFamilyWarTime r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Text = text;
    r.Value2 = static_cast<BYTE>(value2);
    ToClient(r);
}

void PlayerClientNotices::Frm_FBHelp(const std::string& text)
{
    tagFBHelp r;
    r.Text = text;
    ToClient(r);
}

void PlayerClientNotices::Frm_FBEnd(const std::string& text)
{
    tagFBEnd r;
    r.Text = text;
    ToClient(r);
}

void PlayerClientNotices::Sync_StoreItemRecord(const std::string& text1, int32_t value1, int32_t value2,
                                               int32_t value3, int32_t value4, const std::string& text2)
{
    tagStoreItemRecord r;
    r.Text1 = text1;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<WORD>(value2);
    r.Value3 = static_cast<BYTE>(value3);
    r.Value4 = static_cast<DWORD>(value4);
    r.Text2 = text2;
    ToClient(r);
}

void PlayerClientNotices::Sync_ChatArea(DWORD talkerID, const std::string& text, DWORD value,
                                        const std::string& extra)
{
    Player* talker = curGameWorldManager()->GetPlayerManager()->FindPlayerByID(talkerID);
    if (!talker)
        return;
    tagTalkArea r;
    r.Name = talker->GetName();
    r.TalkerID = talkerID;
    r.Text = text;
    r.Value = value;
    r.Extra = extra;
    ToClient(r);
}

void PlayerClientNotices::Sync_ChatBattlefield(int32_t value1, const std::string& name, const std::string& text,
                                               DWORD value2, const std::string& extra)
{
    tagTalkBattlefield r;
    r.Name = name;
    r.Value1 = static_cast<DWORD>(value1);
    r.Text = text;
    r.Value2 = value2;
    r.Extra = extra;
    ToClient(r);
}

// ---- What the scripts built themselves ----

void PlayerClientNotices::SendFakePack(const std::string& bytes)
{
    PlayerSends::ToClient(m_Player, bytes);
}

void PlayerClientNotices::Sync_PackItem(int32_t packType)
{
    if (RolePack* pack = m_Player.GetItemManager()->GetPack(packType))
        pack->Sync_Refresh();
}
