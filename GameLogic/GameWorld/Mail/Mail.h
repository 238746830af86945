#pragma once
// The mail sender of a world copy: the system mail that scripts fill, and the
// send of a mail to the GameServer for delivery.
#include "PlayerMail.h"

class Mail
{
public:
    PlayerMail* GetSystemMail() { return &m_SystemMail; }
    // Sends the mail to the GameServer as a mail of the server itself.
    void GameServer_SendMail(const PlayerMail& mail);

private:
    PlayerMail m_SystemMail;
};
