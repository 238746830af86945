// The entry view's methods: the frame names the call
// ("IPY_IdentifyItem::<name>") and asserts m_Instance, then the row reads or
// writes the bound entry's value.
#include "IPY_IdentifyItem.h"

#include "GameLogic/GameWorld/Items/IdentifyItem.h"
#include "IPY_ViewFrame.h"

IPY_IdentifyItem::~IPY_IdentifyItem()
{
    m_Instance = nullptr;
}

IdentifyItem& IPY_IdentifyItem::Bound(const char* trace)
{
    return ipy::BoundInstance(m_Instance, trace);
}

void IPY_IdentifyItem::InstallMaker()
{
    ipy::InstallBoundViewMaker<IPY_IdentifyItem, IdentifyItem>();
}

#define IPY_IDENTIFY_ITEM_ROWS(field)                                  \
    int IPY_IdentifyItem::Get##field()                                 \
    {                                                                  \
        return Bound("IPY_IdentifyItem::Get" #field).Get##field();     \
    }                                                                  \
    void IPY_IdentifyItem::Set##field(int value)                       \
    {                                                                  \
        Bound("IPY_IdentifyItem::Set" #field).Set##field(value);       \
    }
MS_IDENTIFY_ITEM_FIELDS(IPY_IDENTIFY_ITEM_ROWS)
