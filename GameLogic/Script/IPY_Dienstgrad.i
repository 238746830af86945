/* _IPY_Dienstgrad: the views of a player's ranks and titles,
 * IPY_DienstgradManager and IPY_Dienstgrad. */
%module IPY_Dienstgrad
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_Dienstgrad.h"
%}

%import "foundation/ScriptView.h"
%warnfilter(401) IPY_Dienstgrad;
%warnfilter(401) IPY_DienstgradManager;

%include "GameLogic/Script/IPY_Dienstgrad.h"
