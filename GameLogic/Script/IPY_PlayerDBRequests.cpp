// The player view: the account's coins, prizes and compensations on the
// database side, and the records handed over there.
#include "IPY_Expiation.h"
#include "IPY_PetExpiation.h"
#include "IPY_PlayerRows.h"

#define DB p.GetDBRequests()

IPY_DEFINE(IPY_PLAYER_DBREQUESTS_ROWS)
