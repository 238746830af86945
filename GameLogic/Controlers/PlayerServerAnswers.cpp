#include "PlayerServerAnswers.h"

#include <algorithm>
#include <string>

#include "GameLogic/GameWorld/Items/Expiation.h"
#include "GameLogic/GameWorld/Items/tagDMGetExpiationExResult.h"
#include "GameLogic/GameWorld/Items/tagDPlayerGetItem.h"
#include "GameLogic/GameWorld/Items/tagExpiation.h"
#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "GameLogic/GameWorld/Mail/tagDBGetPlayerMail.h"
#include "GameLogic/GameWorld/Mail/tagDBMailDetailView.h"
#include "GameLogic/GameWorld/Mail/tagDBMailItemList.h"
#include "GameLogic/GameWorld/Mail/tagDBMailList.h"
#include "GameLogic/GameWorld/NPC/tagPetExpiation.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/PlayerState/tagDServerValueType.h"
#include "GameLogic/GameWorld/World/tagBDStringTypeSend.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ByteCursor.h"
#include "foundation/DateTime.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

namespace
{
const BYTE* AsBytes(const std::string& text)
{
    return reinterpret_cast<const BYTE*>(text.data());
}

int SizeOf(const std::string& text)
{
    return static_cast<int>(text.size());
}

void RunScript(Player& player, const char* className, DWORD now)
{
    GetClientScriptLoader()->RunPlayerMessageScript(player.GetIndex(), className, static_cast<int32_t>(now));
}

// ---- Mail ----

void OnMailList(Player& player, const BYTE* data, int32_t length, DWORD now)
{
    PlayerMailList& mails = player.GetPlayerMail();
    mails.Clear();
    // The mails that came whole are kept, even from a list cut short.
    tagDBGetPlayerMail answer;
    answer.ReadData(data, length);
    for (const tagDBMailInfo& info : answer.Mails)
        mails.AddDBMailInfo(info);
    player.GetServerReplies().WaitingForDBMailType = 0;
    RunScript(player, "DataServer_MailList", now);
}

// Appends the attachments of ItemData (a 32-bit count, then the records) to
// the mail; each is read within what remains of ItemData, and the first that
// does not fit ends the list with its line.
void ReadMailItems(PlayerMail& mail, const std::string& itemData)
{
    const BYTE* items = AsBytes(itemData);
    const int size = SizeOf(itemData);
    if (size < 4)
        return;
    int pos = 0;
    const DWORD count = ReadDWORD(items, pos, size);
    for (DWORD i = 0; i < count && pos < size; ++i)
    {
        tagDBMailItemList record;
        const int used = record.ReadData(items + pos, 0, size - pos);
        if (used == 0)
        {
            GetLog()->Error("Error in tagDBMailItemList : %s ",
                            RecordHexStr(tagDBMailItemList::Layout(), items + pos, size - pos).c_str());
            return;
        }
        mail.AddDBMailItem(record);
        pos += used;
    }
}

void OnMailDetail(Player& player, const BYTE* data, int32_t length, DWORD now)
{
    tagDBMailDetailView answer;
    answer.ReadData(data, length);
    tagDBMailList record;
    const int mailLen = SizeOf(answer.MailData);
    if (record.ReadData(AsBytes(answer.MailData), mailLen, mailLen) == 0)
    {
        // A mail record that does not read names no mail to fill.
        GetLog()->Error("Error in tagDBMailList : %s ",
                        RecordHexStr(tagDBMailList::Layout(), answer.MailData.data(), mailLen).c_str());
        return;
    }
    const std::string mailID = GetFixedText(record.MailID, sizeof record.MailID);
    PlayerMailList& mails = player.GetPlayerMail();
    PlayerMail* mail = mails.FindMail(mailID);
    if (!mail)
    {
        GetLog()->Info("Can Not Find Player Mail. PlayerID = %d, mailID = %s", player.GetID(), mailID.c_str());
        return;
    }
    if (mail->GetMailItemCount() != 0)
    {
        // The detail came again: its attachments replace those held, so that
        // no item is handed out twice.
        GetLog()->Error("GameControlerManager::OnRecvSpecialPacket curPlayerMail->GetMailItemCount() = %d",
                        mail->GetMailItemCount());
        mail->ClearMailItem();
    }
    mail->Assign(record);
    mail->SetIsLoaded(1);
    mails.SetCurrentMailFromDataServer(mail);
    ReadMailItems(*mail, answer.ItemData);
    player.GetServerReplies().WaitingForDBMailType = 0;
    RunScript(player, "DataServer_MailDetail", now);
}

// ---- Prizes and compensations ----

// A compensation names the account it is owed to: one for another account
// reached this player by mistake and is logged and dropped.
bool IsForThisAccount(Player& player, const char* accID, int width, const char* record)
{
    const std::string owed = GetFixedText(accID, width);
    const std::string own = player.GetAccID();
    if (owed == own)
        return true;
    LogObjectError(player.GetSessionID(), player.GetID(), "%s for AccID = %s reached AccID = %s: dropped", record,
                   owed.c_str(), own.c_str());
    return false;
}

// A compensation is handed out once: the same index again is dropped. An
// index of 0 names no compensation in particular and is always taken.
bool IsFirstDelivery(Player& player, DWORD expiationIndex, bool pet)
{
    return expiationIndex == 0 || player.GetDBRequests().AcceptCompensation(expiationIndex, pet);
}

// A value answer of exactly its 5 bytes; any other length is logged and the
// answer dropped, never taken as the value 0.
bool ReadValueAnswer(const BYTE* data, int32_t length, DWORD& value)
{
    if (!data || length != tagDServerValueType::Length)
    {
        GetLog()->Error("Error in tagDServerValueType : %s ",
                        RecordHexStr(tagDServerValueType::Layout(), data, data ? length : 0).c_str());
        return false;
    }
    tagDServerValueType answer;
    int pos = 0;
    answer.Read(data, pos, length);
    value = answer.Value;
    return true;
}

void NotifyValue(Player& player, const BYTE* data, int32_t length, const char* notice)
{
    DWORD value = 0;
    if (!ReadValueAnswer(data, length, value) || value == 0)
        return;
    player.NotifyCode(notice, {static_cast<int32_t>(value)});
}

void OnAccountPrize(Player& player, const BYTE* data, int32_t length, DWORD /*now*/)
{
    // The scripts may ask again, whatever the answer holds.
    player.GetServerReplies().PrizeRequestPending = 0;
    tagDPlayerGetItem prize;
    // A prize of the wrong length was logged by its reader and is dropped.
    if (prize.ReadData(data, length) == 0)
        return;
    if (prize.ItemID == 0)
    {
        player.NotifyCode("Receive_Award_Lost");
        GetLog()->Info("if(Type == gmAccIDSendPrize), if(curPack.ItemID == 0), curPlayerID = %d, ItemID = %d",
                       player.GetID(), 0);
        return;
    }
    tagExpiation record;
    SetFixedText(record.AccID, sizeof record.AccID, player.GetAccID(), sizeof record.AccID - 1);
    record.ExpiationTime = DateTimeNow();
    record.ItemTypeID = prize.ItemID;
    record.Count = prize.Count;
    record.IsBind = prize.IsBind;
    std::string bytes;
    record.Write(bytes);
    if (Expiation* made = player.AddExpiation(AsBytes(bytes), SizeOf(bytes)))
        made->SetExpiationType(1);
    LogObjectWarning(player.GetSessionID(), player.GetID(), "玩家通过奖励接口获得物品准备接收 ID = %d",
                     static_cast<int>(prize.ItemID));
    if (prize.NoticeValue != 0)
        player.NotifyCode("Rgn_VirtualPrize_NoDraw", {static_cast<int32_t>(prize.NoticeValue)});
}

void OnExpiations(Player& player, const BYTE* data, int32_t length, DWORD /*now*/)
{
    tagDMGetExpiationExResult answer;
    answer.ReadData(data, length);
    if (answer.Count == 0)
    {
        player.NotifyCode("System_Recoup_NoItem");
        return;
    }
    const std::string accID = player.GetAccID();
    LogObjectWarning(player.GetSessionID(), player.GetID(), "AccID = %s GetExpiation Count = %d", accID.c_str(),
                     answer.Count);
    // Only the compensations that came whole are added, each once, and only
    // those of this player's account.
    for (const tagExpiation& record : answer.Expiations)
    {
        if (!IsForThisAccount(player, record.AccID, sizeof record.AccID, "tagExpiation") ||
            !IsFirstDelivery(player, record.ExpiationIndex, false))
            continue;
        std::string bytes;
        record.Write(bytes);
        Expiation* made = player.AddExpiation(AsBytes(bytes), SizeOf(bytes));
        if (!made)
            continue;
        made->SetExpiationType(0);
        LogObjectWarning(player.GetSessionID(), player.GetID(), "AccID = %s GetExpiation date = %s", accID.c_str(),
                         made->GetExpiationTime().c_str());
        LogObjectWarning(player.GetSessionID(), player.GetID(), "GetExpiation  ItemTypeID = %d,Count = %d",
                         made->GetItemTypeID(), made->GetCount());
    }
}

void OnPetExpiation(Player& player, const BYTE* data, int32_t length, DWORD /*now*/)
{
    tagBDStringTypeSend answer;
    answer.ReadData(data, length);
    // Bytes beyond the record are logged once here and left out.
    const int size = std::min(SizeOf(answer.Data), tagPetExpiation::Length);
    tagPetExpiation pet;
    pet.ReadData(AsBytes(answer.Data), SizeOf(answer.Data), SizeOf(answer.Data));
    if (pet.ResultFlag == 0)
    {
        player.NotifyCode("GeRen_vkq35_774478");
        return;
    }
    if (!IsForThisAccount(player, pet.AccID, sizeof pet.AccID, "tagPetExpiation") ||
        !IsFirstDelivery(player, pet.ExpiationIndex, true))
        return;
    GetLog()->Warning("AccID = %s GetExpiation date = %s", player.GetAccID().c_str(),
                      FormatDateTimeStr(pet.ExpiationTime).c_str());
    player.AddPetExpiation(AsBytes(answer.Data), size);
}

using AnswerHandler = void (*)(Player&, const BYTE*, int32_t, DWORD);

struct AnswerRow
{
    BYTE Type;
    AnswerHandler Handler;
};

// The counts of what is waiting, each shown in its notice when not 0.
void OnCheckItemPrizeResult(Player& p, const BYTE* d, int32_t n, DWORD)
{
    NotifyValue(p, d, n, "Rgn_VirtualPrize_NoDraw02");
}
void OnExpiationCount(Player& p, const BYTE* d, int32_t n, DWORD)
{
    NotifyValue(p, d, n, "System_Recoup_Item");
}
void OnPetExpiationCount(Player& p, const BYTE* d, int32_t n, DWORD)
{
    NotifyValue(p, d, n, "GeRen_vkq35_650657");
}

constexpr AnswerRow kAnswers[] = {
    {9, &OnMailList},                // gmMailList
    {10, &OnMailDetail},             // gmMailDetail
    {14, &OnAccountPrize},           // gmAccIDSendPrize
    {16, &OnCheckItemPrizeResult},   // gmCheckItemPrizeResult
    {17, &OnExpiationCount},         // gmGetExpiationCount
    {18, &OnExpiations},             // gmGetExpiation
    {111, &OnPetExpiation},          // gmGetPetExpiation
    {112, &OnPetExpiationCount},     // gmGetPetExpiationCount
};
} // namespace

bool PlayerServerAnswers::OnAnswer(Player* player, BYTE type, const BYTE* data, int32_t length, DWORD now)
{
    for (const AnswerRow& row : kAnswers)
        if (row.Type == type)
        {
            // An answer that no request of this player asked for (one meant
            // for the player who held the object before) is dropped.
            if (player && data && length > 0 && player->GetDBRequests().AcceptAnswer(type))
                row.Handler(*player, data, length, now);
            return true;
        }
    return false;
}
