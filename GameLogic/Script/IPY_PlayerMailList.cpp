// The mail list view's methods, one row each: the frame names the call
// ("IPY_PlayerMailList::<name>") and asserts m_Instance, then the row works
// on the bound list `l`.
#include "IPY_PlayerMailList.h"

#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "IPY_FieldText.h"
#include "IPY_PlayerMail.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_PlayerMailList, PlayerMailList)

#define IPY_VIEW IPY_PlayerMailList
#define IPY_BOUND l
IPY_DEFINE(IPY_PLAYERMAILLIST_ROWS)
