/*
 * Turns the bytes of one mail record into fields. The content lies in the middle, so the position
 * of the two flags after it depends on the content length just read. A record that ends early
 * gives 0, yet keeps the fields read up to that point.
 */
#include "tagDBMailList.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

tagDBMailList::tagDBMailList()
{
    Clear();
}

void tagDBMailList::Clear()
{
    SenderID = 0;
    ReceverID = 0;
    std::memset(MailID, 0, sizeof MailID);
    MailType = 0;
    std::memset(SenderName, 0, sizeof SenderName);
    std::memset(Title, 0, sizeof Title);
    Money = 0;
    LetterType = 0;
    ExistTime = 0;
    ContentLen = 0;
    Content.clear();
    TitleUseSysMessage = 0;
    ContentUseSysMessage = 0;
}

int tagDBMailList::ReadData(const BYTE* data, int length, int avail)
{
    // Wipes what an earlier read left, even when the length is refused next.
    Clear();
    if (length != 0 && length < FixedLength)
        return 0;
    const int size = (length != 0 && length < avail) ? length : avail;
    int pos = 0;
    bool whole = true;
    try
    {
        SenderID = ReadDWORD(data, pos, size);
        ReceverID = ReadDWORD(data, pos, size);
        ReadBuffer(data, pos, size, MailID, sizeof MailID);
        MailType = ReadBYTE(data, pos, size);
        ReadBuffer(data, pos, size, SenderName, sizeof SenderName);
        ReadBuffer(data, pos, size, Title, sizeof Title);
        Money = ReadDWORD(data, pos, size);
        LetterType = ReadBYTE(data, pos, size);
        ExistTime = ReadBYTE(data, pos, size);
        WORD contentLen = ReadWORD(data, pos, size);
        // The copy below takes the bytes directly, so the announced length must fit in what is
        // left.
        if (!CursorFits(pos, contentLen, size))
            throw CursorOverrun(pos, contentLen, size);
        Content.assign(reinterpret_cast<const char*>(data) + pos, contentLen);
        ContentLen = contentLen;
        pos += contentLen;
        TitleUseSysMessage = ReadBYTE(data, pos, size);
        ContentUseSysMessage = ReadBYTE(data, pos, size);
    }
    catch (const CursorOverrun&)
    {
        whole = false;
    }
    // The last byte of each text field is forced to zero, which leaves 39, 32 and 20 bytes for
    // text.
    MailID[sizeof MailID - 1] = 0;
    SenderName[sizeof SenderName - 1] = 0;
    Title[sizeof Title - 1] = 0;
    if (!whole)
        return 0;
    // Length 0 means that the caller expects none, so nothing is compared. For length 120 and a
    // record of 115 bytes the difference is logged and 115 is returned.
    if (length != 0 && length != pos)
        GetLog()->Error("Error in tagDBMailList : %s ", BinToHexStr(data, length < avail ? length : avail).c_str());
    return pos;
}
