/* _IPY_Family: the scripts' views of a dungeon copy's family war,
 * IPY_FamilyVS, of its score, IPY_FamilyWarRecord, and of one player's score
 * in it, IPY_PlayerFamilyWarRecord. The player views the score is sent to
 * are wrapped by _IPY_GameObj; here they are only known, so that they cross
 * the boundary with the shared type table. */
%module IPY_Family
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_FamilyVS.h"
#include "GameLogic/Script/IPY_FamilyWarRecord.h"
#include "GameLogic/Script/IPY_Player.h"
#include "GameLogic/Script/IPY_PlayerFamilyWarRecord.h"
%}

%import "foundation/ScriptView.h"
%import "foundation/PlayerDefine.h"
%import "GameLogic/Script/IPY_GameObj.h"
%import "GameLogic/Script/IPY_Player.h"

/* The views' common base is the boundary's own business (ipy_common.i). */
%warnfilter(401) IPY_FamilyVS;
%warnfilter(401) IPY_FamilyWarRecord;
%warnfilter(401) IPY_PlayerFamilyWarRecord;

%include "GameLogic/Script/IPY_PlayerFamilyWarRecord.h"
%include "GameLogic/Script/IPY_FamilyWarRecord.h"
%include "GameLogic/Script/IPY_FamilyVS.h"
