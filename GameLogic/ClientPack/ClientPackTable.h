#pragma once
// The client packet table as data: for every (group, type) a client may send,
// its record, its event name and the place of its handler slot, in slot order.
#include <cstdint>

#include "foundation/BaseType.h"
#include "foundation/RecordLayout.h"

struct tagClientPackRow
{
    BYTE Group;
    BYTE Type;
    // "tagCPlayerLogin"
    const char* Record;
    // "OnCPlayerLogin": names the handler slot and the pair's fatal-error line.
    const char* Event;
    const tagRecordLayout& (*Layout)();
    // Reads a packet into a fresh record of the pair and hands it to `handle`
    // with `context`: false, handing nothing, when the record refuses it.
    bool (*ReadAndHandle)(const BYTE* data, int32_t length, void (*handle)(void* context, const void* record),
                          void* context);
    // Reads a packet into the pair's static record for the scripts: the bytes
    // read, 0 when refused.
    int (*ReadStatic)(const BYTE* data, int32_t length);
};

class ClientPackTable
{
public:
    static constexpr int PackCount = 370;
    // Its row, by the slot's place.
    static const tagClientPackRow& Row(int slot);
    // The slot of a (group, type); -1 for a pair outside the table.
    static int SlotOf(BYTE group, BYTE type);
};
