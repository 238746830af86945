#pragma once
// The send-mail packet (tagGSendMail) of one mail, with its attachments.
#include <string>

#include "foundation/BaseType.h"

class PlayerMail;

// The bytes of one send-mail packet for the mail. `playerID` is the sending
// player, 0 when the server itself sends the mail.
std::string MakeSendMailPack(const PlayerMail& mail, DWORD playerID);
