#pragma once
// The scripts' view of one mail (PlayerMail): a mail of a player's mail
// list, the mail a player writes or the system mail of a world copy. The
// mail makes its view on the first request and deletes it with itself; the
// view survives the mail's Clear. A view that a script makes itself stays
// unbound until SetInstance binds it.
//
// Every method but SetInstance and GetInstance names itself
// ("IPY_PlayerMail::<name>") as the trace point, asserts m_Instance and
// forwards. Texts come back up to their first zero byte; the sender name,
// title and mail ID setters keep at most their field's width less one byte.
// 8-bit fields keep the low bits of what they are given; 32-bit fields come
// back signed.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_MailItem;
class PlayerMail;

// The view's methods (IPY_ViewRows.h); `m` is the bound mail.
#define IPY_PLAYERMAIL_ROWS(ROW, AS, OWN)                                                                   \
    ROW(void, SetIsLoaded, (bool loaded), m.SetIsLoaded(loaded ? 1 : 0))                                    \
    ROW(bool, GetIsLoaded, (), return m.GetIsLoaded() != 0)                                                 \
    ROW(int, GetSenderID, (), return static_cast<int>(m.GetSenderID()))                                     \
    ROW(void, SetSenderID, (int senderID), m.SetSenderID(static_cast<DWORD>(senderID)))                     \
    ROW(int, GetReceverID, (), return static_cast<int>(m.GetReceverID()))                                   \
    ROW(void, SetReceverID, (int receverID), m.SetReceverID(static_cast<DWORD>(receverID)))                 \
    ROW(char*, GetSenderName, (), return ipy::ReturnText(m.GetSenderName()))                                \
    ROW(void, SetSenderName, (char* name), m.SetSenderName(ipy::FieldText(name, 33)))                       \
    ROW(char*, GetTitle, (), return ipy::ReturnText(m.GetTitle()))                                          \
    ROW(void, SetTitle, (char* title), m.SetTitle(ipy::FieldText(title, 21)))                               \
    /* The content as it was set, up to its first zero byte. */                                             \
    ROW(char*, GetContent, (), return ipy::ReturnText(ipy::UpToZero(m.GetContent())))                       \
    /* Also the content length; a text past 65535 bytes keeps its first 65535. */                           \
    ROW(void, SetContent, (char* content), m.SetContent(ipy::Text(content)))                                \
    ROW(int, GetMoney, (), return static_cast<int>(m.GetMoney()))                                           \
    ROW(void, SetMoney, (int money), m.SetMoney(static_cast<DWORD>(money)))                                 \
    ROW(int, GetLetterType, (), return m.GetLetterType())                                                   \
    ROW(void, SetLetterType, (int type), m.SetLetterType(static_cast<BYTE>(type)))                          \
    ROW(int, GetExistTime, (), return m.GetExistTime())                                                     \
    ROW(void, SetExistTime, (int days), m.SetExistTime(static_cast<BYTE>(days)))                            \
    ROW(int, GetMailType, (), return m.GetMailType())                                                       \
    ROW(void, SetMailType, (int type), m.SetMailType(static_cast<BYTE>(type)))                              \
    ROW(void, SetSendTick, (int tick), m.SetSendTick(static_cast<DWORD>(tick)))                             \
    ROW(int, GetSendTick, (), return static_cast<int>(m.GetSendTick()))                                     \
    /* A new, zeroed attachment at the end of the list. */                                                  \
    ROW(IPY_MailItem*, AddMailItem, (), return ipy::ViewOf<IPY_MailItem>(m.AddMailItem()))                  \
    /* Every field zero, every text empty, no attachment, not loaded. */                                    \
    ROW(void, Clear, (), m.Clear())                                                                         \
    /* A new ID text; a mail list still files the mail under its old ID. */                                 \
    ROW(void, GenerateMailID, (), m.GenerateMailID())                                                       \
    ROW(void, SetTagName, (char* name), m.SetTagName(ipy::Text(name)))                                      \
    ROW(char*, GetTagName, (), return ipy::ReturnText(m.GetTagName()))                                      \
    ROW(char*, GetMailID, (), return ipy::ReturnText(m.GetMailID()))                                        \
    ROW(void, SetMailID, (char* mailID), m.SetMailID(ipy::FieldText(mailID, 40)))                           \
    ROW(int, GetMailItemCount, (), return m.GetMailItemCount())                                             \
    /* None outside 0 .. count - 1. */                                                                      \
    ROW(IPY_MailItem*, GetMailItem, (int index), return ipy::ViewOf<IPY_MailItem>(m.GetMailItem(index)))    \
    /* Deletes every attachment with its view. */                                                           \
    ROW(void, ClearMailItem, (), m.ClearMailItem())                                                         \
    ROW(int, GetTitleUseSysMessage, (), return m.GetTitleUseSysMessage())                                   \
    ROW(int, GetContentUseSysMessage, (), return m.GetContentUseSysMessage())                               \
    ROW(void, SetTitleUseSysMessage, (int flag), m.SetTitleUseSysMessage(static_cast<BYTE>(flag)))          \
    ROW(void, SetContentUseSysMessage, (int flag), m.SetContentUseSysMessage(static_cast<BYTE>(flag)))

class IPY_PlayerMail : public ScriptView
{
    IPY_VIEW_FRAME(IPY_PlayerMail, PlayerMail)

    IPY_DECLARE(IPY_PLAYERMAIL_ROWS)
};
