#pragma once
// The server scripts' side of the GameServer packets: one static record per
// kind, which the script reader (ServerPythonPacketParse) fills with the last
// packet of its kind just before that packet's script runs, the static entry
// records of the three lists, and the registration of every kind's reader
// with the script reader.
#include "foundation/BaseType.h"

class ServerPackCatalogue
{
public:
    // The one static record of a kind (or of a list's entry). Made, cleared
    // with its head, before the program's entry point runs; lives as long as
    // the process.
    template <typename Record>
    static Record& Static()
    {
        return s_Record<Record>;
    }

    // Registers the reader of every kind of the GameServer packet table with
    // the script reader, with its handler slot's name and field table. Once,
    // at start-up, before the game-logic thread runs; a second call changes
    // nothing.
    static void RegisterReaders();

    // Every static record back as the process made it. The server never
    // calls it; a test that reads kinds no packet filled starts with it.
    static void ClearRecords();

private:
    template <typename Record>
    static inline Record s_Record{};
};
