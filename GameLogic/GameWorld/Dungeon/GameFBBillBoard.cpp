/*
 * Starts a billboard entry under its player's ID, unranked and with no points.
 */
#include "GameFBBillBoard.h"

GameFBBillBoard::GameFBBillBoard(DWORD playerID)
{
    m_Entry.PlayerID = playerID;
}
