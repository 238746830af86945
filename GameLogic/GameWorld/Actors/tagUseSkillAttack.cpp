/*
 * Appends a skill attack to the string as a fixed head followed by its hit entries. The length,
 * the count field and the loop all rest on GetCount, so they agree even when the list is longer
 * than the count can say.
 */
#include "tagUseSkillAttack.h"

#include "foundation/ByteCursor.h"

void tagUseSkillAttack::Write(std::string& out) const
{
    // Three hits give 17 + 3 x 22 = 83 bytes.
    const int length = GetLength();
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(length));
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    WriteDWORD(buf, pos, length, ObjID);
    WriteBYTE(buf, pos, length, ObjType);
    WriteBYTE(buf, pos, length, A2);
    WriteWORD(buf, pos, length, SkillID);
    WriteDWORD(buf, pos, length, A3);
    WriteBYTE(buf, pos, length, A4);
    const int count = GetCount();
    // GetCount stops at 65535, so the cast loses nothing.
    WriteWORD(buf, pos, length, static_cast<WORD>(count));
    for (int i = 0; i < count; ++i)
    {
        const tagSkillHurtObj& hurt = Hurts[static_cast<size_t>(i)];
        WriteBYTE(buf, pos, length, hurt.ObjType);
        WriteDWORD(buf, pos, length, hurt.ObjID);
        WriteBYTE(buf, pos, length, hurt.AttackType);
        WriteDWORD(buf, pos, length, hurt.HurtHP);
        WriteDWORD(buf, pos, length, hurt.HurtHPEx);
        WriteDWORD(buf, pos, length, hurt.CurHP);
        WriteDWORD(buf, pos, length, hurt.CurHPEx);
    }
}
