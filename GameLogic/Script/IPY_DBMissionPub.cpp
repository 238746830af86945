/*
 * Turns the mission's rows into method bodies; the type setter's BYTE cast makes 257 a 1.
 */
#include "IPY_DBMissionPub.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/World/DBMissionPub.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_DBMissionPub, DBMissionPub)

#define IPY_VIEW IPY_DBMissionPub
#define IPY_BOUND d
IPY_DEFINE(IPY_DBMISSIONPUB_ROWS)
