// The attachment view's methods, one row each: the frame names the call
// ("IPY_MailItem::<name>") and asserts m_Instance, then the row works on the
// bound attachment `i`.
#include "IPY_MailItem.h"

#include "GameLogic/GameWorld/Mail/MailItem.h"
#include "IPY_FieldText.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_MailItem, MailItem)

#define IPY_VIEW IPY_MailItem
#define IPY_BOUND i
IPY_DEFINE(IPY_MAILITEM_ROWS)
