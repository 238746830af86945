/*
 * Binds the view to a TeamManager and expands its rows, which cast script team IDs to DWORD.
 */
#include "IPY_TeamManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Player/TeamManager.h"
#include "IPY_Team.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_DEFINE_FRAME(IPY_TeamManager, TeamManager)

#define IPY_VIEW IPY_TeamManager
#define IPY_BOUND m
IPY_DEFINE(IPY_TEAMMANAGER_ROWS)
