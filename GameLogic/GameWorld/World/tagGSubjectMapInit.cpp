/*
 * Packs the notice into a byte string, closed by a zero byte: 1 + 1 + 4 + 1 = 7 bytes.
 */
#include "tagGSubjectMapInit.h"

#include "foundation/ByteCursor.h"

std::string tagGSubjectMapInit::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(out.data());
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, Value);
    WriteBYTE(buf, pos, Length, 0);
    return out;
}
