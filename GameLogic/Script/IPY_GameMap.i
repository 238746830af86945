/* _IPY_GameMap: the scripts' views of a copy's grid: IPY_GameMap, the cell
 * view IPY_GameMapObj and the point IPY_TPoint that the grid's position
 * methods hand back. The map-object view that a cell hands out is wrapped by
 * _IPY_GameObj; here it is only known, so that it crosses the boundary with
 * the shared type table. */
%module IPY_GameMap
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_GameMap.h"
#include "GameLogic/Script/IPY_GameMapObj.h"
#include "GameLogic/Script/IPY_GameObj.h"
#include "GameLogic/Script/IPY_TPoint.h"
%}

%import "foundation/ScriptView.h"
%import "GameLogic/Script/IPY_GameObj.h"

/* The views' common base is the boundary's own business (ipy_common.i). */
%warnfilter(401) IPY_GameMap;
%warnfilter(401) IPY_GameMapObj;
%warnfilter(401) IPY_TPoint;

%include "GameLogic/Script/IPY_GameMap.h"
%include "GameLogic/Script/IPY_GameMapObj.h"
%include "GameLogic/Script/IPY_TPoint.h"
