#include "PythonPacketParse.h"

#include <exception>

#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

namespace
{
struct tagReaderRow
{
    const char* EventName = nullptr;
    PythonPacketParse::RecordReader Read = nullptr;
    // The packet's field table, for log lines that quote it; null: none known.
    const tagRecordLayout* Layout = nullptr;
};

// Indexed by group byte, then type byte.
tagReaderRow (&Catalogue())[256][256]
{
    static tagReaderRow rows[256][256];
    return rows;
}
} // namespace

void PythonPacketParse::RegisterReader(BYTE cmd, BYTE subCmd, const char* eventName, RecordReader reader,
                                  const tagRecordLayout* layout)
{
    Catalogue()[cmd][subCmd] = tagReaderRow{reader ? eventName : nullptr, reader, reader ? layout : nullptr};
}

std::string PythonPacketParse::PacketHexStr(const BYTE* data, int32_t length)
{
    const tagRecordLayout* layout = data && length >= 2 ? Catalogue()[data[0]][data[1]].Layout : nullptr;
    return RecordHexStr(layout, data, length);
}

BYTE PythonPacketParse::OnRecvPacket(int32_t key, const BYTE* data, int32_t length)
{
    PlayerKey = key;
    Decoded = 0;
    if (!data || length < 2)
        return 0;
    const tagReaderRow& row = Catalogue()[data[0]][data[1]];
    if (!row.Read)
        return Decoded;
    try
    {
        Decoded = 1;
        if (row.Read(data, length) == 0)
        {
            Decoded = 0;
            if (OnParseFailed)
                OnParseFailed(PlayerKey, data, length);
        }
    }
    catch (const std::exception& e)
    {
        GetLog()->Fatal("Fatal Error In %s, Message : %s, data : %s", row.EventName ? row.EventName : "", e.what(),
                        RecordHexStr(row.Layout, data, length).c_str());
    }
    return Decoded;
}
