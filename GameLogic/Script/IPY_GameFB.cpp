#include "IPY_GameFB.h"

#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "IPY_GameFBBillBoard.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

using ipy::Text;

namespace
{
IPY_GameFBBillBoard* ViewOf(GameFBBillBoard* entry)
{
    return entry ? static_cast<IPY_GameFBBillBoard*>(entry->GetIPYObject()) : nullptr;
}
} // namespace

IPY_GameFB::~IPY_GameFB()
{
    m_Instance = nullptr;
}

void IPY_GameFB::InstallMaker()
{
    ScriptViewHolder<GameFB>::InstallMaker([](GameFB& fb) -> ScriptView* {
        auto* view = new IPY_GameFB();
        view->SetInstance(&fb);
        return view;
    });
}

GameFB& IPY_GameFB::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// One row per method: result, name, parameters, then what it does with the
// bound dungeon state `fb`.
#define IPY_FB_METHOD(ret, name, params, ...)          \
    ret IPY_GameFB::name params                        \
    {                                                  \
        GameFB& fb = Bound("IPY_GameFB::" #name);      \
        __VA_ARGS__;                                   \
    }

IPY_FB_METHOD(void, Clear, (), fb.Clear())
IPY_FB_METHOD(int, GetFBStep, (), return fb.GetFBStep())
IPY_FB_METHOD(void, SetFBStep, (int step), fb.SetFBStep(step))
IPY_FB_METHOD(int, GetFBStepTick, (), return fb.GetFBStepTick())
IPY_FB_METHOD(void, SetFBStepTick, (int tick), fb.SetFBStepTick(tick))
IPY_FB_METHOD(int, GetPlayerLogoffTick, (), return fb.GetPlayerLogoffTick())
IPY_FB_METHOD(void, SetPlayerLogoffTick, (int tick), fb.SetPlayerLogoffTick(tick))
IPY_FB_METHOD(int, GetIsSafeClose, (), return fb.GetIsSafeClose())
IPY_FB_METHOD(void, SetIsSafeClose, (int value), fb.SetIsSafeClose(value))
IPY_FB_METHOD(void, SendToFamilyVSListMapFamilyWarEnd, (int value), fb.SendToFamilyVSListMapFamilyWarEnd(value))
IPY_FB_METHOD(void, AddFBPlayer, (int playerID), fb.AddFBPlayer(DWORD(playerID)))
IPY_FB_METHOD(bool, HaveFBPlayer, (int playerID), return fb.HaveFBPlayer(DWORD(playerID)))
IPY_FB_METHOD(void, DeleteLoginFBPlayer, (int playerID), fb.DeleteLoginFBPlayer(DWORD(playerID)))
IPY_FB_METHOD(int, GetGameFBDictByKey, (char* key), return fb.GetGameFBDictByKey(Text(key)))
IPY_FB_METHOD(void, SetGameFBDict, (char* key, int value), fb.SetGameFBDict(Text(key), value))
IPY_FB_METHOD(void, ClearGameFBDict, (), fb.ClearGameFBDict())
IPY_FB_METHOD(int, GetPlayerGameFBDictByKey, (int playerID, char* key),
              return fb.GetPlayerGameFBDictByKey(DWORD(playerID), Text(key)))
IPY_FB_METHOD(void, SetPlayerGameFBDict, (int playerID, char* key, int value),
              fb.SetPlayerGameFBDict(DWORD(playerID), Text(key), value))
IPY_FB_METHOD(void, ClearPlayerGameFBDict, (int playerID), fb.ClearPlayerGameFBDict(DWORD(playerID)))
IPY_FB_METHOD(void, ClearAllPlayerGameFBDict, (), fb.ClearAllPlayerGameFBDict())
IPY_FB_METHOD(int, GetStaticGameFBDictByKey, (char* key), return fb.GetStaticGameFBDictByKey(Text(key)))
IPY_FB_METHOD(void, SetStaticGameFBDict, (char* key, int value), fb.SetStaticGameFBDict(Text(key), value))
IPY_FB_METHOD(void, ClearStaticGameFBDict, (), fb.ClearStaticGameFBDict())
IPY_FB_METHOD(IPY_GameFBBillBoard*, GetFbBillBoardPlayer, (int playerID),
              return ViewOf(fb.GetFbBillBoardPlayer(DWORD(playerID))))
IPY_FB_METHOD(IPY_GameFBBillBoard*, FindFbBillBoardPlayer, (int playerID),
              return ViewOf(fb.FindFbBillBoardPlayer(DWORD(playerID))))
IPY_FB_METHOD(void, DeleteFbBillBoardPlayer, (int playerID), fb.DeleteFbBillBoardPlayer(DWORD(playerID)))
IPY_FB_METHOD(void, SortFbBillBoardPlayer, (), fb.SortFbBillBoardPlayer())
IPY_FB_METHOD(int, GetFbSortBillBoardCount, (), return fb.GetFbSortBillBoardCount())
IPY_FB_METHOD(IPY_GameFBBillBoard*, GetFbSortBillBoardByIndex, (int index),
              return ViewOf(fb.GetFbSortBillBoardByIndex(index)))
IPY_FB_METHOD(void, Broadcast_FbBillboard, (int count), fb.Broadcast_FbBillboard(count))
IPY_FB_METHOD(void, GameServer_RegisterFBInfo, (int value, char* text), fb.GameServer_RegisterFBInfo(value, Text(text)))
IPY_FB_METHOD(void, GameServer_FbInfoRefresh, (int value), fb.GameServer_FbInfoRefresh(value))
