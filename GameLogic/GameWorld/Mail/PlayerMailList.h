#pragma once
// A player's mails as the database server listed them, one per mail ID and
// kept in the order of their IDs, and the mail whose detail came last (the
// current mail from the database server). The list owns its mails.
#include <string>

#include "PlayerMail.h"
#include "foundation/AIndexListPro.h"
#include "foundation/ScriptViewHolder.h"

struct tagDBMailInfo;

class PlayerMailList : public AIndexListPro<std::string, PlayerMail>
{
public:
    PlayerMailList() : AIndexListPro<std::string, PlayerMail>(true) {}

    // The list's script view, made on the first request; it goes with the list.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    // Deletes every mail; no mail is current afterwards.
    void Clear();
    int Count() const { return GetCount(); }
    // The mail at a position in ID order; null outside 0 .. count - 1.
    PlayerMail* At(int index) const { return GetAt(index); }
    // The mail of exactly that ID, or null.
    PlayerMail* FindMail(const std::string& mailID) { return Find(mailID); }
    // The mail of that ID when there is one; else a new cleared mail whose
    // mail ID is set from the ID, filed under the ID as it was given.
    PlayerMail* AddMail(const std::string& mailID);
    // Deletes the mail of that ID with its attachments; nothing when there is
    // none. When it was the current mail, no mail is current afterwards.
    void DeleteMail(const std::string& mailID);
    // The number of mails of that mail type.
    int GetMailCount(int mailType) const;
    // A new unique ID text, kept as the list's last one and returned.
    const std::string& GenerateMailID();
    // A new mail from a list entry, its detail not loaded. A second mail of
    // the same ID is refused (null) and the first one stays.
    PlayerMail* AddDBMailInfo(const tagDBMailInfo& info);

    // A day has passed: every mail whose detail is loaded is a day older
    // (its 8-bit day count wraps).
    void ProcessMailOnDay();

    // The mail whose detail came last; a mail of the list, or null.
    void SetCurrentMailFromDataServer(PlayerMail* mail) { m_Current = mail; }
    PlayerMail* GetCurrentMailFromDataServer() const { return m_Current; }

private:
    PlayerMail* m_Current = nullptr;
    std::string m_LastMailID;
    ScriptViewHolder<PlayerMailList> m_View;
};
