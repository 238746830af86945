#include "IPY_PlayerExam.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Exam/PlayerExam.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound exam state `e`.

IPY_DEFINE_FRAME(IPY_PlayerExam, PlayerExam)

#define IPY_VIEW IPY_PlayerExam
#define IPY_BOUND e
IPY_DEFINE(IPY_PLAYEREXAM_ROWS)
