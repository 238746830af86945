/*
 * Expands ServerPackList.h into constant rows, so a slot number is a row's place in that list; the
 * lookup by group and type uses an index built over the same rows at its first use.
 */
#include "ServerPackTable.h"

#include "ServerPackCatalogue.h"
#include "ServerPackRecords.h"
#include "ShareDefine/PackSlotIndex.h"

namespace
{
const tagPackRow kRows[] = {
#define MS_SERVER_PACK(group, type, Name) \
    tagPackRow::Of<ServerPackCatalogue, tag##Name>(group, type, "tag" #Name, "On" #Name),
#include "ServerPackList.h"
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == ServerPackTable::PackCount);

const PackSlotIndex& SlotIndex()
{
    static const PackSlotIndex index(kRows, ServerPackTable::PackCount);
    return index;
}
} // namespace

const tagPackRow& ServerPackTable::Row(int slot)
{
    // No range check: the -1 that SlotOf gives for an unknown pair must not be passed here.
    return kRows[slot];
}

int ServerPackTable::SlotOf(BYTE group, BYTE type)
{
    return SlotIndex().SlotOf(group, type);
}
