// The player view: notices and views to the client. Texts that are None go
// out as empty texts.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/PlayerState/PlayerNotices.h"
#include "IPY_NotifyCodeList.h"

#define STATE p.GetStateAccess()
#define NOTICES PlayerNotices(p)

IPY_PLAYER_METHOD(void, View_ShowPlayerFace, (int value), STATE.View_ShowPlayerFace(static_cast<BYTE>(value)))
IPY_PLAYER_METHOD(void, View_StartGameEvent, (int value), STATE.View_StartGameEvent(static_cast<BYTE>(value)))
IPY_PLAYER_METHOD(void, View_PlayerUseFastRestore, (int value1, int value2),
                  NOTICES.View_PlayerUseFastRestore(value1, value2))
IPY_PLAYER_METHOD(void, Sync_ExpGetView, (int value), NOTICES.Sync_ExpGetView(value))
IPY_PLAYER_METHOD(void, Sync_DelItemView, (int value1, int value2), NOTICES.Sync_DelItemView(value1, value2))
IPY_PLAYER_METHOD(void, Sync_GetPlayerInfoFail, (int value), NOTICES.Sync_GetPlayerInfoFail(value))
IPY_PLAYER_METHOD(void, Sync_TimeTick, (int value1, int value2, int value3, int value4),
                  NOTICES.Sync_TimeTick(value1, value2, value3, value4))
IPY_PLAYER_METHOD(void, Sync_AddTimeTick, (int value1, int value2, int value3, int value4),
                  NOTICES.Sync_AddTimeTick(value1, value2, value3, value4))
IPY_PLAYER_METHOD(void, Notify_GetExpView, (int value, int kind), NOTICES.Notify_GetExpView(value, kind))
IPY_PLAYER_METHOD(void, Notify_GetExpView, (int value), NOTICES.Notify_GetExpView(value, 0))
IPY_PLAYER_METHOD(void, Sync_ItemCount, (int count), STATE.Sync_ItemCount(static_cast<WORD>(count)))
IPY_PLAYER_METHOD(void, Notify_PackResetOK, (), NOTICES.Notify_PackResetOK())
IPY_PLAYER_METHOD(void, Sync_ShowFbBillboard, (), NOTICES.Sync_ShowFbBillboard())
IPY_PLAYER_METHOD(void, Notify_AttackFail, (int value1, int value2, int value3, int value4, int value5),
                  NOTICES.Notify_AttackFail(value1, value2, value3, value4, value5))
IPY_PLAYER_METHOD(void, Sync_GetItemView, (int value1, int value2), NOTICES.Sync_GetItemView(value1, value2))
IPY_PLAYER_METHOD(void, Notify_PickupItemResult, (int value, int result), NOTICES.Notify_PickupItemResult(value, result))
IPY_PLAYER_METHOD(void, Notify_ItemPutFail, (int value1, int value2, int value3, int value4),
                  NOTICES.Notify_ItemPutFail(value1, value2, value3, value4))
IPY_PLAYER_METHOD(void, Notify_SpecialEventResult, (int result), NOTICES.Notify_SpecialEventResult(result))
IPY_PLAYER_METHOD(void, Sync_GameEventResult, (int result), NOTICES.Sync_GameEventResult(result))
IPY_PLAYER_METHOD(void, NotifyMiddle, (int value, char* text), NOTICES.NotifyMiddle(value, ipy::Text(text)))
IPY_PLAYER_METHOD(void, Sync_FbSystemMessage, (int value1, int value2, char* text),
                  NOTICES.Sync_FbSystemMessage(value1, value2, ipy::Text(text)))
IPY_PLAYER_METHOD(void, Frm_Open, (char* window), NOTICES.Frm_Open(ipy::Text(window)))
IPY_PLAYER_METHOD(void, OpenBubble, (char* text), NOTICES.OpenBubble(ipy::Text(text)))
IPY_PLAYER_METHOD(void, NotifyCode, (char* msgKey, IPY_NotifyCodeList* params),
                  NOTICES.NotifyCode(ipy::Text(msgKey), IPY_NotifyCodeList::ParamsOf(params)))
