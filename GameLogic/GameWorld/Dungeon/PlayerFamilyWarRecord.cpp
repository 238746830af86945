/*
 * Starts a player's war score under the given ID, all else zero or empty.
 */
#include "PlayerFamilyWarRecord.h"

PlayerFamilyWarRecord::PlayerFamilyWarRecord(DWORD playerID)
{
    m_Result.PlayerID = playerID;
}
