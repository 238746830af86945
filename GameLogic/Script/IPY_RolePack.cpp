// The pack view's methods, one row each: the frame names the call
// ("IPY_RolePack::<name>") and asserts m_Instance, then the row forwards to
// the bound pack `p`.
#include "IPY_RolePack.h"

#include "GameLogic/GameWorld/Items/RolePack.h"
#include "IPY_RoleItem.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_RolePack, RolePack)

#define IPY_VIEW IPY_RolePack
#define IPY_BOUND p
IPY_DEFINE(IPY_ROLEPACK_ROWS)
