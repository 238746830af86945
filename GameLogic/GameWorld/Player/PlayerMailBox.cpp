/*
 * Turns each mail or speaker call into a record, writes the record to bytes and pushes them
 * through the player to one of three destinations: the database server, the GameServer or the
 * client. What the client is shown comes from the player's local mail list, and the requests that
 * change a mail on the database server leave that list alone, so a caller that wants both changed
 * must do both. Asking for the list or for one mail also marks, in the player's server replies,
 * what is being waited for. GM mails take their own path: they are shown one at a time, and
 * showing one deletes it and asks for the next.
 */
#include "PlayerMailBox.h"

#include <cstring>

#include "FixedText.h"
#include "Player.h"
#include "PlayerConnection.h"
#include "SendMailPack.h"
#include "SingleItem.h"
#include "tagGCanSendMail.h"
#include "tagGMAnswerPlayer.h"
#include "tagGSpeaker.h"
#include "tagMDChangeMail.h"
#include "tagMDDeleteMail.h"
#include "tagMDGetMailDetail.h"
#include "tagMDGetMailList.h"
#include "tagMDGetPlayerMailState.h"
#include "tagMailDisappear.h"
#include "tagMailRecvItem.h"
#include "tagMailRecvMoney.h"
#include "tagMailTypeChange.h"
#include "tagOpenLetter.h"
#include "tagRecvLetter.h"
#include "foundation/LogFront.h"

namespace
{
// What the database server waits to answer for the player.
constexpr int32_t kWaitNothing = 0;
constexpr int32_t kWaitMailList = 1;
constexpr int32_t kWaitMailDetail = 2;
// The mail type of a GM's answer: shown apart, never listed as a letter.
constexpr BYTE kGMMailType = 3;
// Days a mail is kept; the client is shown what is left of them.
constexpr int kMailKeepDays = 30;

// The bytes are binary and may hold zeros, so the string's size, not a terminator, tells how much
// to send; the three send methods pass that size on.
template <class Record>
std::string Bytes(const Record& record)
{
    std::string out;
    record.Write(out);
    return out;
}

// A request or notice that names one mail: its 40-byte ID field, cut to it.
template <class Record>
Record ForMail(const std::string& mailID)
{
    // The template argument has to be named by the caller, since it cannot be deduced from the ID;
    // the record needs a fixed MailID array, because its sizeof is the cut length.
    Record record;
    SetFixedText(record.MailID, sizeof record.MailID, mailID);
    return record;
}

// Builds the client's view of one attachment. Both durabilities go through the same conversion by
// item ID, so that the current and the maximum value reach the client in the same unit.
tagLetterItem MakeLetterItem(const MailItem& item)
{
    tagLetterItem out;
    out.ItemID = item.GetItemID();
    out.Count = item.GetCount();
    out.ItemStarLV = item.GetItemStarLV();
    const int32_t itemID = static_cast<int32_t>(item.GetItemID());
    out.CurDurg = static_cast<DWORD>(GetClientDurgValueByItemID(itemID, static_cast<int32_t>(item.GetCurDurg())));
    out.MaxDurg = static_cast<DWORD>(GetClientDurgValueByItemID(itemID, static_cast<int32_t>(item.GetMaxDurg())));
    // One entry goes out for each stone place, in place order: an item with 3 places sends 3
    // entries, whatever GetStone answers for them.
    for (int i = 0; i < item.GetCanPlaceStoneCount(); ++i)
        out.Stones.push_back(item.GetStone(i));
    out.ItemProperty = item.GetItemProperty();
    out.SoulProperty = item.GetSoulProperty();
    out.Maker = item.GetMaker();
    // The name is read only for an item that has a maker; otherwise the record keeps the MakerName
    // it was made with.
    if (item.GetMaker() != 0)
        out.MakerName = item.GetMakerName();
    out.UserData = item.GetUserData();
    return out;
}
}

void PlayerMailBox::SendToDataServer(const std::string& bytes)
{
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}

void PlayerMailBox::SendToGameServer(const std::string& bytes)
{
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdGameServer);
}

void PlayerMailBox::SendToClient(const std::string& bytes)
{
    m_Player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void PlayerMailBox::DataServer_GetMailListReq()
{
    tagMDGetMailList request;
    request.PlayerID = static_cast<DWORD>(m_Player.GetID());
    SendToDataServer(Bytes(request));
    // There is a single waiting mark, so the latest request wins: asking for the list and then for
    // a mail's detail leaves 2, and the wait for the list is no longer recorded.
    m_Player.GetServerReplies().WaitingForDBMailType = kWaitMailList;
}

// Unlike the list and detail requests, this one leaves the waiting mark as it was.
void PlayerMailBox::DataServer_GetPlayerMailState()
{
    tagMDGetPlayerMailState request;
    request.PlayerID = static_cast<DWORD>(m_Player.GetID());
    SendToDataServer(Bytes(request));
}

void PlayerMailBox::DataServer_GetMailDetailReq(const std::string& mailID)
{
    SendToDataServer(Bytes(ForMail<tagMDGetMailDetail>(mailID)));
    m_Player.GetServerReplies().WaitingForDBMailType = kWaitMailDetail;
}

void PlayerMailBox::DataServer_DeleteMail(const std::string& mailID)
{
    SendToDataServer(Bytes(ForMail<tagMDDeleteMail>(mailID)));
}

// The change requests share one record type and differ in the flag they raise. A value such as
// MailType travels beside its own flag, so both have to be set together, and one call asks for one
// change.
void PlayerMailBox::DataServer_SetMailType(const std::string& mailID, BYTE type)
{
    tagMDChangeMail request = ForMail<tagMDChangeMail>(mailID);
    request.SetMailType = 1;
    request.MailType = type;
    SendToDataServer(Bytes(request));
}

void PlayerMailBox::DataServer_SetMailLetterType(const std::string& mailID, BYTE letterType)
{
    tagMDChangeMail request = ForMail<tagMDChangeMail>(mailID);
    request.SetLetterType = 1;
    request.LetterType = letterType;
    SendToDataServer(Bytes(request));
}

void PlayerMailBox::DataServer_ClearMailMoney(const std::string& mailID)
{
    tagMDChangeMail request = ForMail<tagMDChangeMail>(mailID);
    request.ClearMoney = 1;
    SendToDataServer(Bytes(request));
}

void PlayerMailBox::DataServer_ClearMailItem(const std::string& mailID)
{
    tagMDChangeMail request = ForMail<tagMDChangeMail>(mailID);
    request.ClearItem = 1;
    SendToDataServer(Bytes(request));
}

void PlayerMailBox::DataServer_ReturnLetter(const std::string& mailID)
{
    tagMDChangeMail request = ForMail<tagMDChangeMail>(mailID);
    request.ReturnLetter = 1;
    SendToDataServer(Bytes(request));
}

void PlayerMailBox::GameServer_CanSendMailReq(const std::string& text1, const std::string& text2)
{
    tagGCanSendMail request;
    SetFixedText(request.Text1, sizeof request.Text1, text1);
    SetFixedText(request.Text2, sizeof request.Text2, text2);
    SendToGameServer(Bytes(request));
}

void PlayerMailBox::GameServer_UseSpeaker(BYTE kind, const std::string& text, DWORD value, const std::string& text2)
{
    tagGSpeaker speaker;
    speaker.Kind = kind;
    // The text is handed over whole here; only the second text is cut at this point, to the size
    // of its field.
    speaker.Text = text;
    speaker.Value = value;
    SetFixedText(speaker.Text2, sizeof speaker.Text2, text2);
    SendToGameServer(Bytes(speaker));
}

void PlayerMailBox::GameServer_SendMail(const PlayerMail* mail)
{
    if (!mail)
    {
        GetLog()->Error("Player::GameServer_SendMail curMail == NULL");
        return;
    }
    // The pack comes back as finished bytes, so it does not go through Bytes. The mail is only
    // read: an edit mail keeps its content after the send until Clear is called.
    SendToGameServer(MakeSendMailPack(*mail, static_cast<DWORD>(m_Player.GetID())));
}

void PlayerMailBox::Sync_AllMail()
{
    PlayerMailList& mails = m_Player.GetPlayerMail();
    tagRecvLetter list;
    for (int i = 0; i < mails.Count(); ++i)
    {
        const PlayerMail* mail = mails.At(i);
        if (mail->GetMailType() == kGMMailType)
            continue;
        tagLetter letter;
        // The ID is copied as a fixed-width field, terminator or not. The size is taken from the
        // destination, so the mail's own field must be at least as wide.
        std::memcpy(letter.MailID, mail->GetData().MailID, sizeof letter.MailID);
        letter.SenderName = mail->GetSenderName();
        letter.MailType = mail->GetMailType();
        letter.LetterType = mail->GetLetterType();
        letter.Title = mail->GetTitle();
        letter.DaysLeft = static_cast<BYTE>(kMailKeepDays - mail->GetExistTime());
        letter.TitleUseSysMessage = mail->GetTitleUseSysMessage();
        list.Letters.push_back(std::move(letter));
    }
    // Tested after the loop and not on the list's count, because GM mails were skipped: a player
    // holding two GM mails and nothing else gets no message.
    if (list.Letters.empty())
        return;
    // The count travels in one byte: a longer list would be told wrong, so
    // the client gets the first 255 letters (the writer cuts the list there).
    SendToClient(Bytes(list));
}

// The mail is looked up in the local list only. Its content and attachments must therefore have
// been filled in there before this is called; nothing is fetched here.
void PlayerMailBox::Sync_CurrentMail(const std::string& mailID)
{
    PlayerMailList& mails = m_Player.GetPlayerMail();
    PlayerMail* mail = mails.FindMail(mailID);
    if (!mail)
    {
        GetLog()->Error("Player::Sync_CurrentMail mailID = %s not found!", mailID.c_str());
        return;
    }
    if (mail->GetMailType() == kGMMailType)
    {
        // The mark has to be reset before Sync_GMMail below, which sets it to 2 again when another
        // GM mail is left. Done afterwards, the reset would wipe out that new wait.
        m_Player.GetServerReplies().WaitingForDBMailType = kWaitNothing;
        tagGMAnswerPlayer answer;
        answer.Title = mail->GetTitle();
        answer.Content = mail->GetContent();
        SendToClient(Bytes(answer));
        // Deleted only after the answer has been built and sent, since `mail` points into the list
        // and must not be used from here on.
        mails.DeleteMail(mailID);
        DataServer_DeleteMail(mailID);
        // With three GM mails, the first is shown and deleted now and the detail of the second is
        // requested; the third has its turn when the second has been shown.
        Sync_GMMail();
        return;
    }
    tagOpenLetter letter;
    std::memcpy(letter.MailID, mail->GetData().MailID, sizeof letter.MailID);
    letter.SenderName = mail->GetSenderName();
    letter.Title = mail->GetTitle();
    letter.Content = mail->GetContent();
    letter.TitleUseSysMessage = mail->GetTitleUseSysMessage();
    letter.ContentUseSysMessage = mail->GetContentUseSysMessage();
    letter.Money = mail->GetMoney();
    letter.LetterType = mail->GetLetterType();
    for (int i = 0; i < mail->GetMailItemCount(); ++i)
        letter.Items.push_back(MakeLetterItem(*mail->GetMailItem(i)));
    SendToClient(Bytes(letter));
}

void PlayerMailBox::Sync_GMMail()
{
    PlayerMailList& mails = m_Player.GetPlayerMail();
    if (mails.GetMailCount(kGMMailType) == 0)
        return;
    // Stops at the first match, so one call sends at most one detail request, in keeping with the
    // single waiting mark. The list was just told to hold a GM mail, so the loop normally ends by
    // this return.
    for (int i = 0; i < mails.Count(); ++i)
        if (const PlayerMail* mail = mails.At(i); mail->GetMailType() == kGMMailType)
        {
            DataServer_GetMailDetailReq(mail->GetMailID());
            return;
        }
}

void PlayerMailBox::Sync_RecvMailItem(const std::string& mailID)
{
    SendToClient(Bytes(ForMail<tagMailRecvItem>(mailID)));
}

void PlayerMailBox::Sync_RecvMailMoney(const std::string& mailID)
{
    SendToClient(Bytes(ForMail<tagMailRecvMoney>(mailID)));
}

void PlayerMailBox::Sync_MailDisappear(const std::string& mailID)
{
    SendToClient(Bytes(ForMail<tagMailDisappear>(mailID)));
}

// Only the client's display is told; the stored type is changed by DataServer_SetMailType.
void PlayerMailBox::Sync_MailTypeChange(const std::string& mailID, BYTE type)
{
    tagMailTypeChange notice = ForMail<tagMailTypeChange>(mailID);
    notice.MailType = type;
    SendToClient(Bytes(notice));
}
