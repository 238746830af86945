// The item-manager view's methods, one row each: the frame names the call
// ("IPY_RoleItemManager::<name>") and asserts m_Instance, then the row
// forwards to the bound manager `m`.
#include "IPY_RoleItemManager.h"

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "IPY_RoleItem.h"
#include "IPY_RolePack.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_RoleItemManager, RoleItemManager)

#define IPY_VIEW IPY_RoleItemManager
#define IPY_BOUND m
IPY_DEFINE(IPY_ROLEITEMMANAGER_ROWS)
