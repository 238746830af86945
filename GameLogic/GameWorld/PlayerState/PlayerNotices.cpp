#include "PlayerNotices.h"

#include "Player.h"
#include "PlayerSends.h"
#include "tagAddTimeTick.h"
#include "tagAttackFail.h"
#include "tagClientOpenFrm.h"
#include "tagDelItemView.h"
#include "tagExpGetView.h"
#include "tagFbSystemMessage.h"
#include "tagGameEventResult.h"
#include "tagGetExpView.h"
#include "tagGetItemView.h"
#include "tagGetPlayerInfoFail.h"
#include "tagItemPutFail.h"
#include "tagNotifyCode.h"
#include "tagNotifyMiddle.h"
#include "tagOpenBubble.h"
#include "tagPackResetOK.h"
#include "tagPickupItemResult.h"
#include "tagPlayerUseFastRestore.h"
#include "tagShowFbBillboard.h"
#include "tagSpecialEventResult.h"
#include "tagTimeTick.h"

template <class Record>
void PlayerNotices::ToClient(const Record& record)
{
    PlayerSends::ToClient(m_Player, record.GetBuffer());
}

template <class Record>
void PlayerNotices::ToSightAndSelf(const Record& record)
{
    PlayerSends::ToSightAndSelf(m_Player, record.GetBuffer());
}

void PlayerNotices::View_PlayerUseFastRestore(int32_t value1, int32_t value2)
{
    tagPlayerUseFastRestore r;
    r.PlayerID = static_cast<DWORD>(m_Player.GetID());
    r.Value1 = static_cast<BYTE>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToSightAndSelf(r);
}

void PlayerNotices::Sync_ExpGetView(int32_t value)
{
    tagExpGetView r;
    r.Value = static_cast<DWORD>(value);
    ToClient(r);
}

void PlayerNotices::Sync_DelItemView(int32_t value1, int32_t value2)
{
    tagDelItemView r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToClient(r);
}

void PlayerNotices::Sync_GetPlayerInfoFail(int32_t value)
{
    tagGetPlayerInfoFail r;
    r.Value = static_cast<DWORD>(value);
    ToClient(r);
}

namespace
{
// The timer and its addition share one layout.
template <class Record>
Record MakeTimeTick(int32_t value1, int32_t value2, int32_t value3, int32_t value4)
{
    Record r;
    r.Value1 = static_cast<BYTE>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    r.Value3 = static_cast<DWORD>(value3);
    r.Value4 = static_cast<BYTE>(value4);
    return r;
}
} // namespace

void PlayerNotices::Sync_TimeTick(int32_t value1, int32_t value2, int32_t value3, int32_t value4)
{
    ToClient(MakeTimeTick<tagTimeTick>(value1, value2, value3, value4));
}

void PlayerNotices::Sync_AddTimeTick(int32_t value1, int32_t value2, int32_t value3, int32_t value4)
{
    ToClient(MakeTimeTick<tagAddTimeTick>(value1, value2, value3, value4));
}

void PlayerNotices::Notify_GetExpView(int32_t value, int32_t kind)
{
    tagGetExpView r;
    r.Value = static_cast<DWORD>(value);
    r.Kind = static_cast<BYTE>(kind);
    ToClient(r);
}

void PlayerNotices::Notify_PackResetOK()
{
    ToClient(tagPackResetOK());
}

void PlayerNotices::Sync_ShowFbBillboard()
{
    ToClient(tagShowFbBillboard());
}

void PlayerNotices::Notify_AttackFail(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5)
{
    tagAttackFail r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    r.Value3 = static_cast<WORD>(value3);
    r.Value4 = static_cast<WORD>(value4);
    r.Value5 = static_cast<BYTE>(value5);
    ToClient(r);
}

void PlayerNotices::Sync_GetItemView(int32_t value1, int32_t value2)
{
    tagGetItemView r;
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<DWORD>(value2);
    ToClient(r);
}

void PlayerNotices::Notify_PickupItemResult(int32_t value, int32_t result)
{
    tagPickupItemResult r;
    r.Value = static_cast<DWORD>(value);
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerNotices::Notify_ItemPutFail(int32_t value1, int32_t value2, int32_t value3, int32_t value4)
{
    tagItemPutFail r;
    r.Value1 = static_cast<BYTE>(value1);
    r.Value2 = static_cast<WORD>(value2);
    r.Value3 = static_cast<BYTE>(value3);
    r.Value4 = static_cast<WORD>(value4);
    ToClient(r);
}

void PlayerNotices::Notify_SpecialEventResult(int32_t result)
{
    tagSpecialEventResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerNotices::Sync_GameEventResult(int32_t result)
{
    tagGameEventResult r;
    r.Result = static_cast<BYTE>(result);
    ToClient(r);
}

void PlayerNotices::NotifyMiddle(int32_t value, const std::string& text)
{
    tagNotifyMiddle r;
    r.Value = static_cast<DWORD>(value);
    r.Text = text;
    ToClient(r);
}

void PlayerNotices::Sync_FbSystemMessage(int32_t value1, int32_t value2, const std::string& text)
{
    tagFbSystemMessage r;
    r.MapID = static_cast<WORD>(m_Player.GetMapID());
    r.Value1 = static_cast<DWORD>(value1);
    r.Value2 = static_cast<BYTE>(value2);
    r.Text = text;
    ToClient(r);
}

void PlayerNotices::Frm_Open(const std::string& window)
{
    tagClientOpenFrm r;
    r.Text = window;
    ToClient(r);
}

void PlayerNotices::OpenBubble(const std::string& text)
{
    tagOpenBubble r;
    r.Text = text;
    ToClient(r);
}

void PlayerNotices::NotifyCode(const std::string& msgKey, const std::vector<tagNotifyStr>& params)
{
    tagNotifyCode r;
    r.Msg = msgKey;
    r.Params = params;
    std::string bytes;
    r.Write(bytes);
    PlayerSends::ToClient(m_Player, bytes);
}
