/* _IPY_GameFB: the scripts' views of a copy's dungeon state, IPY_GameFB, and
 * of one entry of its billboard, IPY_GameFBBillBoard. */
%module IPY_GameFB
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_GameFB.h"
#include "GameLogic/Script/IPY_GameFBBillBoard.h"
%}

%import "foundation/ScriptView.h"

/* The family war a copy hands out is _IPY_Family's view. */
%{
#include "GameLogic/Script/IPY_FamilyVS.h"
%}
%warnfilter(401) IPY_FamilyVS;
%import "GameLogic/Script/IPY_FamilyVS.h"

/* The views' common base is the boundary's own business (ipy_common.i). */
%warnfilter(401) IPY_GameFB;
%warnfilter(401) IPY_GameFBBillBoard;

%include "GameLogic/Script/IPY_GameFB.h"
%include "GameLogic/Script/IPY_GameFBBillBoard.h"
