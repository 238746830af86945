// The mail view's methods, one row each: the frame names the call
// ("IPY_PlayerMail::<name>") and asserts m_Instance, then the row works on
// the bound mail `m`.
#include "IPY_PlayerMail.h"

#include "GameLogic/GameWorld/Mail/PlayerMail.h"
#include "IPY_FieldText.h"
#include "IPY_MailItem.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_PlayerMail, PlayerMail)

#define IPY_VIEW IPY_PlayerMail
#define IPY_BOUND m
IPY_DEFINE(IPY_PLAYERMAIL_ROWS)
