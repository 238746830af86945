/*
 * Turns the mission list's rows into method bodies; GetAt checks for a null entry before asking it
 * for its view.
 */
#include "IPY_DBMissionPubManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/World/DBMissionPubManager.h"
#include "IPY_DBMissionPub.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_DBMissionPubManager, DBMissionPubManager)

#define IPY_VIEW IPY_DBMissionPubManager
#define IPY_BOUND m
IPY_DEFINE(IPY_DBMISSIONPUBMANAGER_ROWS)
