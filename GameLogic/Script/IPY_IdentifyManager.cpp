// The result holder view's methods, one row each: the frame names the call
// ("IPY_IdentifyManager::<name>") and asserts m_Instance, then the row
// forwards to the bound holder `m`.
#include "IPY_IdentifyManager.h"

#include "GameLogic/GameWorld/Items/IdentifyManager.h"
#include "IPY_IdentifyItem.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_IdentifyManager, IdentifyManager)

#define IPY_VIEW IPY_IdentifyManager
#define IPY_BOUND m
IPY_DEFINE(IPY_IDENTIFYMANAGER_ROWS)
