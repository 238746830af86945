// The entry view's methods: the frame names the call
// ("IPY_IdentifyItem::<name>") and asserts m_Instance, then the row reads or
// writes the bound entry's value.
#include "IPY_IdentifyItem.h"

#include "GameLogic/GameWorld/Items/IdentifyItem.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_IdentifyItem, IdentifyItem)

#define IPY_VIEW IPY_IdentifyItem
#define IPY_BOUND i
IPY_DEFINE(IPY_IDENTIFYITEM_ROWS)
