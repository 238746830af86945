#include "ServerPythonPacketParse.h"

#include <exception>

#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"

namespace
{
struct tagReaderRow
{
    const char* SlotName = nullptr;
    ServerPythonPacketParse::RecordReader Read = nullptr;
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

void ServerPythonPacketParse::RegisterReader(BYTE cmd, BYTE subCmd, const char* slotName, RecordReader reader,
                                  const tagRecordLayout* layout)
{
    Catalogue()[cmd][subCmd] = tagReaderRow{reader ? slotName : nullptr, reader, reader ? layout : nullptr};
}

std::string ServerPythonPacketParse::PacketHexStr(const BYTE* data, int32_t length)
{
    const tagRecordLayout* layout = data && length >= 2 ? Catalogue()[data[0]][data[1]].Layout : nullptr;
    return RecordHexStr(layout, data, length);
}

BYTE ServerPythonPacketParse::OnRecvPacket(int32_t playerIndex, const BYTE* data, int32_t length)
{
    m_PlayerIndex = playerIndex;
    if (!data || length < 2)
        return 0;
    const tagReaderRow& row = Catalogue()[data[0]][data[1]];
    if (!row.Read)
        return m_IsHandled;
    m_IsHandled = 1;
    try
    {
        if (row.Read(data, length) == 0)
        {
            m_IsHandled = 0;
            if (OnPackError)
                OnPackError(m_PlayerIndex, data, length);
        }
    }
    catch (const std::exception& e)
    {
        GetLog()->Fatal("Fatal Error In %s, Message : %s, data : %s", row.SlotName ? row.SlotName : "", e.what(),
                        RecordHexStr(row.Layout, data, length).c_str());
    }
    return m_IsHandled;
}
