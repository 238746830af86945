#pragma once
// The scripts' hold on the item factory of the current map: new items of an
// item type, and items read back from the Base64 text that pack slots give
// out. It holds nothing of its own: any instance serves (None too), and its
// methods record no trace point and test nothing. Without a current map
// manager both fail like any interface call.
class IPY_SingleItem;

class IPY_ItemFactory
{
public:
    IPY_ItemFactory() = default;

    // A new item of that type (count 1, a new GUID, created now); None for an
    // item type the game data lacks.
    IPY_SingleItem* CreateItem(int itemTypeID);
    // The item whose saved record the Base64 text holds; None for a text that
    // holds no whole record.
    IPY_SingleItem* AddItem(char* text);
};
