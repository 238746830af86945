#include "ClientPackTable.h"

#include <array>

#include "ClientPackCatalogue.h"
#include "ClientPackRecords.h"

namespace
{
template <typename Record>
bool ReadAndHandle(const BYTE* data, int32_t length, void (*handle)(void*, const void*), void* context)
{
    // On the stack: a decoded packet lives only for its handler's call.
    Record record;
    if (record.ReadData(data, length, 0) == 0)
        return false;
    handle(context, &record);
    return true;
}

template <typename Record>
int ReadStatic(const BYTE* data, int32_t length)
{
    return ClientPackCatalogue::Static<Record>().ReadData(data, length, 0);
}

const tagClientPackRow kRows[] = {
#define MS_CLIENT_PACK(group, type, Name)                                                            \
    {group, type, "tag" #Name, "On" #Name, &tag##Name::Layout, &ReadAndHandle<tag##Name>, &ReadStatic<tag##Name>},
#include "ClientPackList.h"
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == ClientPackTable::PackCount);

// Slot by group byte and type byte; -1 outside the table.
const std::array<std::array<int16_t, 256>, 256>& SlotIndex()
{
    static const auto index = [] {
        std::array<std::array<int16_t, 256>, 256> out;
        for (auto& row : out)
            row.fill(-1);
        for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
            out[kRows[slot].Group][kRows[slot].Type] = static_cast<int16_t>(slot);
        return out;
    }();
    return index;
}
} // namespace

const tagClientPackRow& ClientPackTable::Row(int slot)
{
    return kRows[slot];
}

int ClientPackTable::SlotOf(BYTE group, BYTE type)
{
    return SlotIndex()[group][type];
}
