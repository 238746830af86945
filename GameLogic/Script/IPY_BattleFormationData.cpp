// One battle formation's view, one row per method. The methods are the
// formation's own, so the frame names no call; it still refuses a view
// without its formation.
#include "IPY_BattleFormationData.h"

#include "GameLogic/GameWorld/Actors/CBattleFormationData.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_BattleFormationData, CBattleFormationData)

#undef IPY_FRAME
#define IPY_FRAME(trace) ipy::UnnamedInstance(m_Instance, trace)
#define IPY_VIEW IPY_BattleFormationData
#define IPY_BOUND d
IPY_DEFINE(IPY_BATTLEFORMATIONDATA_ROWS)
