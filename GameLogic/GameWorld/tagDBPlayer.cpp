/*
 * Turns the saved player's fixed-length record into fields and back. Reading clears the object,
 * checks the sizes, takes the fields in record order and then ends the text fields with a zero;
 * writing puts the same fields out in the same order with the same widths. The two field lists are
 * one format written twice, so a change to either must be made in both, and in Length. Login reads
 * the record to choose a dungeon copy, and may change its map and position and write it out again
 * for another server.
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
    // The code counts on three characters of hex text per byte: two digits and a separator.
    std::string hex = BinToHexStr(data, count);
    // The field's offset in the struct serves as its offset in the record, so the struct's memory
    // layout must match the record's byte order up to the password. Padding in the struct, or a
    // field moved in only one of the two, would blank the wrong bytes and let the password through
    // to the log.
    const int first = static_cast<int>(offsetof(tagDBPlayer, WarehousePsw));
    const int end = first + static_cast<int>(sizeof(tagDBPlayer::WarehousePsw));
    // The second bound keeps the index inside the text when the dump ends before or within the
    // password.
    for (int i = first; i < end && i < count; ++i)
    {
        // Byte i has its digits at 3 * i and 3 * i + 1: byte 10 is blanked at characters 30 and
        // 31. The separator at 32 stays, so the rest of the dump keeps its columns.
        hex[size_t(i) * 3] = '*';
        hex[size_t(i) * 3 + 1] = '*';
    }
    return hex;
}
} // namespace

// A new record is all zeros, so a field that nobody fills goes out as 0 or as empty text.
tagDBPlayer::tagDBPlayer()
{
    Clear();
}

// Wipes the object as raw memory, which holds only while each member is plain data. A std::string
// or a virtual method added to the struct would be destroyed by this; such a member would need
// clearing field by field.
void tagDBPlayer::Clear()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

// Fills the fields from data and returns Length, or 0 when the input is refused. length is the
// size the record claims to have, with 0 for no claim, as the dungeon login passes it; avail is
// the number of bytes that are really there and bounds each read. The object is cleared before the
// checks, so after a refusal it holds zeros and nothing of an earlier player.
int tagDBPlayer::ReadData(const BYTE* data, int length, int avail)
{
    Clear();
    // A claim shorter than the record, negative ones included, is refused. A longer one is read
    // all the same and only logged at the end.
    if (length != 0 && length < Length)
        return 0;
    // Checked once for the whole record, before the first field, so that short input is refused
    // outright and leaves no half-filled player.
    if (!data || !CursorFits(0, Length, avail))
        return 0;
    // From here the order of the calls is the format: each read moves pos on by its own width, so
    // one call left out, added or given another width shifts all the fields behind it.
    int pos = 0;
    PlayerID = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, AccID, sizeof AccID);
    ReadBuffer(data, pos, avail, PlayerName, sizeof PlayerName);
    AccState = ReadBYTE(data, pos, avail);
    // Reserved bytes are read and kept like the others, so that a record read and written again
    // carries them unchanged.
    Reserved103 = ReadBYTE(data, pos, avail);
    GMLevel = ReadBYTE(data, pos, avail);
    Sex = ReadDWORD(data, pos, avail);
    Hair = ReadDWORD(data, pos, avail);
    HairColor = ReadDWORD(data, pos, avail);
    Face = ReadDWORD(data, pos, avail);
    FacePic = ReadDWORD(data, pos, avail);
    Job = ReadDWORD(data, pos, avail);
    RoleType = ReadDWORD(data, pos, avail);
    // A 16-bit field between 32-bit ones: the widths follow no pattern, and each has to be matched
    // in WriteData.
    ReincarnationLv = ReadWORD(data, pos, avail);
    LV = ReadDWORD(data, pos, avail);
    TotalExp = ReadDWORD(data, pos, avail);
    FamilyID = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, FamilyName, sizeof FamilyName);
    Country = ReadDWORD(data, pos, avail);
    TeamHornor = ReadDWORD(data, pos, avail);
    FamilyHornor = ReadDWORD(data, pos, avail);
    FamilyActiveValue = ReadDWORD(data, pos, avail);
    LastWeekFamilyActiveValue = ReadDWORD(data, pos, avail);
    CountryHornor = ReadDWORD(data, pos, avail);
    CountryLastWeekHornor = ReadDWORD(data, pos, avail);
    Mate = ReadDWORD(data, pos, avail);
    Gold = ReadDWORD(data, pos, avail);
    GoldPaper = ReadDWORD(data, pos, avail);
    Silver = ReadDWORD(data, pos, avail);
    SilverPaper = ReadDWORD(data, pos, avail);
    FightPoint = ReadDWORD(data, pos, avail);
    HappyPoint = ReadDWORD(data, pos, avail);
    RealMapID = ReadDWORD(data, pos, avail);
    MapID = ReadDWORD(data, pos, avail);
    // Login takes this as the index of the world copy in which to look for the player.
    CopyMapID = ReadDWORD(data, pos, avail);
    PosX = ReadWORD(data, pos, avail);
    PosY = ReadWORD(data, pos, avail);
    // The place to go back to when the dungeon copy is gone: login then copies these four over
    // RealMapID, CopyMapID, PosX and PosY and sends the record on.
    FromMapID = ReadDWORD(data, pos, avail);
    FromCopyMapID = ReadDWORD(data, pos, avail);
    FromPosX = ReadWORD(data, pos, avail);
    FromPosY = ReadWORD(data, pos, avail);
    State = ReadDWORD(data, pos, avail);
    HP = ReadDWORD(data, pos, avail);
    MP = ReadDWORD(data, pos, avail);
    XP = ReadDWORD(data, pos, avail);
    HPRestoreSetting = ReadWORD(data, pos, avail);
    MPRestoreSetting = ReadWORD(data, pos, avail);
    FreePoint = ReadDWORD(data, pos, avail);
    FreeSkillPoint = ReadDWORD(data, pos, avail);
    BaseSTR = ReadDWORD(data, pos, avail);
    BasePNE = ReadDWORD(data, pos, avail);
    BasePHY = ReadDWORD(data, pos, avail);
    BaseCON = ReadDWORD(data, pos, avail);
    TotalSTR = ReadDWORD(data, pos, avail);
    TotalPNE = ReadDWORD(data, pos, avail);
    TotalPHY = ReadDWORD(data, pos, avail);
    TotalCON = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, Setting, sizeof Setting);
    PKValue = ReadWORD(data, pos, avail);
    FightPower = ReadDWORD(data, pos, avail);
    Reserved430 = ReadWORD(data, pos, avail);
    BasePlayerType = ReadBYTE(data, pos, avail);
    BackpackLV = ReadBYTE(data, pos, avail);
    WarehouseLV = ReadBYTE(data, pos, avail);
    HaveWarehousePsw = ReadBYTE(data, pos, avail);
    // MaskedHex finds these bytes by the member's offset; keep its place here and in the struct in
    // step.
    ReadBuffer(data, pos, avail, WarehousePsw, sizeof WarehousePsw);
    WarehouseLocked = ReadBYTE(data, pos, avail);
    WarehouseGold = ReadDWORD(data, pos, avail);
    WarehouseSilver = ReadDWORD(data, pos, avail);
    TeamID = ReadDWORD(data, pos, avail);
    UseGoldType = ReadBYTE(data, pos, avail);
    UseSilverType = ReadBYTE(data, pos, avail);
    AttackMode = ReadBYTE(data, pos, avail);
    RebornMapID = ReadWORD(data, pos, avail);
    RebornPosX = ReadWORD(data, pos, avail);
    RebornPosY = ReadWORD(data, pos, avail);
    WeekOnlineTime = ReadDWORD(data, pos, avail);
    LastWeekOnlineTime = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, LogoffTime, sizeof LogoffTime);
    IsHideMask = ReadBYTE(data, pos, avail);
    DayProcessGameEventCount = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, IP, sizeof IP);
    ReadBuffer(data, pos, avail, LoginTime, sizeof LoginTime);
    OnlineTime = ReadDWORD(data, pos, avail);
    FriendFavor = ReadDWORD(data, pos, avail);
    TeamPrivity = ReadDWORD(data, pos, avail);
    OfflineMinutes = ReadDWORD(data, pos, avail);
    Energy = ReadDWORD(data, pos, avail);
    ReceivedSalary = ReadDWORD(data, pos, avail);
    EquipShowSwitch = ReadDWORD(data, pos, avail);
    LuckValue = ReadWORD(data, pos, avail);
    // The ExAttr fields are not in one run: 1 to 5 stand here, 6 to 10, 11 to 14 and 15 to 20
    // further on, with other fields between them. They can't be read as one array.
    ExAttr1 = ReadDWORD(data, pos, avail);
    ExAttr2 = ReadDWORD(data, pos, avail);
    ExAttr3 = ReadDWORD(data, pos, avail);
    ExAttr4 = ReadDWORD(data, pos, avail);
    ExAttr5 = ReadDWORD(data, pos, avail);
    Faction = ReadDWORD(data, pos, avail);
    InfamyValue = ReadDWORD(data, pos, avail);
    OfficialRank = ReadBYTE(data, pos, avail);
    IsFindByLabel = ReadBYTE(data, pos, avail);
    IsCloseFriendLabel = ReadBYTE(data, pos, avail);
    ChangeCoinPointTotal = ReadDWORD(data, pos, avail);
    VIPLv = ReadBYTE(data, pos, avail);
    VIPLvForPhone = ReadBYTE(data, pos, avail);
    // These two times are doubles, while LoginTime, LogoffTime and CreateRoleTime are text
    // buffers.
    PhoneVIPStartTime = ReadDouble(data, pos, avail);
    PhoneVIPEndTime = ReadDouble(data, pos, avail);
    // For a cross-server room, login compares this with the property ID of each open copy, and
    // gives it to an empty copy when none matches.
    VsRoomId = ReadDWORD(data, pos, avail);
    ExAttr6 = ReadDWORD(data, pos, avail);
    ExAttr7 = ReadDWORD(data, pos, avail);
    ExAttr8 = ReadDWORD(data, pos, avail);
    ExAttr9 = ReadDWORD(data, pos, avail);
    ExAttr10 = ReadDWORD(data, pos, avail);
    ModelMark = ReadDWORD(data, pos, avail);
    FromDataMapID = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, LastOrderId, sizeof LastOrderId);
    PrizeCoinPointTotal = ReadDWORD(data, pos, avail);
    ExAttr11 = ReadDWORD(data, pos, avail);
    ExAttr12 = ReadDWORD(data, pos, avail);
    ExAttr13 = ReadDWORD(data, pos, avail);
    ExAttr14 = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, CreateRoleTime, sizeof CreateRoleTime);
    LVEx = ReadWORD(data, pos, avail);
    LV2 = ReadWORD(data, pos, avail);
    ExpPoint = ReadDWORD(data, pos, avail);
    OperateInfo = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, Operate, sizeof Operate);
    ServerID = ReadDWORD(data, pos, avail);
    ExAttr15 = ReadDWORD(data, pos, avail);
    ExAttr16 = ReadDWORD(data, pos, avail);
    ExAttr17 = ReadDWORD(data, pos, avail);
    ExAttr18 = ReadDWORD(data, pos, avail);
    ExAttr19 = ReadDWORD(data, pos, avail);
    ExAttr20 = ReadDWORD(data, pos, avail);
    HPEx = ReadDWORD(data, pos, avail);
    FightPowerEx = ReadDWORD(data, pos, avail);
    ReadBuffer(data, pos, avail, Reserved834, sizeof Reserved834);
    // The record may fill a text field to its last byte. That byte is overwritten with a zero so
    // that the field can be used as a C string: a full field of N bytes keeps N - 1 characters.
    // Reserved834 is not text and stays as it came.
    AccID[sizeof AccID - 1] = 0;
    PlayerName[sizeof PlayerName - 1] = 0;
    FamilyName[sizeof FamilyName - 1] = 0;
    Setting[sizeof Setting - 1] = 0;
    WarehousePsw[sizeof WarehousePsw - 1] = 0;
    LogoffTime[sizeof LogoffTime - 1] = 0;
    IP[sizeof IP - 1] = 0;
    LoginTime[sizeof LoginTime - 1] = 0;
    LastOrderId[sizeof LastOrderId - 1] = 0;
    CreateRoleTime[sizeof CreateRoleTime - 1] = 0;
    Operate[sizeof Operate - 1] = 0;
    // Reached only when the claim is longer than the record, as shorter ones were refused above.
    // The dump stops at the bytes really there: a claim of Length + 10 with Length + 4 available
    // prints Length + 4 bytes.
    if (length != 0 && length != Length)
        GetLog()->Error("Error in tagDBPlayer : %s ", MaskedHex(data, length < avail ? length : avail).c_str());
    // The record's own size, even for a longer claim, so a caller that moves on by the result
    // lands right behind the fields read here.
    return Length;
}

// Writes the record in the order ReadData takes it and returns the number of bytes written. A null
// or too small buffer gives 0 and is left untouched, since the check comes before the first write.
int tagDBPlayer::WriteData(BYTE* buf, int size) const
{
    if (!buf || !CursorFits(0, Length, size))
        return 0;
    int pos = 0;
    WriteDWORD(buf, pos, size, PlayerID);
    // Text fields go out at their full width whatever the length of the text, which keeps the
    // record's size fixed.
    WriteBuffer(buf, pos, size, AccID, sizeof AccID);
    WriteBuffer(buf, pos, size, PlayerName, sizeof PlayerName);
    WriteBYTE(buf, pos, size, AccState);
    WriteBYTE(buf, pos, size, Reserved103);
    WriteBYTE(buf, pos, size, GMLevel);
    WriteDWORD(buf, pos, size, Sex);
    WriteDWORD(buf, pos, size, Hair);
    WriteDWORD(buf, pos, size, HairColor);
    WriteDWORD(buf, pos, size, Face);
    WriteDWORD(buf, pos, size, FacePic);
    WriteDWORD(buf, pos, size, Job);
    WriteDWORD(buf, pos, size, RoleType);
    WriteWORD(buf, pos, size, ReincarnationLv);
    WriteDWORD(buf, pos, size, LV);
    WriteDWORD(buf, pos, size, TotalExp);
    WriteDWORD(buf, pos, size, FamilyID);
    WriteBuffer(buf, pos, size, FamilyName, sizeof FamilyName);
    WriteDWORD(buf, pos, size, Country);
    WriteDWORD(buf, pos, size, TeamHornor);
    WriteDWORD(buf, pos, size, FamilyHornor);
    WriteDWORD(buf, pos, size, FamilyActiveValue);
    WriteDWORD(buf, pos, size, LastWeekFamilyActiveValue);
    WriteDWORD(buf, pos, size, CountryHornor);
    WriteDWORD(buf, pos, size, CountryLastWeekHornor);
    WriteDWORD(buf, pos, size, Mate);
    WriteDWORD(buf, pos, size, Gold);
    WriteDWORD(buf, pos, size, GoldPaper);
    WriteDWORD(buf, pos, size, Silver);
    WriteDWORD(buf, pos, size, SilverPaper);
    WriteDWORD(buf, pos, size, FightPoint);
    WriteDWORD(buf, pos, size, HappyPoint);
    WriteDWORD(buf, pos, size, RealMapID);
    // When login sends a player back from a lost dungeon, the map and position fields here already
    // hold the From values, which are themselves written again below.
    WriteDWORD(buf, pos, size, MapID);
    WriteDWORD(buf, pos, size, CopyMapID);
    WriteWORD(buf, pos, size, PosX);
    WriteWORD(buf, pos, size, PosY);
    WriteDWORD(buf, pos, size, FromMapID);
    WriteDWORD(buf, pos, size, FromCopyMapID);
    WriteWORD(buf, pos, size, FromPosX);
    WriteWORD(buf, pos, size, FromPosY);
    WriteDWORD(buf, pos, size, State);
    WriteDWORD(buf, pos, size, HP);
    WriteDWORD(buf, pos, size, MP);
    WriteDWORD(buf, pos, size, XP);
    WriteWORD(buf, pos, size, HPRestoreSetting);
    WriteWORD(buf, pos, size, MPRestoreSetting);
    WriteDWORD(buf, pos, size, FreePoint);
    WriteDWORD(buf, pos, size, FreeSkillPoint);
    WriteDWORD(buf, pos, size, BaseSTR);
    WriteDWORD(buf, pos, size, BasePNE);
    WriteDWORD(buf, pos, size, BasePHY);
    WriteDWORD(buf, pos, size, BaseCON);
    WriteDWORD(buf, pos, size, TotalSTR);
    WriteDWORD(buf, pos, size, TotalPNE);
    WriteDWORD(buf, pos, size, TotalPHY);
    WriteDWORD(buf, pos, size, TotalCON);
    WriteBuffer(buf, pos, size, Setting, sizeof Setting);
    WriteWORD(buf, pos, size, PKValue);
    WriteDWORD(buf, pos, size, FightPower);
    WriteWORD(buf, pos, size, Reserved430);
    WriteBYTE(buf, pos, size, BasePlayerType);
    WriteBYTE(buf, pos, size, BackpackLV);
    WriteBYTE(buf, pos, size, WarehouseLV);
    WriteBYTE(buf, pos, size, HaveWarehousePsw);
    WriteBuffer(buf, pos, size, WarehousePsw, sizeof WarehousePsw);
    WriteBYTE(buf, pos, size, WarehouseLocked);
    WriteDWORD(buf, pos, size, WarehouseGold);
    WriteDWORD(buf, pos, size, WarehouseSilver);
    WriteDWORD(buf, pos, size, TeamID);
    WriteBYTE(buf, pos, size, UseGoldType);
    WriteBYTE(buf, pos, size, UseSilverType);
    WriteBYTE(buf, pos, size, AttackMode);
    WriteWORD(buf, pos, size, RebornMapID);
    WriteWORD(buf, pos, size, RebornPosX);
    WriteWORD(buf, pos, size, RebornPosY);
    WriteDWORD(buf, pos, size, WeekOnlineTime);
    WriteDWORD(buf, pos, size, LastWeekOnlineTime);
    WriteBuffer(buf, pos, size, LogoffTime, sizeof LogoffTime);
    WriteBYTE(buf, pos, size, IsHideMask);
    WriteDWORD(buf, pos, size, DayProcessGameEventCount);
    WriteBuffer(buf, pos, size, IP, sizeof IP);
    WriteBuffer(buf, pos, size, LoginTime, sizeof LoginTime);
    WriteDWORD(buf, pos, size, OnlineTime);
    WriteDWORD(buf, pos, size, FriendFavor);
    WriteDWORD(buf, pos, size, TeamPrivity);
    WriteDWORD(buf, pos, size, OfflineMinutes);
    WriteDWORD(buf, pos, size, Energy);
    WriteDWORD(buf, pos, size, ReceivedSalary);
    WriteDWORD(buf, pos, size, EquipShowSwitch);
    WriteWORD(buf, pos, size, LuckValue);
    WriteDWORD(buf, pos, size, ExAttr1);
    WriteDWORD(buf, pos, size, ExAttr2);
    WriteDWORD(buf, pos, size, ExAttr3);
    WriteDWORD(buf, pos, size, ExAttr4);
    WriteDWORD(buf, pos, size, ExAttr5);
    WriteDWORD(buf, pos, size, Faction);
    WriteDWORD(buf, pos, size, InfamyValue);
    WriteBYTE(buf, pos, size, OfficialRank);
    WriteBYTE(buf, pos, size, IsFindByLabel);
    WriteBYTE(buf, pos, size, IsCloseFriendLabel);
    WriteDWORD(buf, pos, size, ChangeCoinPointTotal);
    WriteBYTE(buf, pos, size, VIPLv);
    WriteBYTE(buf, pos, size, VIPLvForPhone);
    WriteDouble(buf, pos, size, PhoneVIPStartTime);
    WriteDouble(buf, pos, size, PhoneVIPEndTime);
    WriteDWORD(buf, pos, size, VsRoomId);
    WriteDWORD(buf, pos, size, ExAttr6);
    WriteDWORD(buf, pos, size, ExAttr7);
    WriteDWORD(buf, pos, size, ExAttr8);
    WriteDWORD(buf, pos, size, ExAttr9);
    WriteDWORD(buf, pos, size, ExAttr10);
    WriteDWORD(buf, pos, size, ModelMark);
    WriteDWORD(buf, pos, size, FromDataMapID);
    WriteBuffer(buf, pos, size, LastOrderId, sizeof LastOrderId);
    WriteDWORD(buf, pos, size, PrizeCoinPointTotal);
    WriteDWORD(buf, pos, size, ExAttr11);
    WriteDWORD(buf, pos, size, ExAttr12);
    WriteDWORD(buf, pos, size, ExAttr13);
    WriteDWORD(buf, pos, size, ExAttr14);
    WriteBuffer(buf, pos, size, CreateRoleTime, sizeof CreateRoleTime);
    WriteWORD(buf, pos, size, LVEx);
    WriteWORD(buf, pos, size, LV2);
    WriteDWORD(buf, pos, size, ExpPoint);
    WriteDWORD(buf, pos, size, OperateInfo);
    WriteBuffer(buf, pos, size, Operate, sizeof Operate);
    WriteDWORD(buf, pos, size, ServerID);
    WriteDWORD(buf, pos, size, ExAttr15);
    WriteDWORD(buf, pos, size, ExAttr16);
    WriteDWORD(buf, pos, size, ExAttr17);
    WriteDWORD(buf, pos, size, ExAttr18);
    WriteDWORD(buf, pos, size, ExAttr19);
    WriteDWORD(buf, pos, size, ExAttr20);
    WriteDWORD(buf, pos, size, HPEx);
    WriteDWORD(buf, pos, size, FightPowerEx);
    // The tail goes out as it was read, or as zeros in a record that was never filled.
    WriteBuffer(buf, pos, size, Reserved834, sizeof Reserved834);
    return pos;
}

// The record as a string of exactly Length bytes. Login puts the rest of the saved player behind
// it and takes a new CRC-32 over both.
std::string tagDBPlayer::GetBuffer() const
{
    std::string out(Length, '\0');
    // The result needs no check: the buffer exists and has the size WriteData asks for.
    WriteData(reinterpret_cast<BYTE*>(out.data()), Length);
    return out;
}
