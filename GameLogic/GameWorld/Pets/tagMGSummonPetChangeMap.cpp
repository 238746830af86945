#include "tagMGSummonPetChangeMap.h"

#include <algorithm>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

int tagMGSummonPetChangeMap::GetBuffCount() const
{
    return static_cast<int>(std::min(Buffs.size(), static_cast<size_t>(MaxBuffCount)));
}

bool tagMGSummonPetChangeMap::ReadWhole(const BYTE* data, int& pos, int size)
{
    const int left = data && pos >= 0 && pos < size ? size - pos : 0;
    tagMGSummonPetChangeMap read;
    int at = pos;
    bool whole = data && CursorFits(at, FixedLength, size);
    if (whole)
    {
        for (DWORD* field : {&read.PetID, &read.MaxHP, &read.MaxHPEx, &read.MinAtk, &read.Def, &read.MAtkMin,
                             &read.MDef, &read.LeftPoints, &read.Grade, &read.QualityLV})
            *field = ReadDWORD(data, at, size);
        read.IsTraining = ReadBYTE(data, at, size);
        const int count = ReadBYTE(data, at, size);
        whole = CursorFits(at, count * tagMGSummonBuff::Length, size);
        read.Buffs.resize(whole ? static_cast<size_t>(count) : 0);
        for (tagMGSummonBuff& buff : read.Buffs)
            buff.Read(data, at, size);
    }
    if (!whole)
    {
        GetLog()->Error("Error in tagMGSummonPetChangeMap : %s ",
                        left > 0 ? BinToHexStr(data + pos, left).c_str() : "");
        return false;
    }
    *this = std::move(read);
    pos = at;
    return true;
}

void tagMGSummonPetChangeMap::Write(std::string& out) const
{
    BYTE head[FixedLength];
    int pos = 0;
    for (DWORD v : {PetID, MaxHP, MaxHPEx, MinAtk, Def, MAtkMin, MDef, LeftPoints, Grade, QualityLV})
        WriteDWORD(head, pos, FixedLength, v);
    WriteBYTE(head, pos, FixedLength, IsTraining);
    const int count = GetBuffCount();
    WriteBYTE(head, pos, FixedLength, static_cast<BYTE>(count));
    out.append(reinterpret_cast<const char*>(head), FixedLength);
    for (int i = 0; i < count; ++i)
        Buffs[static_cast<size_t>(i)].Write(out);
}
