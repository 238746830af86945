/*
 * Builds the packet in a zeroed string sized by GetLength and then appends it. The size, the count
 * byte and the loop all rest on GetSkillCount, so they agree when the list is cut: 300 skills go
 * out as 255, in 7 + 8 * 255 = 2047 bytes.
 */
#include "tagRefreshPetSkill.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagRefreshPetSkill::GetSkillCount() const
{
    return static_cast<int>(std::min(Skills.size(), static_cast<size_t>(MaxSkillCount)));
}

void tagRefreshPetSkill::Write(std::string& out) const
{
    const int length = GetLength();
    std::string bytes(static_cast<size_t>(length), '\0');
    BYTE* buf = reinterpret_cast<BYTE*>(bytes.data());
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    WriteDWORD(buf, pos, length, PetID);
    const int count = GetSkillCount();
    WriteBYTE(buf, pos, length, static_cast<BYTE>(count));
    for (int i = 0; i < count; ++i)
    {
        WriteDWORD(buf, pos, length, Skills[static_cast<size_t>(i)].SkillID);
        WriteDWORD(buf, pos, length, Skills[static_cast<size_t>(i)].RemainTime);
    }
    out += bytes;
}
