/*
 * Appends the fixed head and then the name's bytes without a terminator. The length byte and the
 * copy share one cut value, so a 300-byte name goes out as 255 bytes behind the length 255.
 */
#include "tagRenamePetResult.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagRenamePetResult::GetNameLength() const
{
    return static_cast<int>(std::min(Name.size(), static_cast<size_t>(MaxNameLength)));
}

void tagRenamePetResult::Write(std::string& out) const
{
    const int nameLength = GetNameLength();
    BYTE head[FixedLength];
    int pos = 0;
    WriteBYTE(head, pos, FixedLength, Cmd);
    WriteBYTE(head, pos, FixedLength, SubCmd);
    WriteDWORD(head, pos, FixedLength, PetID);
    WriteBYTE(head, pos, FixedLength, static_cast<BYTE>(nameLength));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    out.append(Name.data(), static_cast<size_t>(nameLength));
}
