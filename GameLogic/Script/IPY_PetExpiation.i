/* _IPY_PetExpiation: the view of a pet a player is owed, IPY_PetExpiation,
 * read only. */
%module IPY_PetExpiation
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_PetExpiation.h"
%}

%import "foundation/ScriptView.h"
%warnfilter(401) IPY_PetExpiation;

%include "GameLogic/Script/IPY_PetExpiation.h"
