#include "SaveRequests.h"

#include "PlayerConnection.h"
#include "foundation/ByteCursor.h"
#include "tagGSendMail.h"
#include "tagMDChangeMail.h"
#include "tagMDFinishRecharge.h"

namespace
{
// The player's own mail: what it carries left his save when it was sent. A
// letter with neither gold nor attachments moves nothing; a mail the server
// itself sends (no player) comes out of no save.
bool ReadSentMail(const BYTE* bytes, int length, DWORD* playerID)
{
    tagGSendMail mail;
    if (!ReadRecordExactly(bytes, length, mail) || mail.PlayerID == 0 || (mail.Money == 0 && mail.Items.empty()))
        return false;
    if (playerID)
        *playerID = mail.PlayerID;
    return true;
}

// One head serves every change of a mail: only the clearing of its gold or
// its items goes with a save, which took them in. The record names the mail,
// not the player.
bool ReadMailChange(const BYTE* bytes, int length, DWORD* playerID)
{
    tagMDChangeMail change;
    if (!ReadRecordExactly(bytes, length, change) || (change.ClearMoney == 0 && change.ClearItem == 0))
        return false;
    if (playerID)
        *playerID = 0;
    return true;
}

// The order whose gold the save holds is finished at the database side; the
// record names the order, not the player.
bool ReadFinishedRecharge(const BYTE* bytes, int length, DWORD* playerID)
{
    tagMDFinishRecharge finish;
    if (!ReadRecordExactly(bytes, length, finish))
        return false;
    if (playerID)
        *playerID = 0;
    return true;
}
} // namespace

bool SaveRequests::ReadSentRequest(BYTE destination, const char* data, int length, DWORD* playerID)
{
    if (length <= 0 || !data)
        return false;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(data);
    switch (destination)
    {
    case psdGameServer:
        if (length >= 2 && bytes[0] == tagGSendMail::Cmd && bytes[1] == tagGSendMail::SubCmd)
            return ReadSentMail(bytes, length, playerID);
        return false;
    case psdOtherServer:
        if (bytes[0] == tagMDChangeMail::Type)
            return ReadMailChange(bytes, length, playerID);
        if (length >= 2 && bytes[0] == tagMDFinishRecharge::Type && bytes[1] == tagMDFinishRecharge::SubType)
            return ReadFinishedRecharge(bytes, length, playerID);
        return false;
    default:
        return false;
    }
}
