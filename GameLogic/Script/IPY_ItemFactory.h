#pragma once
// The scripts' hold on the item factory of the current map: new items of an
// item type, and items read back from the Base64 text that pack slots give
// out. It holds nothing of its own: any instance serves (None too), and its
// methods record no trace point and test nothing. Without a current map
// manager both fail like any interface call.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif

class IPY_SingleItem;

// The view's methods (IPY_ViewRows.h); `f` is the current map's factory.
#define IPY_ITEMFACTORY_ROWS(ROW, AS, OWN)                                                          \
    /* A new item of that type (count 1, a new GUID, created now); None for */                      \
    /* an item type the game data lacks. */                                                         \
    ROW(IPY_SingleItem*, CreateItem, (int itemTypeID), return IPY_SingleItem::ViewOf(f.CreateItem(itemTypeID))) \
    /* The item whose saved record the Base64 text holds; None for a text */                        \
    /* that holds no whole record. */                                                               \
    ROW(IPY_SingleItem*, AddItem, (char* text), return IPY_SingleItem::ViewOf(f.AddItem(ipy::Text(text))))

class IPY_ItemFactory
{
public:
    IPY_ItemFactory() = default;

    IPY_DECLARE(IPY_ITEMFACTORY_ROWS)
};
