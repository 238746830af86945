// The player view: the scripts' extra attributes, the battle values of the
// actor part and the record values that only the scripts interpret. Each
// forwards to the player, whose setters keep the record's widths and send
// the refreshes.
#include "IPY_PlayerRows.h"

#define EXTRA p.GetExtraAttributes()
#define SETTERS p.GetAttributeSetters()
#define STATE p.GetStateAccess()

IPY_DEFINE(IPY_PLAYER_EXATTRS_ROWS)
