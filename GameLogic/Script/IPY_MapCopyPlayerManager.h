#pragma once
// The scripts' view of the players of one world copy (MapCopyPlayerManager):
// lookups, the copy's player limit and the broadcasts of the copy's exam.
// The list makes its view on the first request and deletes it with itself.
// Every method names itself ("IPY_MapCopyPlayerManager::<name>") and
// asserts m_Instance; SetInstance only binds.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_NotifyCodeList;
class IPY_Player;
class IPY_PlayerExam;
class MapCopyPlayerManager;

// The view's methods (IPY_ViewRows.h); `l` is the bound object.
#define IPY_MAPCOPYPLAYERMANAGER_ROWS(ROW, AS, OWN)                                                       \
    ROW(int, GetPlayerCount, (), return l.GetPlayerCount())                                               \
    /* In ascending player ID; None outside the count. */                                                 \
    ROW(IPY_Player*, GetPlayerByIndex, (int index), return IPY_Player::ViewOf(l.GetPlayerByIndex(index))) \
    ROW(IPY_Player*, FindPlayerByID, (int playerID),                                                      \
        return IPY_Player::ViewOf(l.FindPlayerByID(static_cast<DWORD>(playerID))))                        \
    ROW(IPY_Player*, FindPlayerByName, (char* name),                                                      \
        return IPY_Player::ViewOf(l.FindPlayerByName(ipy::Text(name))))                                   \
    ROW(bool, UpdatePlayerNameIndex, (char* oldName, char* newName),                                      \
        return l.UpdatePlayerNameIndex(ipy::Text(oldName), ipy::Text(newName)))                           \
    ROW(int, GetMaxPlayerCount, (), return l.GetMaxPlayerCount())                                         \
    ROW(void, SetMaxPlayerCount, (int count), l.SetMaxPlayerCount(count))                                 \
    ROW(int, GetSendSubjectTick, (), return static_cast<int>(l.GetSendSubjectTick()))                     \
    ROW(void, SetSendSubjectTick, (int tick), l.SetSendSubjectTick(static_cast<DWORD>(tick)))             \
    /* The copy's exam: the question every player of the copy gets. */                                   \
    ROW(IPY_PlayerExam*, GetPlayerExam, (), return ipy::ViewOf<IPY_PlayerExam>(l.GetExam()))              \
    /* The exam broadcasts go to the copy's initialised players. */                                       \
    ROW(void, Broadcast_SubjectToAllPlayer, (), l.Broadcast_SubjectToAllPlayer())                         \
    ROW(void, Broadcast_BeginExam, (), l.Broadcast_BeginExam())                                           \
    ROW(void, Broadcast_EndExam, (), l.Broadcast_EndExam())                                               \
    ROW(void, SortExamPlayerAndBroadcastAll, (int count), l.SortExamPlayerAndBroadcastAll(count))         \
    /* The notice to every player of the copy that is still logged in and has */                          \
    /* finished its login initialisation; None sends no parameter. */                                     \
    ROW(void, BroadcastFB_NotifyCode, (char* code, IPY_NotifyCodeList* params),                           \
        const std::string key = ipy::Text(code);                                                          \
        const std::vector<tagNotifyStr> sent = IPY_NotifyCodeList::ParamsOf(params);                      \
        for (int i = 0; i < l.GetPlayerCount(); ++i) {                                                    \
        Player* player = l.GetPlayerByIndex(i);                                                           \
        if (!player->GetIsLoginOff() && player->GetInitOK())                                              \
        PlayerNotices(*player).NotifyCode(key, sent);                                                     \
        })

class IPY_MapCopyPlayerManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_MapCopyPlayerManager, MapCopyPlayerManager)

    IPY_DECLARE(IPY_MAPCOPYPLAYERMANAGER_ROWS)
};
