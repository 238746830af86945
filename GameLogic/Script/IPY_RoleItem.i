/* _IPY_RoleItem: the views of a player's items in its packs: the slot view
 * IPY_RoleItem, the pack view IPY_RolePack and the view of all packs
 * IPY_RoleItemManager; the view of a compensation the player is owed,
 * IPY_Expiation; the result holders of the item services and their entries,
 * IPY_IdentifyManager and IPY_IdentifyItem; and the goods list of a shop that
 * a script opens, IPY_SellItemList. The item view IPY_SingleItem is wrapped by
 * _IPY_SingleItem; here it is only known, so that items cross the boundary
 * with the shared type table. */
%module IPY_RoleItem
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_Expiation.h"
#include "GameLogic/Script/IPY_IdentifyItem.h"
#include "GameLogic/Script/IPY_IdentifyManager.h"
#include "GameLogic/Script/IPY_RoleItem.h"
#include "GameLogic/Script/IPY_RoleItemManager.h"
#include "GameLogic/Script/IPY_RolePack.h"
#include "GameLogic/Script/IPY_SellItemList.h"
#include "GameLogic/Script/IPY_SingleItem.h"
%}

%import "foundation/ScriptView.h"
%import "GameLogic/Script/IPY_SingleItem.h"

/* The views' common base (foundation/ScriptView.h) is the boundary's own
   business, not the scripts'. */
%warnfilter(401) IPY_RoleItem;
%warnfilter(401) IPY_RolePack;
%warnfilter(401) IPY_RoleItemManager;
%warnfilter(401) IPY_Expiation;
%warnfilter(401) IPY_IdentifyItem;
%warnfilter(401) IPY_IdentifyManager;
/* The list's game class is the scripts' business only through this view. */
%warnfilter(401) IPY_SellItemList;

/* The user data of a compensation reaches the script as an owned, opaque
   "String *" object: the type has no class and no destroy function, so its
   release frees nothing (the view keeps the bytes) and says so. */
%newobject IPY_Expiation::GetUserData;

/* The makers are installed by the module registration, not by scripts; the
   helpers of the views are not the scripts' either. */
%ignore InstallMaker;
%ignore ViewOf;
%ignore OtherSlot;

%include "GameLogic/Script/IPY_RoleItem.h"
%include "GameLogic/Script/IPY_RolePack.h"
%include "GameLogic/Script/IPY_RoleItemManager.h"
%include "GameLogic/Script/IPY_Expiation.h"
%include "GameLogic/Script/IPY_IdentifyItem.h"
%include "GameLogic/Script/IPY_IdentifyManager.h"
%include "GameLogic/Script/IPY_SellItemList.h"
