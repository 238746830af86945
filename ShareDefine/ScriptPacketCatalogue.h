#pragma once
// The catalogue behind a script packet reader (PythonPacketParse for the
// client's packets, ServerPythonPacketParse for the GameServer's): one reader
// per (group, type), which reads a whole packet into the static record of its
// type, with the name that the failure line gives it and the record's field
// table. Each reader class derives from the catalogue of its own name, so
// that the two hold apart tables: the readers register at start-up, before
// the game-logic thread runs.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/BaseType.h"
#include "foundation/RecordLayout.h"

template <class Owner>
class ScriptPacketCatalogue
{
public:
    // Reads a whole packet (head first) into the static record of its type;
    // the number of bytes read, or 0 when the packet is refused.
    using RecordReader = int (*)(const BYTE* data, int32_t length);
    // Called with the key given with the packet when its reader refuses it.
    using RefusedHandler = std::function<void(int32_t key, const BYTE* data, int32_t length)>;

    // Binds the reader of one (group, type); `name` ("OnCPlayerLogin",
    // "OnMTeamRefresh") names it in the failure line. A later binding
    // replaces an earlier one; a null reader removes the pair.
    // `layout`, the packet record's field table, lets log lines that quote the
    // packet mask its secret fields; give it for every packet that has one.
    static void RegisterReader(BYTE cmd, BYTE subCmd, const char* name, RecordReader reader,
                               const tagRecordLayout* layout = nullptr);

    // The packet's bytes for a log line: masked by the field table registered
    // with its (group, type), plain when there is none.
    static std::string PacketHexStr(const BYTE* data, int32_t length);

protected:
    // Reads the packet with the reader of its first two bytes. A packet of
    // fewer than 2 bytes answers 0 and a pair without a reader `handled` as it
    // stands; else `handled` becomes 1, or 0 when the reader refuses the
    // packet, which is then handed to `refused` (when bound) with `key`. An
    // exception from the reader is logged at fatal level with the reader's
    // name and the masked packet, and `handled` keeps the value it had then.
    static BYTE Read(int32_t key, const BYTE* data, int32_t length, BYTE& handled, const RefusedHandler& refused);

private:
    struct Row
    {
        const char* Name = nullptr;
        RecordReader Read = nullptr;
        // The packet's field table, for log lines that quote it; null: none known.
        const tagRecordLayout* Layout = nullptr;
    };

    // Indexed by group byte, then type byte.
    static Row (&Rows())[256][256];
};
