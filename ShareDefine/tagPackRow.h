#pragma once
// One row of a packet dispatch table: a (group, type), the record it is read
// into, its event name and the record's readers. The client packet table and
// the GameServer packet table are arrays of these, made from their pack lists.
#include <cstdint>

#include "foundation/BaseType.h"
#include "foundation/RecordLayout.h"

struct tagPackRow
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

    // The row of `Record`, whose static record `Catalogue::Static<Record>()` holds.
    template <typename Catalogue, typename Record>
    static constexpr tagPackRow Of(BYTE group, BYTE type, const char* record, const char* event)
    {
        return {group, type, record, event, &Record::Layout, &ReadFresh<Record>, &ReadInto<Catalogue, Record>};
    }

private:
    template <typename Record>
    static bool ReadFresh(const BYTE* data, int32_t length, void (*handle)(void*, const void*), void* context)
    {
        // On the stack: a decoded packet lives only for its handler's call.
        Record record;
        if (record.ReadData(data, length) == 0)
            return false;
        handle(context, &record);
        return true;
    }

    template <typename Catalogue, typename Record>
    static int ReadInto(const BYTE* data, int32_t length)
    {
        return Catalogue::template Static<Record>().ReadData(data, length);
    }
};
