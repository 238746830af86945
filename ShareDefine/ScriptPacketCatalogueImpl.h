/*
 * Dispatches a script packet on its first two bytes through a table kept apart for each Owner.
 * RegisterReader fills a row, Read runs that row's reader, and PacketHexStr takes the masking
 * layout from it. No lock guards the table, so registration must not overlap with reads.
 */
#pragma once
// The members of ScriptPacketCatalogue, for the source of each reader class,
// which instantiates the catalogue of its own name:
//
//     template class ScriptPacketCatalogue<PythonPacketParse>;
//
// so that the readers' users include no more than the declarations.
#include "ScriptPacketCatalogue.h"

#include <exception>

#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

template <class Owner>
typename ScriptPacketCatalogue<Owner>::Row (&ScriptPacketCatalogue<Owner>::Rows())[256][256]
{
    // Built on the first call, so a registration made during static initialisation finds it ready,
    // whatever the order of the source files.
    static Row rows[256][256];
    return rows;
}

template <class Owner>
void ScriptPacketCatalogue<Owner>::RegisterReader(BYTE cmd, BYTE subCmd, const char* name, RecordReader reader,
                                                  const tagRecordLayout* layout)
{
    // Only the name's pointer is kept, so its text must outlive the row.
    Rows()[cmd][subCmd] = Row{reader ? name : nullptr, reader, reader ? layout : nullptr};
}

template <class Owner>
std::string ScriptPacketCatalogue<Owner>::PacketHexStr(const BYTE* data, int32_t length)
{
    const tagRecordLayout* layout = data && length >= 2 ? Rows()[data[0]][data[1]].Layout : nullptr;
    return RecordHexStr(layout, data, length);
}

template <class Owner>
BYTE ScriptPacketCatalogue<Owner>::Read(int32_t key, const BYTE* data, int32_t length, BYTE& handled,
                                        const RefusedHandler& refused)
{
    if (!data || length < 2)
        return 0;
    const Row& row = Rows()[data[0]][data[1]];
    if (!row.Read)
        return handled;
    // Set before the call: a reader that throws leaves 1, while a throwing refused handler leaves
    // the 0 stored just before it.
    handled = 1;
    try
    {
        if (row.Read(data, length) == 0)
        {
            handled = 0;
            if (refused)
                refused(key, data, length);
        }
    }
    catch (const std::exception& e)
    {
        GetLog()->Fatal("Fatal Error In %s, Message : %s, data : %s", row.Name ? row.Name : "", e.what(),
                        RecordHexStr(row.Layout, data, length).c_str());
    }
    return handled;
}
