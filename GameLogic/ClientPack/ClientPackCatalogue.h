#pragma once
// The scripts' side of the client packets: one static record per packet type,
// which the decoder fills with the last packet of its type just before that
// packet's script function runs, and the registration of every type's reader
// with the decoder (PythonPacketParse).
#include "foundation/BaseType.h"
#include "tagCBeginShopItem.h"

class ClientPackCatalogue
{
public:
    // The one static record of a packet type (and of the stall's sale entry,
    // which the stall's views hand out). Made, cleared with its head, before
    // the program's entry point runs; lives as long as the process.
    template <typename Record>
    static Record& Static()
    {
        return s_Record<Record>;
    }

    // Registers the reader of every type of the client packet table with the
    // scripts' decoder, with its event name and field table. Once, at start-up,
    // before the game-logic thread runs; a second call changes nothing.
    static void RegisterReaders();

private:
    template <typename Record>
    static inline Record s_Record{};
};
