#pragma once
// The byte budgets of the two queues of the link to the GameServer, read from
// the settings table ("MapServerSetting.txt") beside the link's address and port
// (edt_ip, edt_port), in bytes:
//   edtGameServerSendBudget  what the queue of frames not yet sent may hold;
//                            a send past it is refused and the link closed
//   edtGameServerRecvBudget  what the queue of frames received and not yet
//                            taken by the game logic may hold; at it, reading
//                            stops until the game logic takes packets
// A missing, empty or invalid value, or one below 1, is the default
// (kDefaultLinkBudgetBytes, 64 MiB). They are read and applied where edt_ip and
// edt_port are read, before connecting; applied to a standing link, they hold
// from then on.
#include "CConfigEx.h"

struct GameServerLinkBudget
{
    int SendBytes;
    int ReceiveBytes;

    static GameServerLinkBudget FromSettings(CConfigEx& config);
    // Hands both to the game-process library; false (with a line) when the
    // library cannot take them.
    bool Apply() const;
};
