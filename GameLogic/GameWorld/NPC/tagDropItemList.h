#pragma once
// One entry of an NPC drop list: an item type, by its ID and by its record in
// the shared game data (not owned; looked up again after a reload of the
// item table, null when the table lost it).
#include "foundation/GameDataRecords.h"

struct tagDropItemList
{
    int ItemTypeID = 0;
    const IPY_Item* Item = nullptr;
};
