#pragma once
// The envelope of most records bound for the database server: a type byte
// that names the inner record, the inner record's 16-bit length, then its
// bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagBDStringTypeSend
{
    static constexpr int HeadLength = 3;
    // What the 16-bit length can say.
    static constexpr int MaxDataLength = 0xFFFF;

    BYTE Type = 0;
    std::string Data;   // the inner record; its length is DataLen

    // The envelope's bytes: DataLen + 3.
    int GetLength() const { return HeadLength + GetDataLen(); }
    // Writes the three fields into the envelope's send buffer (sized to
    // GetLength and zero-filled first) and returns that buffer.
    const std::string& BuildBuffer();

private:
    // Data longer than the length field can say is cut to it, so that the
    // envelope never announces fewer bytes than it carries; the records sent in
    // it keep their texts short enough to travel whole.
    int GetDataLen() const { return Data.size() > size_t(MaxDataLength) ? MaxDataLength : static_cast<int>(Data.size()); }

    std::string m_SendBuffer;
};
