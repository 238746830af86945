#include "PlayerMailList.h"

#include <memory>

#include "FixedText.h"
#include "foundation/CommonHelpers.h"
#include "tagDBMailInfo.h"

void PlayerMailList::Clear()
{
    m_Current = nullptr;
    AIndexListPro<std::string, PlayerMail>::Clear();
}

PlayerMail* PlayerMailList::AddMail(const std::string& mailID)
{
    if (PlayerMail* found = FindMail(mailID))
        return found;
    auto mail = std::make_unique<PlayerMail>();
    // A script's id keeps the field's terminating zero; the list still files
    // the mail under the whole id. An id from the database is kept whole.
    mail->SetMailID(mailID.substr(0, sizeof(tagDBMailList::MailID) - 1));
    AddEx(mailID, mail.get());
    return mail.release();
}

void PlayerMailList::DeleteMail(const std::string& mailID)
{
    // The current mail is a mail of the list: it must not outlive it.
    if (m_Current && m_Current == Find(mailID))
        m_Current = nullptr;
    DeleteKey(mailID);
}

int PlayerMailList::GetMailCount(int mailType) const
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->GetMailType() == mailType)
            ++count;
    return count;
}

const std::string& PlayerMailList::GenerateMailID()
{
    m_LastMailID = NewGUIDStr();
    return m_LastMailID;
}

PlayerMail* PlayerMailList::AddDBMailInfo(const tagDBMailInfo& info)
{
    const std::string id = GetFixedText(info.MailID, sizeof info.MailID);
    if (FindMail(id))
        return nullptr;
    auto mail = std::make_unique<PlayerMail>();
    mail->SetMailID(id);
    mail->SetMailType(info.MailType);
    mail->SetLetterType(info.LetterType);
    mail->SetSenderName(GetFixedText(info.SenderName, sizeof info.SenderName));
    mail->SetTitle(GetFixedText(info.Title, sizeof info.Title));
    mail->SetTitleUseSysMessage(info.TitleUseSysMessage);
    mail->SetExistTime(info.ExistTime);
    AddEx(id, mail.get());
    return mail.release();
}

void PlayerMailList::ProcessMailOnDay()
{
    for (int i = 0; i < GetCount(); ++i)
    {
        PlayerMail* mail = GetAt(i);
        if (mail->GetIsLoaded())
            mail->SetExistTime(static_cast<BYTE>(mail->GetExistTime() + 1));
    }
}
