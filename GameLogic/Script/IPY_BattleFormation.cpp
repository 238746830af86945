// The battle-formation set's view, one row per method. The methods are the
// set's own, so the frame names no call; it still refuses a view without
// its set.
#include "IPY_BattleFormation.h"

#include "GameLogic/GameWorld/Actors/CBattleFormation.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_BattleFormation, CBattleFormation)

#undef IPY_FRAME
#define IPY_FRAME(trace) ipy::UnnamedInstance(m_Instance, trace)
#define IPY_VIEW IPY_BattleFormation
#define IPY_BOUND f
IPY_DEFINE(IPY_BATTLEFORMATION_ROWS)
