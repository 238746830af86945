#pragma once
// One mail with its attachments: a player's mail as the database server sent
// it, the mail a player is writing, or the system mail of a world copy.
#include <string>

#include "MailItem.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"
#include "tagDBMailList.h"

class PlayerMail
{
public:
    PlayerMail();
    PlayerMail(const PlayerMail&) = delete;
    PlayerMail& operator=(const PlayerMail&) = delete;

    // The mail's script view, made on the first request; it goes with the
    // mail and survives Clear.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    DWORD GetSenderID() const { return m_Data.SenderID; }
    void SetSenderID(DWORD v) { m_Data.SenderID = v; }
    DWORD GetReceverID() const { return m_Data.ReceverID; }
    void SetReceverID(DWORD v) { m_Data.ReceverID = v; }
    std::string GetMailID() const;
    void SetMailID(const std::string& id);
    BYTE GetMailType() const { return m_Data.MailType; }
    void SetMailType(BYTE v) { m_Data.MailType = v; }
    std::string GetSenderName() const;
    void SetSenderName(const std::string& name);
    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    DWORD GetMoney() const { return m_Data.Money; }
    void SetMoney(DWORD v) { m_Data.Money = v; }
    BYTE GetLetterType() const { return m_Data.LetterType; }
    void SetLetterType(BYTE v) { m_Data.LetterType = v; }
    BYTE GetExistTime() const { return m_Data.ExistTime; }
    void SetExistTime(BYTE v) { m_Data.ExistTime = v; }
    BYTE GetTitleUseSysMessage() const { return m_Data.TitleUseSysMessage; }
    void SetTitleUseSysMessage(BYTE v) { m_Data.TitleUseSysMessage = v; }
    BYTE GetContentUseSysMessage() const { return m_Data.ContentUseSysMessage; }
    void SetContentUseSysMessage(BYTE v) { m_Data.ContentUseSysMessage = v; }
    const std::string& GetContent() const { return m_Data.Content; }
    // Also sets the content length. The length travels in 16 bits, so a longer
    // text keeps its first 65535 bytes.
    void SetContent(const std::string& content);
    DWORD GetSendTick() const { return m_SendTick; }
    void SetSendTick(DWORD v) { m_SendTick = v; }
    const std::string& GetTagName() const { return m_TagName; }
    void SetTagName(const std::string& v) { m_TagName = v; }
    BYTE GetIsLoaded() const { return m_IsLoaded; }
    void SetIsLoaded(BYTE v) { m_IsLoaded = v; }

    // The mail ID becomes a new unique text.
    void GenerateMailID();

    // Appends a new, zeroed attachment and returns it.
    MailItem* AddMailItem();
    MailItem* GetMailItem(int index) const;
    int GetMailItemCount() const;
    void ClearMailItem();

    // Every field zero, no content, no attachment, no tag name, not loaded.
    void Clear();
    // Takes the mail's fields from the database record; attachments, send tick,
    // tag name and the loaded flag stay as they are.
    void Assign(const tagDBMailList& record);
    // Appends an attachment filled from the database record.
    MailItem* AddDBMailItem(const tagDBMailItemList& record);

    const tagDBMailList& GetData() const { return m_Data; }

private:
    tagDBMailList m_Data;
    AList<MailItem> m_Items;
    DWORD m_SendTick = 0;
    std::string m_TagName;
    BYTE m_IsLoaded = 0;
    ScriptViewHolder<PlayerMail> m_View;
};
