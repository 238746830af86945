#pragma once
// The send-mail packet to the GameServer (group 7, type 2): one mail and its
// attachments, handed on for delivery.
#include <string>
#include <vector>

#include "foundation/BaseType.h"
#include "tagGMailItem.h"

class PlayerMail;

struct tagGSendMail
{
    static constexpr int FixedLength = 115;
    static constexpr BYTE Cmd = 7;
    static constexpr BYTE SubCmd = 2;

    DWORD PlayerID;
    DWORD ReceverID;
    char MailID[40];
    char SenderName[33];
    char Title[21];
    std::string Content;   // at most 65535 bytes; its length is ContentLen
    BYTE TitleUseSysMessage;
    BYTE ContentUseSysMessage;
    DWORD Money;
    BYTE LetterType;
    std::vector<tagGMailItem> Items;   // their count is MailItemCount

    tagGSendMail();
    int GetLength() const;
    std::string GetBuffer() const;
};

// The bytes of one send-mail packet for the mail. `playerID` is the sending
// player, 0 when the server itself sends the mail.
std::string MakeSendMailPack(const PlayerMail& mail, DWORD playerID);
