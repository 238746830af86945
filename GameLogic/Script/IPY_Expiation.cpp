// The compensation view's methods, one row each: the frame names the call
// ("IPY_Expiation::<name>") and asserts m_Instance, then the row reads the
// bound record `e`.
#include "IPY_Expiation.h"

#include "GameLogic/GameWorld/Items/Expiation.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "foundation/DateTime.h"

IPY_DEFINE_FRAME(IPY_Expiation, Expiation)

#define IPY_VIEW IPY_Expiation
#define IPY_BOUND e
IPY_DEFINE(IPY_EXPIATION_ROWS)
