#pragma once
// The mail sender of a world copy: the system mail that scripts fill, and the
// send of a mail to the GameServer for delivery.
#include "PlayerMail.h"
#include "foundation/ScriptViewHolder.h"

class Mail
{
public:
    Mail() = default;
    Mail(const Mail&) = delete;
    Mail& operator=(const Mail&) = delete;

    // The sender's script view, made on the first request and kept.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    PlayerMail* GetSystemMail() { return &m_SystemMail; }
    // Sends the mail to the GameServer as a mail of the server itself.
    void GameServer_SendMail(const PlayerMail& mail);

private:
    PlayerMail m_SystemMail;
    ScriptViewHolder<Mail> m_View;
};
