// The player view: trade and requests. The server keeps the trade state, the
// list and the requests and sends the trade packets; the scripts decide.
#include "IPY_PlayerRows.h"
#include "IPY_TradeList.h"

#define TRADE p.GetTrade()

IPY_DEFINE(IPY_PLAYER_TRADE_ROWS)
