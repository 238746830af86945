/*
 * Keeps a mail as one database record plus a list of attachments, and fills both from setters or
 * from received records. Assign takes the mail's own fields and AddDBMailItem then adds one
 * attachment per record; neither removes old attachments, so a mail that is filled again needs
 * Clear or ClearMailItem first. The content and its 16-bit length are set in one place,
 * SetContent.
 */
#include "PlayerMail.h"

#include "FixedText.h"
#include "foundation/CommonHelpers.h"

namespace
{
constexpr size_t MaxContentLen = 0xFFFF;
}

PlayerMail::PlayerMail()
    : m_Items(true, 10)
{
    Clear();
}

std::string PlayerMail::GetMailID() const
{
    return GetFixedText(m_Data.MailID, sizeof m_Data.MailID);
}

void PlayerMail::SetMailID(const std::string& id)
{
    SetFixedText(m_Data.MailID, sizeof m_Data.MailID, id);
}

std::string PlayerMail::GetSenderName() const
{
    return GetFixedText(m_Data.SenderName, sizeof m_Data.SenderName);
}

void PlayerMail::SetSenderName(const std::string& name)
{
    SetFixedText(m_Data.SenderName, sizeof m_Data.SenderName, name);
}

std::string PlayerMail::GetTitle() const
{
    return GetFixedText(m_Data.Title, sizeof m_Data.Title);
}

void PlayerMail::SetTitle(const std::string& title)
{
    SetFixedText(m_Data.Title, sizeof m_Data.Title, title);
}

void PlayerMail::SetContent(const std::string& content)
{
    // Cut before the length is taken: a text of 65536 bytes would otherwise be stored with length
    // 0.
    m_Data.Content = content.substr(0, MaxContentLen);
    m_Data.ContentLen = static_cast<WORD>(m_Data.Content.size());
}

void PlayerMail::GenerateMailID()
{
    // Attachments keep the mail ID they had; the send-mail packet takes this one for them too.
    SetMailID(NewGUIDStr());
}

MailItem* PlayerMail::AddMailItem()
{
    // The list keeps the attachment, so the caller fills it through the pointer but must not
    // delete it.
    MailItem* item = new MailItem();
    m_Items.Add(item, false);
    return item;
}

MailItem* PlayerMail::GetMailItem(int index) const
{
    return m_Items.GetAt(index);
}

int PlayerMail::GetMailItemCount() const
{
    return m_Items.GetCount();
}

void PlayerMail::ClearMailItem()
{
    m_Items.Clear();
}

void PlayerMail::Clear()
{
    m_SendTick = 0;
    // This empties the mail ID as well, so an ID has to be set after Clear, not before.
    m_Data.Clear();
    m_Items.Clear();
    m_TagName.clear();
    m_IsLoaded = 0;
}

void PlayerMail::Assign(const tagDBMailList& record)
{
    m_Data.SenderID = record.SenderID;
    m_Data.ReceverID = record.ReceverID;
    SetFixedText(m_Data.MailID, sizeof m_Data.MailID, GetFixedText(record.MailID, sizeof record.MailID), 39);
    m_Data.MailType = record.MailType;
    SetFixedText(m_Data.SenderName, sizeof m_Data.SenderName, GetFixedText(record.SenderName, sizeof record.SenderName), 32);
    SetFixedText(m_Data.Title, sizeof m_Data.Title, GetFixedText(record.Title, sizeof record.Title), 20);
    m_Data.Money = record.Money;
    m_Data.LetterType = record.LetterType;
    m_Data.ExistTime = record.ExistTime;
    // Goes through SetContent so that ContentLen follows the stored text; the record's own
    // ContentLen is not copied.
    SetContent(record.Content);
    m_Data.TitleUseSysMessage = record.TitleUseSysMessage;
    m_Data.ContentUseSysMessage = record.ContentUseSysMessage;
}

MailItem* PlayerMail::AddDBMailItem(const tagDBMailItemList& record)
{
    MailItem* item = AddMailItem();
    item->Assign(record);
    return item;
}
