#pragma once
// Decodes a queued client packet just before its script function runs: the
// packet is read into the one static record of its (group, type), where the
// script reads it through its views. The records and their readers belong to
// the client packet catalogue, which registers one reader per packet type at
// start-up (RegisterReader, with the type's event name "OnCPlayerLogin"),
// before the game-logic thread runs.
#include <cstdint>

#include "ScriptPacketCatalogue.h"
#include "foundation/BaseType.h"

class PythonPacketParse : public ScriptPacketCatalogue<PythonPacketParse>
{
public:
    using ParseFailedEvent = RefusedHandler;

    PythonPacketParse() = default;

    // 1 when the packet was read into the record of its type, else 0.
    BYTE OnRecvPacket(int32_t key, const BYTE* data, int32_t length);

    // The key of the player whose packet was decoded last.
    int32_t PlayerKey = -1;
    // 1 when the current packet was decoded into its record.
    BYTE Decoded = 0;
    // Called when a reader refuses a packet; the server binds nothing to it.
    ParseFailedEvent OnParseFailed;
};
