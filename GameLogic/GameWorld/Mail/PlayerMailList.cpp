#include "PlayerMailList.h"

#include <memory>

#include "FixedText.h"
#include "tagDBMailInfo.h"

void PlayerMailList::Clear()
{
    m_Current = nullptr;
    m_Mails.Clear();
}

PlayerMail* PlayerMailList::FindMail(const std::string& mailID) const
{
    for (int i = 0; i < m_Mails.GetCount(); ++i)
        if (PlayerMail* mail = m_Mails.GetAt(i); mail->GetMailID() == mailID)
            return mail;
    return nullptr;
}

PlayerMail* PlayerMailList::AddMailFromInfo(const tagDBMailInfo& info)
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
    m_Mails.Add(mail.get());
    return mail.release();
}

void PlayerMailList::ProcessMailOnDay()
{
    for (int i = 0; i < m_Mails.GetCount(); ++i)
    {
        PlayerMail* mail = m_Mails.GetAt(i);
        if (mail->GetIsLoaded())
            mail->SetExistTime(static_cast<BYTE>(mail->GetExistTime() + 1));
    }
}
