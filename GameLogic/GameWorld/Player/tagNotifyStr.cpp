#include "tagNotifyStr.h"

#include "foundation/ByteCursor.h"

void tagNotifyStr::Write(std::string& out) const
{
    BYTE head[5];
    int pos = 0;
    WriteDWORD(head, pos, sizeof head, Value);
    // A text longer than its length byte can say goes cut to 255 bytes: the
    // record must say the length it carries.
    const std::string text = Text.substr(0, 0xFF);
    WriteBYTE(head, pos, sizeof head, static_cast<BYTE>(text.size()));
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    out += text;
}
