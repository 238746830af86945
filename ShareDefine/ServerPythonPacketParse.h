#pragma once
// Decodes a queued GameServer packet just before the server script registered
// for it runs: the packet is read into the one static record of its kind,
// where the script reads it through its views. The records and their readers
// belong to the GameServer packet records, which register one reader per
// (group, type) at start-up, before the game-logic thread runs.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/BaseType.h"
#include "foundation/RecordLayout.h"

class ServerPythonPacketParse
{
public:
    // Reads a whole packet (head first) into the static record of its kind;
    // the number of bytes read, or 0 when the packet is refused.
    using RecordReader = int (*)(const BYTE* data, int32_t length);
    using PackErrorHandler = std::function<void(int32_t playerIndex, const BYTE* data, int32_t length)>;

    // Binds the reader of one (group, type); `slotName` ("OnMTeamRefresh")
    // names it in the failure line. A later binding replaces an earlier one;
    // a null reader removes the pair.
    // `layout`, the packet record's field table, lets log lines that quote the
    // packet mask its secret fields; give it for every packet that has one.
    static void RegisterReader(BYTE cmd, BYTE subCmd, const char* slotName, RecordReader reader,
                               const tagRecordLayout* layout = nullptr);
    // The packet's bytes for a log line: masked by the field table registered
    // with its (group, type), plain when there is none.
    static std::string PacketHexStr(const BYTE* data, int32_t length);

    ServerPythonPacketParse() = default;

    // 1 when the packet's record was read, 0 when it was refused or shorter
    // than 2 bytes; for a pair without a reader, what the last call left.
    BYTE OnRecvPacket(int32_t playerIndex, const BYTE* data, int32_t length);

    int32_t m_PlayerIndex = -1;
    BYTE m_IsHandled = 0;
    // Called when a reader refuses a packet; nothing binds it.
    PackErrorHandler OnPackError;
};
