/* _IPY_Team: the view of one team IPY_Team and of a copy's teams
 * IPY_TeamManager. The player views its members are given as and come back
 * as are wrapped by _IPY_GameObj; here they are only known, so that they
 * cross the boundary with the shared type table. */
%module IPY_Team
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_Player.h"
#include "GameLogic/Script/IPY_Team.h"
#include "GameLogic/Script/IPY_TeamManager.h"
%}

%import "foundation/ScriptView.h"
%import "foundation/PlayerDefine.h"
%import "GameLogic/Script/IPY_GameObj.h"
%import "GameLogic/Script/IPY_Player.h"

/* The views derive from ScriptView, which the boundary tracks through C++
   alone (ipy_common.i): the scripts need not know it. */
%warnfilter(401) IPY_Team;
%warnfilter(401) IPY_TeamManager;

/* The views' makers are installed by the module registration, not by scripts. */
%ignore InstallMaker;

%include "GameLogic/Script/IPY_Team.h"
%include "GameLogic/Script/IPY_TeamManager.h"
