#include "IPY_ItemFactory.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_ScriptText.h"
#include "IPY_SingleItem.h"

namespace
{
// The frame of the facade: the current map's item factory, with no trace
// point and no assertion.
ItemFactory& MapFactory(const char*)
{
    return *curGameWorldManager()->GetItemFactory();
}
} // namespace

#define IPY_VIEW IPY_ItemFactory
#undef IPY_FRAME
#define IPY_FRAME MapFactory
#define IPY_BOUND f
IPY_DEFINE(IPY_ITEMFACTORY_ROWS)
