// The NPC view: battle attributes and the forbidden skill types. The scripts
// compute an NPC's attributes themselves; the setters only store them, through
// the actor's setters, which a summon or pet may answer in its own way.
#include "IPY_NPCRows.h"

IPY_DEFINE(IPY_NPC_BATTLE_ROWS)
