#pragma once
// A player's mails as the database server listed them, in the order they
// came, one per mail ID, and the mail whose detail came last (the current
// mail from the database server). The list owns its mails.
#include <string>

#include "PlayerMail.h"
#include "foundation/AList.h"

struct tagDBMailInfo;

class PlayerMailList
{
public:
    PlayerMailList() = default;
    PlayerMailList(const PlayerMailList&) = delete;
    PlayerMailList& operator=(const PlayerMailList&) = delete;

    // Deletes every mail; no mail is current afterwards.
    void Clear();
    // The mail of that ID, or null.
    PlayerMail* FindMail(const std::string& mailID) const;
    // A new mail from a list entry, its detail not loaded. A second mail of
    // the same ID is refused (null) and the first one stays.
    PlayerMail* AddMailFromInfo(const tagDBMailInfo& info);
    int GetMailCount() const { return m_Mails.GetCount(); }
    // Null outside 0 .. count - 1.
    PlayerMail* GetMailAt(int index) const { return m_Mails.GetAt(index); }

    // A day has passed: every mail whose detail is loaded is a day older
    // (its 8-bit day count wraps).
    void ProcessMailOnDay();

    // The mail whose detail came last; a mail of the list, or null.
    void SetCurrentMailFromDataServer(PlayerMail* mail) { m_Current = mail; }
    PlayerMail* GetCurrentMailFromDataServer() const { return m_Current; }

private:
    AList<PlayerMail> m_Mails{true, 10};
    PlayerMail* m_Current = nullptr;
};
