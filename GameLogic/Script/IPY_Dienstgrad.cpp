// The rank views' methods, one row each: the frame names the call
// ("IPY_Dienstgrad::<name>", "IPY_DienstgradManager::<name>") and asserts
// m_Instance, then the row works on the bound rank `d` or list `m`.
#include "IPY_Dienstgrad.h"

#include "GameLogic/GameWorld/Dienstgrad/CPlayerDienstgradManager.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_Dienstgrad, CDienstgrad)
IPY_DEFINE_FRAME(IPY_DienstgradManager, CPlayerDienstgradManager)

#define IPY_VIEW IPY_Dienstgrad
#define IPY_BOUND d
IPY_DEFINE(IPY_DIENSTGRAD_ROWS)
#undef IPY_VIEW
#undef IPY_BOUND

#define IPY_VIEW IPY_DienstgradManager
#define IPY_BOUND m
IPY_DEFINE(IPY_DIENSTGRADMANAGER_ROWS)
