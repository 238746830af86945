/*
 * Converts the character record between its packed struct and its 846 wire bytes. One macro list
 * names the fields, and ReadData and WriteData each expand it with their own macros, so the two
 * directions cannot disagree about order or width. The static_asserts in the header check the
 * struct but not this list: a field added to the struct and forgotten here would still compile and
 * shift every later field on the wire. GetBuffer is WriteData into a string of the right size.
 */
#include "tagDBPlayer.h"

#include <cstring>

#include "foundation/ByteCursor.h"
#include "foundation/HexText.h"
#include "foundation/LogFront.h"

namespace
{
// The given bytes for the length error line, with the warehouse password
// blanked out: the player chose it, and logs are read by many.
std::string MaskedHex(const BYTE* data, int count)
{
    // The masking below relies on three characters per byte in this text, the first two being the
    // hex digits.
    std::string hex = BinToHexStr(data, count);
    const int first = static_cast<int>(offsetof(tagDBPlayer, WarehousePsw));
    const int end = first + static_cast<int>(sizeof(tagDBPlayer::WarehousePsw));
    // The password's 15 bytes start at offset 436, so bytes 436 to 450 are masked, beginning with
    // characters 1308 and 1309. The test against count keeps the writes inside the text when fewer
    // bytes were given.
    for (int i = first; i < end && i < count; ++i)
    {
        hex[size_t(i) * 3] = '*';
        hex[size_t(i) * 3 + 1] = '*';
    }
    return hex;
}
} // namespace

// Every field in wire order, once: NUM(kind, name) for a number read and
// written with the byte cursor's Read<kind>/Write<kind>, TEXT(name) for a GBK
// text whose last byte the reader forces to 0, BYTES(name) for bytes kept as
// they came.
#define MS_DBPLAYER_FIELDS(NUM, TEXT, BYTES) \
    NUM(DWORD, PlayerID) \
    TEXT(AccID) \
    TEXT(PlayerName) \
    NUM(BYTE, AccState) \
    NUM(BYTE, Reserved103) \
    NUM(BYTE, GMLevel) \
    NUM(DWORD, Sex) \
    NUM(DWORD, Hair) \
    NUM(DWORD, HairColor) \
    NUM(DWORD, Face) \
    NUM(DWORD, FacePic) \
    NUM(DWORD, Job) \
    NUM(DWORD, RoleType) \
    NUM(WORD, ReincarnationLv) \
    NUM(DWORD, LV) \
    NUM(DWORD, TotalExp) \
    NUM(DWORD, FamilyID) \
    TEXT(FamilyName) \
    NUM(DWORD, Country) \
    NUM(DWORD, TeamHornor) \
    NUM(DWORD, FamilyHornor) \
    NUM(DWORD, FamilyActiveValue) \
    NUM(DWORD, LastWeekFamilyActiveValue) \
    NUM(DWORD, CountryHornor) \
    NUM(DWORD, CountryLastWeekHornor) \
    NUM(DWORD, Mate) \
    NUM(DWORD, Gold) \
    NUM(DWORD, GoldPaper) \
    NUM(DWORD, Silver) \
    NUM(DWORD, SilverPaper) \
    NUM(DWORD, FightPoint) \
    NUM(DWORD, HappyPoint) \
    NUM(DWORD, RealMapID) \
    NUM(DWORD, MapID) \
    NUM(DWORD, CopyMapID) \
    NUM(WORD, PosX) \
    NUM(WORD, PosY) \
    NUM(DWORD, FromMapID) \
    NUM(DWORD, FromCopyMapID) \
    NUM(WORD, FromPosX) \
    NUM(WORD, FromPosY) \
    NUM(DWORD, State) \
    NUM(DWORD, HP) \
    NUM(DWORD, MP) \
    NUM(DWORD, XP) \
    NUM(WORD, HPRestoreSetting) \
    NUM(WORD, MPRestoreSetting) \
    NUM(DWORD, FreePoint) \
    NUM(DWORD, FreeSkillPoint) \
    NUM(DWORD, BaseSTR) \
    NUM(DWORD, BasePNE) \
    NUM(DWORD, BasePHY) \
    NUM(DWORD, BaseCON) \
    NUM(DWORD, TotalSTR) \
    NUM(DWORD, TotalPNE) \
    NUM(DWORD, TotalPHY) \
    NUM(DWORD, TotalCON) \
    TEXT(Setting) \
    NUM(WORD, PKValue) \
    NUM(DWORD, FightPower) \
    NUM(WORD, Reserved430) \
    NUM(BYTE, BasePlayerType) \
    NUM(BYTE, BackpackLV) \
    NUM(BYTE, WarehouseLV) \
    NUM(BYTE, HaveWarehousePsw) \
    TEXT(WarehousePsw) \
    NUM(BYTE, WarehouseLocked) \
    NUM(DWORD, WarehouseGold) \
    NUM(DWORD, WarehouseSilver) \
    NUM(DWORD, TeamID) \
    NUM(BYTE, UseGoldType) \
    NUM(BYTE, UseSilverType) \
    NUM(BYTE, AttackMode) \
    NUM(WORD, RebornMapID) \
    NUM(WORD, RebornPosX) \
    NUM(WORD, RebornPosY) \
    NUM(DWORD, WeekOnlineTime) \
    NUM(DWORD, LastWeekOnlineTime) \
    TEXT(LogoffTime) \
    NUM(BYTE, IsHideMask) \
    NUM(DWORD, DayProcessGameEventCount) \
    TEXT(IP) \
    TEXT(LoginTime) \
    NUM(DWORD, OnlineTime) \
    NUM(DWORD, FriendFavor) \
    NUM(DWORD, TeamPrivity) \
    NUM(DWORD, OfflineMinutes) \
    NUM(DWORD, Energy) \
    NUM(DWORD, ReceivedSalary) \
    NUM(DWORD, EquipShowSwitch) \
    NUM(WORD, LuckValue) \
    NUM(DWORD, ExAttr1) \
    NUM(DWORD, ExAttr2) \
    NUM(DWORD, ExAttr3) \
    NUM(DWORD, ExAttr4) \
    NUM(DWORD, ExAttr5) \
    NUM(DWORD, Faction) \
    NUM(DWORD, InfamyValue) \
    NUM(BYTE, OfficialRank) \
    NUM(BYTE, IsFindByLabel) \
    NUM(BYTE, IsCloseFriendLabel) \
    NUM(DWORD, ChangeCoinPointTotal) \
    NUM(BYTE, VIPLv) \
    NUM(BYTE, VIPLvForPhone) \
    NUM(Double, PhoneVIPStartTime) \
    NUM(Double, PhoneVIPEndTime) \
    NUM(DWORD, VsRoomId) \
    NUM(DWORD, ExAttr6) \
    NUM(DWORD, ExAttr7) \
    NUM(DWORD, ExAttr8) \
    NUM(DWORD, ExAttr9) \
    NUM(DWORD, ExAttr10) \
    NUM(DWORD, ModelMark) \
    NUM(DWORD, FromDataMapID) \
    TEXT(LastOrderId) \
    NUM(DWORD, PrizeCoinPointTotal) \
    NUM(DWORD, ExAttr11) \
    NUM(DWORD, ExAttr12) \
    NUM(DWORD, ExAttr13) \
    NUM(DWORD, ExAttr14) \
    TEXT(CreateRoleTime) \
    NUM(WORD, LVEx) \
    NUM(WORD, LV2) \
    NUM(DWORD, ExpPoint) \
    NUM(DWORD, OperateInfo) \
    TEXT(Operate) \
    NUM(DWORD, ServerID) \
    NUM(DWORD, ExAttr15) \
    NUM(DWORD, ExAttr16) \
    NUM(DWORD, ExAttr17) \
    NUM(DWORD, ExAttr18) \
    NUM(DWORD, ExAttr19) \
    NUM(DWORD, ExAttr20) \
    NUM(DWORD, HPEx) \
    NUM(DWORD, FightPowerEx) \
    BYTES(Reserved834)

tagDBPlayer::tagDBPlayer()
{
    Clear();
}

void tagDBPlayer::Clear()
{
    // Zero bits mean 0 for the numbers, 0.0 for the doubles and an empty string for the texts.
    // This holds only while every field is plain data: a member such as std::string would be
    // destroyed by the overwrite.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int tagDBPlayer::ReadData(const BYTE* data, int length, int avail)
{
    // Clearing comes before the checks so that a refused read leaves zeros and not the previous
    // character. For the same reason data must not point into this record.
    Clear();
    // A stated length of 845 is refused, 0 skips the test, and 900 goes on to be read and logged.
    if (length != 0 && length < Length)
        return 0;
    // One test for the whole record covers every field read below, so a buffer that is too short
    // never leaves the record half filled. A length of 846 with only 800 bytes available ends
    // here.
    if (!data || !CursorFits(0, Length, avail))
        return 0;
    int pos = 0;
#define MS_READ_NUM(kind, name) name = Read##kind(data, pos, avail);
// The size comes from the array itself, so this works only on array fields, never on a pointer.
// Forcing the last byte to 0 means that a text filling its whole array loses a byte: AccID keeps
// at most 64 of its 65, and writing the record back sends that 0.
#define MS_READ_TEXT(name)                                  \
    ReadBuffer(data, pos, avail, name, sizeof name);        \
    name[sizeof name - 1] = 0;
#define MS_READ_BYTES(name) ReadBuffer(data, pos, avail, name, sizeof name);
    // The expansion assigns the members by their bare names, and each read moves pos on to the
    // next field, so the order of the list alone decides which bytes a field gets.
    MS_DBPLAYER_FIELDS(MS_READ_NUM, MS_READ_TEXT, MS_READ_BYTES)
#undef MS_READ_NUM
#undef MS_READ_TEXT
#undef MS_READ_BYTES
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagDBPlayer : %s ", MaskedHex(data, length < avail ? length : avail).c_str());
    // The result is the number of bytes used, not the length passed in: for a length of 900 it is
    // 846, and the other 54 are left to the caller.
    return Length;
}

int tagDBPlayer::WriteData(BYTE* buf, int size) const
{
    // Checked once up front, so a buffer that is too small stays untouched instead of receiving
    // the first fields.
    if (!buf || !CursorFits(0, Length, size))
        return 0;
    int pos = 0;
#define MS_WRITE_NUM(kind, name) Write##kind(buf, pos, size, name);
#define MS_WRITE_BUFFER(name) WriteBuffer(buf, pos, size, name, sizeof name);
    // TEXT and BYTES share one macro because both go out as whole arrays, including whatever
    // follows a text's terminator. Code that puts a shorter text into a field should clear the
    // rest first, or the old tail is sent along.
    MS_DBPLAYER_FIELDS(MS_WRITE_NUM, MS_WRITE_BUFFER, MS_WRITE_BUFFER)
#undef MS_WRITE_NUM
#undef MS_WRITE_BUFFER
    return pos;
}

std::string tagDBPlayer::GetBuffer() const
{
    // The string has its full size before the write, so WriteData cannot refuse it and its result
    // needs no check.
    std::string out(Length, '\0');
    WriteData(reinterpret_cast<BYTE*>(out.data()), Length);
    return out;
}
