/* _IPY_Mail: the view of a world copy's mail sender IPY_Mail. The mail views
 * it hands out and takes are _IPY_PlayerMail's; here they are only known, so
 * that they cross the boundary with the shared type table. */
%module IPY_Mail
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_Mail.h"
#include "GameLogic/Script/IPY_PlayerMail.h"
%}

%import "foundation/ScriptView.h"
%warnfilter(401) IPY_PlayerMail;
%import "GameLogic/Script/IPY_PlayerMail.h"

%warnfilter(401) IPY_Mail;

/* The view's maker is installed by the module registration, not by scripts. */
%ignore InstallMaker;

%include "GameLogic/Script/IPY_Mail.h"
