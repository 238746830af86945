/*
 * Appends the fixed refresh record to a string that may already hold others.
 */
#include "tagMGPlayerRefreshState.h"

#include "foundation/ByteCursor.h"

void tagMGPlayerRefreshState::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    // Taken after the resize, which may move the string's storage.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteBYTE(buf, pos, Length, RefreshType);
    WriteDWORD(buf, pos, Length, Value);
    WriteDWORD(buf, pos, Length, ValueEx);
}
