#include "tagGWorldNotifyCode.h"

#include "foundation/ByteCursor.h"

void tagGWorldNotifyCode::Write(std::string& out) const
{
    BYTE head[10];
    int pos = 0;
    WriteBYTE(head, pos, sizeof head, Cmd);
    WriteBYTE(head, pos, sizeof head, SubCmd);
    WriteBYTE(head, pos, sizeof head, FirstValue);
    WriteBYTE(head, pos, sizeof head, LastValue);
    WriteBYTE(head, pos, sizeof head, 0);
    WriteDWORD(head, pos, sizeof head, SecondValue);
    // What a length or count byte cannot say is not sent: the record always
    // says what it carries.
    const std::string key = MsgKey.substr(0, 0xFF);
    WriteBYTE(head, pos, sizeof head, static_cast<BYTE>(key.size()));
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    out += key;
    const size_t count = Params.size() < 0xFF ? Params.size() : 0xFF;
    out.push_back(static_cast<char>(static_cast<BYTE>(count)));
    for (size_t i = 0; i < count; ++i)
        Params[i].Write(out);
}
