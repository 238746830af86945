/*
 * Converts a travelling summon to and from bytes: a fixed part ending in the buff count, then that
 * many tagMGSummonBuff records. Reading works on a temporary record and cursor and commits both
 * only on success.
 */
#include "tagMGSummonChangeMap.h"

#include <algorithm>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int tagMGSummonChangeMap::GetBuffCount() const
{
    // Write and GetLength both use this clamp, so 300 buffs give a count of 255 and 255 buff
    // records.
    return static_cast<int>(std::min(Buffs.size(), static_cast<size_t>(MaxBuffCount)));
}

bool tagMGSummonChangeMap::Read(const BYTE* data, int& pos, int size)
{
    // Bytes available for the error line; a null buffer or a position outside it gives 0 and logs
    // an empty text.
    const int left = data && pos >= 0 && pos < size ? size - pos : 0;
    tagMGSummonChangeMap read;
    int at = pos;
    bool whole = data && CursorFits(at, FixedLength, size);
    if (whole)
    {
        read.ID = ReadDWORD(data, at, size);
        read.NPCID = ReadDWORD(data, at, size);
        read.AIType = ReadWORD(data, at, size);
        read.LV = ReadDWORD(data, at, size);
        read.HP = ReadDWORD(data, at, size);
        read.HPEx = ReadDWORD(data, at, size);
        read.LeftTime = ReadDWORD(data, at, size);
        const int count = ReadBYTE(data, at, size);
        // The count comes from the data, so its bytes are checked before the resize: a count of 2
        // needs 32 more, 59 in total. This also lets the loop ignore each buff's result.
        whole = CursorFits(at, count * tagMGSummonBuff::Length, size);
        read.Buffs.resize(whole ? static_cast<size_t>(count) : 0);
        for (tagMGSummonBuff& buff : read.Buffs)
            buff.Read(data, at, size);
    }
    if (!whole)
    {
        GetLog()->Error("Error in tagMGSummonChangeMap : %s ", left > 0 ? BinToHexStr(data + pos, left).c_str() : "");
        return false;
    }
    *this = std::move(read);
    pos = at;
    return true;
}

void tagMGSummonChangeMap::Write(std::string& out) const
{
    BYTE head[FixedLength];
    int pos = 0;
    WriteDWORD(head, pos, FixedLength, ID);
    WriteDWORD(head, pos, FixedLength, NPCID);
    WriteWORD(head, pos, FixedLength, AIType);
    WriteDWORD(head, pos, FixedLength, LV);
    WriteDWORD(head, pos, FixedLength, HP);
    WriteDWORD(head, pos, FixedLength, HPEx);
    WriteDWORD(head, pos, FixedLength, LeftTime);
    const int count = GetBuffCount();
    WriteBYTE(head, pos, FixedLength, static_cast<BYTE>(count));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    for (int i = 0; i < count; ++i)
        Buffs[static_cast<size_t>(i)].Write(out);
}
