/*
 * Serialises the answer to a position query by appending a fixed head, the call name and the
 * length-prefixed result to the caller's string.
 */
#include "tagGMapPlayerPos.h"

#include "foundation/ByteCursor.h"

void tagGMapPlayerPos::Write(std::string& out) const
{
    // Two command bytes, two DWORDs, the query type and the name's length make exactly 12 bytes.
    BYTE head[12];
    int pos = 0;
    WriteBYTE(head, pos, sizeof head, Cmd);
    WriteBYTE(head, pos, sizeof head, SubCmd);
    WriteDWORD(head, pos, sizeof head, SrcPlayerID);
    WriteBYTE(head, pos, sizeof head, QueryType);
    WriteDWORD(head, pos, sizeof head, QueryID);
    // What a length field cannot say is not sent: the record always says
    // what it carries.
    const std::string name = CallName.substr(0, 0xFF);
    // A result of 65536 bytes goes out as 65535, the most a WORD can state.
    const std::string result = Result.substr(0, 0xFFFF);
    WriteBYTE(head, pos, sizeof head, static_cast<BYTE>(name.size()));
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    out += name;
    BYTE len[2];
    pos = 0;
    WriteWORD(len, pos, sizeof len, static_cast<WORD>(result.size()));
    out.append(reinterpret_cast<const char*>(len), sizeof len);
    out += result;
}
