/*
 * Turns the manager's rows into method bodies; a None message is looked up as empty text, and the
 * record comes back as its view.
 */
#include "IPY_DBMapServerInfoManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/World/DBMapServerInfoManager.h"
#include "IPY_DBMapServerInfo.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_DBMapServerInfoManager, DBMapServerInfoManager)

#define IPY_VIEW IPY_DBMapServerInfoManager
#define IPY_BOUND m
IPY_DEFINE(IPY_DBMAPSERVERINFOMANAGER_ROWS)
