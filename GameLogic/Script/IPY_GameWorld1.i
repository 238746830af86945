/* _IPY_GameWorld1: the world facade IPY_GameWorld, the notice parameter list
 * IPY_NotifyCodeList and the views of the map's server records
 * (IPY_DBMapServerInfoManager, IPY_DBMapServerInfo, IPY_BMChangeMapAsk,
 * IPY_DBMissionPubManager, IPY_DBMissionPub). The facades that IPY_GameWorld
 * embeds, the map-object and player views and the copy's player list are
 * wrapped by their own modules; here they are only known, so that results and
 * arguments of their types cross the boundary with the shared type table. */
%module IPY_GameWorld1
%include "ipy_common.i"

%{
#include "GameLogic/Script/IPY_BMChangeMapAsk.h"
#include "GameLogic/Script/IPY_DBMapServerInfo.h"
#include "GameLogic/Script/IPY_DBMapServerInfoManager.h"
#include "GameLogic/Script/IPY_DBMissionPub.h"
#include "GameLogic/Script/IPY_DBMissionPubManager.h"
#include "GameLogic/Script/IPY_GameWorld.h"
#include "GameLogic/Script/IPY_NotifyCodeList.h"
/* The views the facade hands out, complete here: the boundary tracks a view's
   proxies only where it sees that the class is a view (ipy_common.i). */
#include "GameLogic/Script/IPY_GameFB.h"
#include "GameLogic/Script/IPY_GameFlyObjManager.h"
#include "GameLogic/Script/IPY_GameMap.h"
#include "GameLogic/Script/IPY_GameObj.h"
#include "GameLogic/Script/IPY_MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_Player.h"
#include "GameLogic/Script/IPY_MapItemManager.h"
#include "GameLogic/Script/IPY_TeamManager.h"
#include "GameLogic/Script/IPY_Mail.h"

/* The wrappers spell the list's parameter types as its declarations do. */
using std::vector;
%}

/* Data beside a length of the script's own. */
%include "ipy_script_bytes.i"

/* The list's AssignData forms name their parameters "vector< ... > &". */
using std::vector;

%import "foundation/ScriptView.h"
%import "foundation/PlayerDefine.h"
%import "GameLogic/Script/IPY_PlayerManager.h"
%import "GameLogic/Script/IPY_GameNPCManager.h"
%import "GameLogic/Script/IPY_Script.h"
%import "GameLogic/Script/IPY_AllFbNPCManager.h"
%import "GameLogic/Script/IPY_GameObj.h"
%import "GameLogic/Script/IPY_Player.h"
%import "GameLogic/Script/IPY_MapCopyPlayerManager.h"
%import "GameLogic/Script/IPY_GameMap.h"
%import "GameLogic/Script/IPY_GameFB.h"
%import "GameLogic/Script/IPY_MapItemManager.h"
%import "GameLogic/Script/IPY_GameFlyObjManager.h"
%import "GameLogic/Script/IPY_TeamManager.h"
%import "GameLogic/Script/IPY_Mail.h"

/* The record views derive from ScriptView, which the boundary tracks through
   C++ alone (ipy_common.i): the scripts need not know it. */
%warnfilter(401) IPY_BMChangeMapAsk;
%warnfilter(401) IPY_DBMapServerInfo;
%warnfilter(401) IPY_DBMapServerInfoManager;
%warnfilter(401) IPY_DBMissionPub;
%warnfilter(401) IPY_DBMissionPubManager;
%warnfilter(401) IPY_NotifyCodeList;

/* The views' makers are installed by the module registration, not by scripts. */
%ignore InstallMaker;

%include "GameLogic/Script/IPY_BMChangeMapAsk.h"
%include "GameLogic/Script/IPY_DBMapServerInfo.h"
%include "GameLogic/Script/IPY_DBMapServerInfoManager.h"
%include "GameLogic/Script/IPY_DBMissionPub.h"
%include "GameLogic/Script/IPY_DBMissionPubManager.h"
%include "GameLogic/Script/IPY_GameWorld.h"
%include "GameLogic/Script/IPY_NotifyCodeList.h"
