#pragma once
// The base record of a character as the database server keeps it: 846 bytes,
// packed, little-endian. It opens every login buffer and every save body, and
// the Player keeps one as its data record. Texts are GBK byte arrays whose last
// byte the reader forces to 0. The fields named Reserved... carry bytes that
// belong to the database server and the client: read and written back as they
// came. The record is packed: copy a field's value out before handing it to
// anything that takes a reference.
#include <cstddef>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagDBPlayer
{
    static constexpr int Length = 846;

    DWORD PlayerID;
    char AccID[65];
    char PlayerName[33];
    BYTE AccState;
    BYTE Reserved103;
    BYTE GMLevel;
    DWORD Sex;
    DWORD Hair;
    DWORD HairColor;
    DWORD Face;
    DWORD FacePic;
    DWORD Job;
    DWORD RoleType;
    WORD ReincarnationLv;
    DWORD LV;
    DWORD TotalExp;
    DWORD FamilyID;
    char FamilyName[33];
    DWORD Country;
    DWORD TeamHornor;
    DWORD FamilyHornor;
    DWORD FamilyActiveValue;
    DWORD LastWeekFamilyActiveValue;
    DWORD CountryHornor;
    DWORD CountryLastWeekHornor;
    DWORD Mate;
    DWORD Gold;
    DWORD GoldPaper;
    DWORD Silver;
    DWORD SilverPaper;
    DWORD FightPoint;
    DWORD HappyPoint;
    DWORD RealMapID;     // the hosted map the player is on
    DWORD MapID;         // the data map ID of that map
    DWORD CopyMapID;
    WORD PosX;
    WORD PosY;
    DWORD FromMapID;
    DWORD FromCopyMapID;
    WORD FromPosX;
    WORD FromPosY;
    DWORD State;
    DWORD HP;
    DWORD MP;
    DWORD XP;
    WORD HPRestoreSetting;
    WORD MPRestoreSetting;
    DWORD FreePoint;
    DWORD FreeSkillPoint;
    DWORD BaseSTR;
    DWORD BasePNE;
    DWORD BasePHY;
    DWORD BaseCON;
    DWORD TotalSTR;
    DWORD TotalPNE;
    DWORD TotalPHY;
    DWORD TotalCON;
    char Setting[100];
    WORD PKValue;
    DWORD FightPower;
    WORD Reserved430;    // goes to the client in its login view
    BYTE BasePlayerType;
    BYTE BackpackLV;
    BYTE WarehouseLV;
    BYTE HaveWarehousePsw;
    char WarehousePsw[15];
    BYTE WarehouseLocked;
    DWORD WarehouseGold;
    DWORD WarehouseSilver;
    DWORD TeamID;
    BYTE UseGoldType;
    BYTE UseSilverType;
    BYTE AttackMode;
    WORD RebornMapID;
    WORD RebornPosX;
    WORD RebornPosY;
    DWORD WeekOnlineTime;
    DWORD LastWeekOnlineTime;
    char LogoffTime[30];
    BYTE IsHideMask;
    DWORD DayProcessGameEventCount;
    char IP[20];
    char LoginTime[30];
    DWORD OnlineTime;
    DWORD FriendFavor;
    DWORD TeamPrivity;
    DWORD OfflineMinutes;
    DWORD Energy;
    DWORD ReceivedSalary;
    DWORD EquipShowSwitch;
    WORD LuckValue;
    DWORD ExAttr1;
    DWORD ExAttr2;
    DWORD ExAttr3;
    DWORD ExAttr4;
    DWORD ExAttr5;
    DWORD Faction;
    DWORD InfamyValue;
    BYTE OfficialRank;
    BYTE IsFindByLabel;
    BYTE IsCloseFriendLabel;
    DWORD ChangeCoinPointTotal;
    BYTE VIPLv;
    BYTE VIPLvForPhone;
    double PhoneVIPStartTime;   // date-time: days since 1899-12-30
    double PhoneVIPEndTime;
    DWORD VsRoomId;
    DWORD ExAttr6;
    DWORD ExAttr7;
    DWORD ExAttr8;
    DWORD ExAttr9;
    DWORD ExAttr10;
    DWORD ModelMark;
    DWORD FromDataMapID;
    char LastOrderId[40];
    DWORD PrizeCoinPointTotal;
    DWORD ExAttr11;
    DWORD ExAttr12;
    DWORD ExAttr13;
    DWORD ExAttr14;
    char CreateRoleTime[30];
    WORD LVEx;
    WORD LV2;
    DWORD ExpPoint;
    DWORD OperateInfo;
    char Operate[15];
    DWORD ServerID;
    DWORD ExAttr15;
    DWORD ExAttr16;
    DWORD ExAttr17;
    DWORD ExAttr18;
    DWORD ExAttr19;
    DWORD ExAttr20;
    DWORD HPEx;
    DWORD FightPowerEx;
    BYTE Reserved834[12];

    // Zero-filled.
    tagDBPlayer();
    // Zeroes every field.
    void Clear();
    int GetLength() const { return Length; }
    // Fills the record from `data`, of which `avail` bytes exist. A nonzero
    // `length` is the length the caller gives the record: below 846 refuses it
    // (0, the record stays zero); above 846 reads the first 846 bytes and logs
    // the given bytes. A length of 0 takes 846 bytes unchecked. Bytes that do
    // not exist are never read: fewer than 846 in `avail` refuse the record.
    // Returns 846, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // Writes the 846 bytes at `buf`, which has room for `size`; 0 when they do
    // not fit (nothing is written), else 846.
    int WriteData(BYTE* buf, int size) const;
    // The record's 846 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagDBPlayer) == tagDBPlayer::Length, "the player record is 846 bytes on the wire");
static_assert(offsetof(tagDBPlayer, RealMapID) == 236 && offsetof(tagDBPlayer, PosX) == 248);
static_assert(offsetof(tagDBPlayer, WarehousePsw) == 436 && offsetof(tagDBPlayer, PhoneVIPStartTime) == 633);
static_assert(offsetof(tagDBPlayer, CreateRoleTime) == 741 && offsetof(tagDBPlayer, HPEx) == 826);
