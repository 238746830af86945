// The GM operation views' methods, one row each: the frame names the call
// ("IPY_GMOper::<name>", "IPY_GMOperManager::<name>") and asserts
// m_Instance, then the row works on the bound operation `o` or list `m`.
#include "IPY_GMOper.h"

#include "GameLogic/GameWorld/GMOper/GMOperManager.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_GMOper, GMOper)
IPY_DEFINE_FRAME(IPY_GMOperManager, GMOperManager)

#define IPY_VIEW IPY_GMOper
#define IPY_BOUND o
IPY_DEFINE(IPY_GMOPER_ROWS)
#undef IPY_VIEW
#undef IPY_BOUND

#define IPY_VIEW IPY_GMOperManager
#define IPY_BOUND m
IPY_DEFINE(IPY_GMOPERMANAGER_ROWS)
