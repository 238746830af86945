/*
 * Expands the client pack list into one constant row per packet type and finds rows by slot, or
 * slots by (group, type) through an index over them.
 */
#include "ClientPackTable.h"

#include "ClientPackCatalogue.h"
#include "ClientPackRecords.h"
#include "ShareDefine/PackSlotIndex.h"

namespace
{
const tagClientPackRow kRows[] = {
#define MS_CLIENT_PACK(group, type, Name) \
    tagPackRow::Of<ClientPackCatalogue, tag##Name>(group, type, "tag" #Name, "On" #Name),
#include "ClientPackList.h"
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == ClientPackTable::PackCount);

const PackSlotIndex& SlotIndex()
{
    static const PackSlotIndex index(kRows, ClientPackTable::PackCount);
    return index;
}
} // namespace

const tagClientPackRow& ClientPackTable::Row(int slot)
{
    // Not range-checked: `slot` must be 0 to PackCount - 1.
    return kRows[slot];
}

int ClientPackTable::SlotOf(BYTE group, BYTE type)
{
    return SlotIndex().SlotOf(group, type);
}
