/*
 * Zeroes each field of the header's list, later additions included.
 */
#include "IdentifyItem.h"

void IdentifyItem::Clear()
{
#define MS_IDENTIFY_ITEM_ZERO(field) m_##field = 0;
    MS_IDENTIFY_ITEM_FIELDS(MS_IDENTIFY_ITEM_ZERO)
#undef MS_IDENTIFY_ITEM_ZERO
}
