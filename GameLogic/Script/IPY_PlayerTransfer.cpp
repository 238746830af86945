// The player view: the save body, the scripts' data carried over a change of
// map, mirrors, renaming and the merge server.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"

#define MERGE PlayerMergeTransfer

bool IPY_Player::SetMapTransferUserData(ScriptBytes data, int length)
{
    Player& player = Bound("IPY_Player::SetMapTransferUserData");
    SetTracePoint("IPY_Player::SetMapTransferUserData");
    // A negative length, or one past the buffer, is refused whole; a length
    // past the bytes given keeps only those bytes.
    if (length < 0 || length > PlayerMapArrival::MaxMapTransferUserData)
        return false;
    return player.GetMapArrival().SetMapTransferUserData(std::string(data.Data ? data.Data : "", data.Take(length)));
}

IPY_DEFINE(IPY_PLAYER_TRANSFER_ROWS)
