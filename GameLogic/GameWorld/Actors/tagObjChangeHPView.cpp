/*
 * Appends the HP view record to the string, growing it by the fixed length and filling the new
 * bytes in wire order.
 */
#include "tagObjChangeHPView.h"

#include "foundation/ByteCursor.h"

void tagObjChangeHPView::Write(std::string& out) const
{
    const size_t start = out.size();
    out.resize(start + Length);
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, Length, Cmd);
    WriteBYTE(buf, pos, Length, SubCmd);
    WriteDWORD(buf, pos, Length, ObjID);
    WriteBYTE(buf, pos, Length, ObjType);
    // The cast keeps the bits of a negative value: -1 goes out as 0xFFFFFFFF.
    WriteDWORD(buf, pos, Length, static_cast<DWORD>(A));
    WriteDWORD(buf, pos, Length, static_cast<DWORD>(B));
    WriteDWORD(buf, pos, Length, static_cast<DWORD>(C));
    WriteBYTE(buf, pos, Length, D);
    WriteDWORD(buf, pos, Length, E);
    WriteBYTE(buf, pos, Length, F);
    WriteDWORD(buf, pos, Length, G);
    WriteDWORD(buf, pos, Length, H);
}
