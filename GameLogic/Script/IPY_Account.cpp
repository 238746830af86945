/*
 * Generates the account view's method bodies from the header's rows, reading the bound CAccount.
 */
#include "IPY_Account.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Player/CAccount.h"

IPY_DEFINE_FRAME(IPY_Account, CAccount)

#define IPY_VIEW IPY_Account
#define IPY_BOUND v
IPY_DEFINE(IPY_ACCOUNT_ROWS)
