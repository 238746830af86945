/*
 * Turns an appearing player into one exactly sized block of bytes at the end of the caller's
 * string. The three variable parts get their sizes from the capped getters, which both GetLength
 * and Write use, so the room made and the bytes written agree. The order of the writes is the wire
 * layout: a field added or moved here needs FixedLength and the receiving client to match.
 */
#include "tagAreaPlayerAppearEx.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

namespace
{
// The smaller value is taken while both are still size_t, so a huge size cannot turn negative in
// the int. 300 entries give 255, the most that one count byte can say.
int Capped(size_t size)
{
    return static_cast<int>(std::min(size, static_cast<size_t>(tagAreaPlayerAppearEx::MaxCount)));
}
} // namespace

int tagAreaPlayerAppearEx::GetFamilyNameLength() const
{
    return Capped(FamilyName.size());
}

int tagAreaPlayerAppearEx::GetBuffCount() const
{
    return Capped(Buffs.size());
}

int tagAreaPlayerAppearEx::GetEquipCount() const
{
    return Capped(Equips.size());
}

void tagAreaPlayerAppearEx::Write(std::string& out) const
{
    // With a 6-byte family name, 2 buffs and 3 worn items this is 162 + 6 + 24 + 12 = 204.
    const int length = GetLength();
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(length));
    // Taken after the resize, which may move the string's storage. The offset keeps whatever the
    // caller had already put in front.
    BYTE* buf = reinterpret_cast<BYTE*>(out.data() + start);
    int pos = 0;
    WriteBYTE(buf, pos, length, Cmd);
    WriteBYTE(buf, pos, length, SubCmd);
    WriteDWORD(buf, pos, length, PlayerID);
    // The bytes are zeroed: a shorter name leaves its padding.
    const int nameAt = pos;
    WriteBuffer(buf, pos, length, PlayerName.data(),
                static_cast<int>(std::min(PlayerName.size(), static_cast<size_t>(NameLength))));
    // The position is set from the field's start, not from the bytes copied: a 5-byte name leaves
    // 28 zeros and IsAlive still lands 33 bytes after nameAt.
    pos = nameAt + NameLength;
    WriteBYTE(buf, pos, length, IsAlive);
    WriteWORD(buf, pos, length, PosX);
    WriteWORD(buf, pos, length, PosY);
    WriteWORD(buf, pos, length, Speed);
    WriteWORD(buf, pos, length, ReincarnationLv);
    WriteWORD(buf, pos, length, LV);
    WriteBYTE(buf, pos, length, Job);
    WriteDWORD(buf, pos, length, Face);
    WriteDWORD(buf, pos, length, FacePic);
    WriteBYTE(buf, pos, length, TeamLV);
    WriteDWORD(buf, pos, length, TeamID);
    WriteDWORD(buf, pos, length, HP);
    WriteDWORD(buf, pos, length, HPEx);
    WriteDWORD(buf, pos, length, MaxHP);
    WriteDWORD(buf, pos, length, MaxHPEx);
    WriteBYTE(buf, pos, length, PlayerState);
    WriteBYTE(buf, pos, length, IsHideMask);
    WriteBYTE(buf, pos, length, Country);
    WriteDWORD(buf, pos, length, FamilyID);
    const int nameLength = GetFamilyNameLength();
    WriteBYTE(buf, pos, length, static_cast<BYTE>(nameLength));
    WriteBuffer(buf, pos, length, FamilyName.data(), nameLength);
    const int buffCount = GetBuffCount();
    WriteBYTE(buf, pos, length, static_cast<BYTE>(buffCount));
    // Entries past the 255th are dropped without a log line. Each one takes 1 + 2 + 4 + 4 + 1 = 12
    // bytes, which must stay equal to tagAreaPlayerBuff::Length, because GetLength multiplies by
    // it.
    for (int i = 0; i < buffCount; ++i)
    {
        const tagAreaPlayerBuff& buff = Buffs[static_cast<size_t>(i)];
        WriteBYTE(buf, pos, length, buff.BuffType);
        WriteWORD(buf, pos, length, buff.SkillID);
        WriteDWORD(buf, pos, length, buff.RemainTime);
        WriteDWORD(buf, pos, length, buff.OwnerID);
        WriteBYTE(buf, pos, length, buff.OwnerType);
    }
    const int equipCount = GetEquipCount();
    WriteBYTE(buf, pos, length, static_cast<BYTE>(equipCount));
    for (int i = 0; i < equipCount; ++i)
        WriteDWORD(buf, pos, length, Equips[static_cast<size_t>(i)]);
    WriteBYTE(buf, pos, length, Visible);
    WriteDWORD(buf, pos, length, EquipShowSwitch);
    WriteBYTE(buf, pos, length, FamilyMemberLV);
    WriteBYTE(buf, pos, length, Faction);
    WriteBYTE(buf, pos, length, OfficialRank);
    WriteDWORD(buf, pos, length, CurGradID);
    WriteDWORD(buf, pos, length, ModelMark);
    WriteWORD(buf, pos, length, PKValue);
    WriteBYTE(buf, pos, length, GMLevel);
    WriteDWORD(buf, pos, length, BattleValEx1);
    for (DWORD value : {ExAttr1, ExAttr2, ExAttr3, ExAttr4, ExAttr5})
        WriteDWORD(buf, pos, length, value);
    WriteDWORD(buf, pos, length, ServerID);
    WriteBYTE(buf, pos, length, State);
    for (DWORD value : {ExAttr15, ExAttr16, ExAttr17, ExAttr18, ExAttr19, ExAttr20})
        WriteDWORD(buf, pos, length, value);
}
