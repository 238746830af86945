#pragma once
// Decodes a queued GameServer packet just before the server script registered
// for it runs: the packet is read into the one static record of its kind,
// where the script reads it through its views. The records and their readers
// belong to the GameServer packet records, which register one reader per
// (group, type) at start-up (RegisterReader, with the name of its handler
// slot "OnMTeamRefresh"), before the game-logic thread runs.
#include <cstdint>

#include "ScriptPacketCatalogue.h"
#include "foundation/BaseType.h"

class ServerPythonPacketParse : public ScriptPacketCatalogue<ServerPythonPacketParse>
{
public:
    using PackErrorHandler = RefusedHandler;

    ServerPythonPacketParse() = default;

    // 1 when the packet's record was read, 0 when it was refused or shorter
    // than 2 bytes; for a pair without a reader, what the last call left.
    BYTE OnRecvPacket(int32_t playerIndex, const BYTE* data, int32_t length);

    int32_t m_PlayerIndex = -1;
    BYTE m_IsHandled = 0;
    // Called when a reader refuses a packet; nothing binds it.
    PackErrorHandler OnPackError;
};
