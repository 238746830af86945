#pragma once
// Decodes a queued client packet just before its script function runs: the
// packet is read into the one static record of its (group, type), where the
// script reads it through its views. The records and their readers belong to
// the client packet catalogue, which registers one reader per packet type at
// start-up, before the game-logic thread runs.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/BaseType.h"
#include "foundation/RecordLayout.h"

class PythonPacketParse
{
public:
    // Reads a whole packet (head first) into the static record of its type;
    // the number of bytes read, or 0 when the packet is refused.
    using RecordReader = int (*)(const BYTE* data, int32_t length);
    using ParseFailedEvent = std::function<void(int32_t key, const BYTE* data, int32_t length)>;

    // Binds the reader of one packet type; `eventName` ("OnCPlayerLogin")
    // names it in the decoder's failure line. A later binding replaces an
    // earlier one; a null reader removes the type.
    // `layout`, the packet record's field table, lets log lines that quote the
    // packet mask its secret fields; give it for every packet that has one.
    static void RegisterReader(BYTE cmd, BYTE subCmd, const char* eventName, RecordReader reader,
                               const tagRecordLayout* layout = nullptr);
    // The packet's bytes for a log line: masked by the field table registered
    // with its (group, type), plain when there is none.
    static std::string PacketHexStr(const BYTE* data, int32_t length);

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
