/* _IPY_Account: the scripts' reading of a player's account record,
 * IPY_Account. The player's view hands it out (IPY_Player::GetAccountData);
 * scripts never make or bind one, so the class has neither a constructor
 * nor SetInstance: its six getters are all they see. */
%module IPY_Account
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_Account.h"
%}

%import "foundation/ScriptView.h"
%warnfilter(401) IPY_Account;
%nodefaultctor IPY_Account;
%ignore IPY_Account::SetInstance;

%include "GameLogic/Script/IPY_Account.h"
