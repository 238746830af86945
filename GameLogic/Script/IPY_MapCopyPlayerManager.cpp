#include "IPY_MapCopyPlayerManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/PlayerState/PlayerNotices.h"
#include "IPY_NotifyCodeList.h"
#include "IPY_Player.h"
#include "IPY_PlayerExam.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound list `l`.

IPY_DEFINE_FRAME(IPY_MapCopyPlayerManager, MapCopyPlayerManager)

#define IPY_VIEW IPY_MapCopyPlayerManager
#define IPY_BOUND l
IPY_DEFINE(IPY_MAPCOPYPLAYERMANAGER_ROWS)
