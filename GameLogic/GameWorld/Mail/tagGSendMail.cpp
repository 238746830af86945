/*
 * Builds the send-mail packet in two steps. MakeSendMailPack copies a PlayerMail and its
 * attachments into a tagGSendMail, shortening what would not fit the packet's length and count
 * fields. GetBuffer then writes the head with the content and lets each attachment append itself.
 */
#include "tagGSendMail.h"

#include <cstring>

#include "PlayerMail.h"
#include "foundation/ByteCursor.h"

tagGSendMail::tagGSendMail()
    : PlayerID(0), ReceverID(0), TitleUseSysMessage(0), ContentUseSysMessage(0), Money(0), LetterType(0)
{
    std::memset(MailID, 0, sizeof MailID);
    std::memset(SenderName, 0, sizeof SenderName);
    std::memset(Title, 0, sizeof Title);
}

int tagGSendMail::GetLength() const
{
    // An attachment with 5 bytes of user data adds 166, which is 161 fixed bytes plus 5.
    int total = FixedLength + static_cast<int>(Content.size());
    for (const tagGMailItem& item : Items)
        total += item.GetLength();
    return total;
}

std::string tagGSendMail::GetBuffer() const
{
    // Covers only the part before the attachments; each of them makes its own room in Write.
    const int head = FixedLength + static_cast<int>(Content.size());
    std::string out(head, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, head, Cmd);
    WriteBYTE(buf, pos, head, SubCmd);
    WriteDWORD(buf, pos, head, PlayerID);
    WriteDWORD(buf, pos, head, ReceverID);
    WriteBuffer(buf, pos, head, MailID, sizeof MailID);
    WriteBuffer(buf, pos, head, SenderName, sizeof SenderName);
    WriteBuffer(buf, pos, head, Title, sizeof Title);
    // The length is written in 16 bits, so the content must not exceed 65535 bytes;
    // MakeSendMailPack sees to that.
    WriteWORD(buf, pos, head, static_cast<WORD>(Content.size()));
    WriteBuffer(buf, pos, head, Content.data(), static_cast<int>(Content.size()));
    WriteBYTE(buf, pos, head, TitleUseSysMessage);
    WriteBYTE(buf, pos, head, ContentUseSysMessage);
    WriteDWORD(buf, pos, head, Money);
    WriteBYTE(buf, pos, head, LetterType);
    WriteBYTE(buf, pos, head, 0);
    // In one byte 256 attachments would be written as 0, so whoever fills Items has to stay within
    // 255.
    WriteBYTE(buf, pos, head, static_cast<BYTE>(Items.size()));
    // Appending may move the text, so the head has to be complete by now: buf is not valid after
    // the first attachment.
    for (const tagGMailItem& item : Items)
        item.Write(out);
    return out;
}

std::string MakeSendMailPack(const PlayerMail& mail, DWORD playerID)
{
    const tagDBMailList& data = mail.GetData();
    tagGSendMail pack;
    // The sender comes from the argument; the SenderID stored in the mail is not sent.
    pack.PlayerID = playerID;
    pack.ReceverID = data.ReceverID;
    // The whole field is copied, including the bytes behind the end of the text.
    std::memcpy(pack.MailID, data.MailID, sizeof pack.MailID);
    std::memcpy(pack.SenderName, data.SenderName, sizeof pack.SenderName);
    std::memcpy(pack.Title, data.Title, sizeof pack.Title);
    // The content goes only up to its first zero byte.
    const size_t zero = data.Content.find('\0');
    // Five bytes "ab", zero, "cd" are sent as "ab". The second cut keeps the length within its 16
    // bits.
    pack.Content = data.Content.substr(0, zero == std::string::npos ? data.Content.size() : zero).substr(0, 0xFFFF);
    pack.Money = data.Money;
    pack.LetterType = data.LetterType;
    pack.TitleUseSysMessage = data.TitleUseSysMessage;
    pack.ContentUseSysMessage = data.ContentUseSysMessage;
    // The attachment count travels in one byte: no more than 255 are sent, so
    // the count always says what follows.
    const int count = mail.GetMailItemCount() < 255 ? mail.GetMailItemCount() : 255;
    for (int i = 0; i < count; ++i)
    {
        const MailItem* item = mail.GetMailItem(i);
        const tagDBMailItemList& src = item->GetData();
        tagGMailItem rec;
        // The ID comes from the mail and not from the attachment, whose own MailID may be empty or
        // differ.
        std::memcpy(rec.MailID, data.MailID, sizeof rec.MailID);
        rec.ItemID = src.ItemID;
        std::memcpy(rec.ItemGUID, src.ItemGUID, sizeof rec.ItemGUID);
        rec.Count = src.Count;
        rec.ItemStarLV = src.ItemStarLV;
        rec.IdentifyPar = src.IdentifyPar;
        rec.CurDurg = src.CurDurg;
        rec.MaxDurg = src.MaxDurg;
        rec.CanPlaceStoneCount = src.CanPlaceStoneCount;
        rec.ItemProperty = src.ItemProperty;
        rec.SoulProperty = src.SoulProperty;
        rec.Maker = src.Maker;
        std::memcpy(rec.MakerName, src.MakerName, sizeof rec.MakerName);
        std::memcpy(rec.Stone, src.Stone, sizeof rec.Stone);
        // Write takes the length from this text, so src.UserDataLen is not needed.
        rec.UserData = src.UserData;
        pack.Items.push_back(std::move(rec));
    }
    return pack.GetBuffer();
}
