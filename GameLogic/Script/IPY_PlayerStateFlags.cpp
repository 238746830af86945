// The player view: state flags, ticks and GameServer requests.
#include "IPY_PlayerRows.h"

IPY_PLAYER_METHOD(void, Sync_ClientTick, (), p.GetStateAccess().Sync_ClientTick())
