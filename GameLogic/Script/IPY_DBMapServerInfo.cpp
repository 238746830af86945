/*
 * Turns the record's rows into method bodies that cast between script ints and DWORD fields;
 * SetMsg passes None on as empty text.
 */
#include "IPY_DBMapServerInfo.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/World/DBMapServerInfo.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_DBMapServerInfo, DBMapServerInfo)

#define IPY_VIEW IPY_DBMapServerInfo
#define IPY_BOUND d
IPY_DEFINE(IPY_DBMAPSERVERINFO_ROWS)
