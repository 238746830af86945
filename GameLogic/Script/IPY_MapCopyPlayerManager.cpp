#include "IPY_MapCopyPlayerManager.h"

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/PlayerState/PlayerNotices.h"
#include "IPY_NotifyCodeList.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_MapCopyPlayerManager::~IPY_MapCopyPlayerManager()
{
    m_Instance = nullptr;
}

void IPY_MapCopyPlayerManager::InstallMaker()
{
    ScriptViewHolder<MapCopyPlayerManager>::InstallMaker([](MapCopyPlayerManager& list) -> ScriptView* {
        auto* view = new IPY_MapCopyPlayerManager();
        view->SetInstance(&list);
        return view;
    });
}

MapCopyPlayerManager& IPY_MapCopyPlayerManager::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound list `l`.
#define IPY_COPYLIST_METHOD(ret, name, params, ...)                       \
    ret IPY_MapCopyPlayerManager::name params                             \
    {                                                                     \
        MapCopyPlayerManager& l = Bound("IPY_MapCopyPlayerManager::" #name); \
        __VA_ARGS__;                                                      \
    }

IPY_COPYLIST_METHOD(int, GetPlayerCount, (), return l.GetPlayerCount())
IPY_COPYLIST_METHOD(IPY_Player*, GetPlayerByIndex, (int index), return IPY_Player::ViewOf(l.GetPlayerByIndex(index)))
IPY_COPYLIST_METHOD(IPY_Player*, FindPlayerByID, (int playerID),
                    return IPY_Player::ViewOf(l.FindPlayerByID(static_cast<DWORD>(playerID))))
IPY_COPYLIST_METHOD(IPY_Player*, FindPlayerByName, (char* name),
                    return IPY_Player::ViewOf(l.FindPlayerByName(ipy::Text(name))))
IPY_COPYLIST_METHOD(bool, UpdatePlayerNameIndex, (char* oldName, char* newName),
                    return l.UpdatePlayerNameIndex(ipy::Text(oldName), ipy::Text(newName)))
IPY_COPYLIST_METHOD(int, GetMaxPlayerCount, (), return l.GetMaxPlayerCount())
IPY_COPYLIST_METHOD(void, SetMaxPlayerCount, (int count), l.SetMaxPlayerCount(count))
IPY_COPYLIST_METHOD(int, GetSendSubjectTick, (), return static_cast<int>(l.GetSendSubjectTick()))
IPY_COPYLIST_METHOD(void, SetSendSubjectTick, (int tick), l.SetSendSubjectTick(static_cast<DWORD>(tick)))
IPY_COPYLIST_METHOD(void, Broadcast_SubjectToAllPlayer, (), l.Broadcast_SubjectToAllPlayer())
IPY_COPYLIST_METHOD(void, Broadcast_BeginExam, (), l.Broadcast_BeginExam())
IPY_COPYLIST_METHOD(void, Broadcast_EndExam, (), l.Broadcast_EndExam())
IPY_COPYLIST_METHOD(void, SortExamPlayerAndBroadcastAll, (int count), l.SortExamPlayerAndBroadcastAll(count))
IPY_COPYLIST_METHOD(void, BroadcastFB_NotifyCode, (char* code, IPY_NotifyCodeList* params),
                    const std::string key = ipy::Text(code);
                    const std::vector<tagNotifyStr> sent = IPY_NotifyCodeList::ParamsOf(params);
                    for (int i = 0; i < l.GetPlayerCount(); ++i) {
                        Player* player = l.GetPlayerByIndex(i);
                        if (!player->GetIsLoginOff() && player->GetInitOK())
                            PlayerNotices(*player).NotifyCode(key, sent);
                    })
