/* _IPY_PlayerMail: the views of a player's mail list IPY_PlayerMailList, of
 * one mail IPY_PlayerMail and of one attachment IPY_MailItem. */
%module IPY_PlayerMail
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_MailItem.h"
#include "GameLogic/Script/IPY_PlayerMail.h"
#include "GameLogic/Script/IPY_PlayerMailList.h"
%}

%import "foundation/ScriptView.h"

/* The views derive from ScriptView, which the boundary tracks through C++
   alone (ipy_common.i): the scripts need not know it. */
%warnfilter(401) IPY_MailItem;
%warnfilter(401) IPY_PlayerMail;
%warnfilter(401) IPY_PlayerMailList;

/* An attachment's user data is bytes with a length of the script's own. */
%include "ipy_script_bytes.i"

/* The views' makers are installed by the module registration, not by scripts. */
%ignore InstallMaker;

%include "GameLogic/Script/IPY_MailItem.h"
%include "GameLogic/Script/IPY_PlayerMail.h"
%include "GameLogic/Script/IPY_PlayerMailList.h"
