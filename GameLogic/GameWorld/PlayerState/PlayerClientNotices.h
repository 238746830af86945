#pragma once
// The records with which the scripts' features tell a player's client that a
// step is done: result bytes, states, counters, text panels and chat lines,
// most of them the script's values alone (cut to the widths of their fields),
// a few with the player's ID or position; and the raw bytes that the scripts
// build themselves. Texts longer than their length field can say are cut to
// what it says, so that the client reads a whole record.
//
// It keeps nothing: a sender over one player, made where it is needed.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

class Player;

class PlayerClientNotices
{
public:
    explicit PlayerClientNotices(Player& player) : m_Player(player) {}

    // ---- Fixed records of the script's values, to the client ----
    void Notify_TruckPosQuery(int32_t value1, int32_t value2, int32_t value3);
    void Sync_FaBaoTiLianResult(int32_t result);
    void Sync_ForgetWarehousePswTime(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5,
                                     int32_t value6);
    void ReincarnationOK(int32_t result);
    void FightAssistantSystemRespond(int32_t result);
    void Sync_CurExpRate(int32_t rate);
    void Sync_FBSpecilSkillState(int32_t value1, int32_t value2);
    void Sync_PrestigeRewardState(DWORD value1, bool value2);
    void Sync_ExpTaskInfo(int32_t value);
    void Sync_PlayerBeRecalledInfo(DWORD value);
    // The shout record of an NPC (its ID and the value), to this client only.
    void Sync_NPCShout(DWORD npcID, DWORD value);
    void Sync_PlayerComboCnt(WORD count);
    void Sync_OneKeyChangeEquipResult(int32_t result);
    void Sync_FabaoMergeResult(int32_t result);
    void Sync_LegendMergeResult(int32_t result);
    void Sync_MakeItemAnswer(int32_t value1, int32_t value2);
    void Sync_RoleIntimateGoodyBagInfo(int32_t value1, int32_t value2);
    void Sync_RetrievePresentResult(int32_t result);
    void Sync_StartTeacherEventResult(int32_t result);
    void Sync_StopTeacherEventResult(int32_t result);
    void Sync_StartFBEventResult(int32_t value1, int32_t value2);
    void Sync_ClearMissionDict(int32_t value);
    void Sync_StopFBEventResult(int32_t value1, int32_t value2);
    void Sync_FBEventStateRefresh(int32_t value1, int32_t value2);
    void Sync_StartExpTaskResult(int32_t result);
    void Sync_StopExpTaskResult(int32_t result);
    void Sync_ExpTaskStateRefresh(int32_t value);
    void Sync_StartStarMissionResult(int32_t value1, int32_t value2);
    void Sync_StopStarMissionResult(int32_t value1, int32_t value2);
    void Sync_StarMissionStateRefresh(int32_t value1, int32_t value2);
    void Sync_EventMsg(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5);
    void Sync_RefreshPresentInfo(int32_t value1, int32_t value2);
    void Frm_ShowNewGuyCountBackwards(int32_t value);
    void Notify_GetNewGuyCountBackwardsAwardResult(int32_t result);
    void View_InputFamilyContributeFrm();
    void View_XiHongMing();

    // ---- Records with the player's values ----
    // Where the player stands and where it goes, to the client.
    void Sync_Move(int32_t destX, int32_t destY);
    // To the player's viewers and itself.
    void View_DownHorse();
    void Notify_ProductionState(int32_t state);
    // The record's family name and the player's family member level.
    void Notify_FamilyInfoRefresh();

    // ---- Records with texts, to the client ----
    void Notify_FamilyWarTime(int32_t value1, const std::string& text, int32_t value2);
    void Frm_FBHelp(const std::string& text);
    void Frm_FBEnd(const std::string& text);
    void Sync_StoreItemRecord(const std::string& text1, int32_t value1, int32_t value2, int32_t value3,
                              int32_t value4, const std::string& text2);
    // A nearby chat line of a player online on this map, with its name and
    // ID; nothing when no such player is online.
    void Sync_ChatArea(DWORD talkerID, const std::string& text, DWORD value, const std::string& extra);
    void Sync_ChatBattlefield(int32_t value1, const std::string& name, const std::string& text, DWORD value2,
                              const std::string& extra);

    // ---- What the scripts built themselves ----
    // The bytes as they are, to the client (an empty packet too).
    void SendFakePack(const std::string& bytes);
    // The whole pack of that type, when the player has one.
    void Sync_PackItem(int32_t packType);

private:
    // Through the player's one pair of sends (PlayerSends).
    template <class Record>
    void ToClient(const Record& record);
    template <class Record>
    void ToSightAndSelf(const Record& record);

    Player& m_Player;
};
