#include "IPY_ItemFactory.h"

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_ScriptText.h"
#include "IPY_SingleItem.h"

IPY_SingleItem* IPY_ItemFactory::CreateItem(int itemTypeID)
{
    return IPY_SingleItem::ViewOf(curGameWorldManager()->GetItemFactory()->CreateItem(itemTypeID));
}

IPY_SingleItem* IPY_ItemFactory::AddItem(char* text)
{
    return IPY_SingleItem::ViewOf(curGameWorldManager()->GetItemFactory()->AddItem(ipy::Text(text)));
}
