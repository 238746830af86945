// The item view's methods, one row each: the frame names the call
// ("IPY_SingleItem::<name>") and asserts m_Instance, then the row forwards to
// the bound item `i`.
#include "IPY_SingleItem.h"

#include <cstring>

#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "foundation/GameDefine.h"

// The item type's properties.

IPY_DEFINE_FRAME(IPY_SingleItem, SingleItem)

#define IPY_VIEW IPY_SingleItem
#define IPY_BOUND i
IPY_DEFINE(IPY_SINGLEITEM_ROWS)
