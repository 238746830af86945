/*
 * Lays out game data as structs with public fields and inline getters, most of which return a
 * small field as int. tagZorvNPC is a packed byte image whose layout static_assert pins; the other
 * records are ordinary C++ objects, and those with strings or vectors cannot be copied as raw
 * bytes. Two macro lists generate the integer columns of skills and item types, each row giving a
 * field and its getter. Getters that take an index check it first and answer null or 0 outside the
 * range, so callers can probe without knowing the count.
 */
#pragma once
// The records of the shared game data (Brindlemoor.so), as the server reads them.
// The library owns every record; the server keeps pointers to them, which stay
// valid until the library replaces the table that holds them (a reload replaces
// only the item, store-item and shop-item tables). Formats: data/FORMATS.md.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "BaseType.h"
#include "PlayerDefine.h"

// The NPC type record, copied byte for byte by a summon: 166 bytes, packed,
// little-endian; 1- and 2-byte fields unsigned, 4-byte fields signed.
#pragma pack(push, 1)
struct tagZorvNPC
{
    // The number after each field is its byte offset, equal to the previous offset plus the
    // previous field's size. Inserting, removing or resizing a field shifts all that follow it and
    // breaks the format.
    int32_t NPCID;            // 0
    // This single byte puts FunctionType at offset 5, so later 4-byte fields are not aligned.
    // Access through the struct is handled by the compiler, but a plain int32_t pointer or
    // reference to such a field must not be made; the getters return copies instead.
    BYTE Type;                // 4
    int32_t FunctionType;     // 5
    // 9 + 24 = 33, the offset of LV. Text shorter than the array leaves zeros behind it, and
    // GetName depends on these to find the end.
    char Name[24];            // 9: GBK, zero-padded, at most 23 bytes of text
    WORD LV;                  // 33
    BYTE Country;             // 35
    // Sixteen 4-byte fields run from here to BaseWindDef: 36 + 16 * 4 = 100, where BaseAtkInterval
    // starts.
    int32_t BaseMinAtk;       // 36
    int32_t BaseMaxAtk;       // 40
    int32_t BaseDef;          // 44
    int32_t BaseMAtkMin;      // 48
    int32_t BaseMAtkMax;      // 52
    int32_t BaseMDef;         // 56
    int32_t BasePoisionAtk;   // 60
    int32_t BaseFireAtk;      // 64
    int32_t BaseIceAtk;       // 68
    int32_t BaseThunderAtk;   // 72
    int32_t BaseWindAtk;      // 76
    int32_t BasePoisionDef;   // 80
    int32_t BaseFireDef;      // 84
    int32_t BaseIceDef;       // 88
    int32_t BaseThunderDef;   // 92
    int32_t BaseWindDef;      // 96
    // Two bytes wide, so the largest value is 65535 and BaseHit follows at 102, not at a multiple
    // of four.
    WORD BaseAtkInterval;     // 100
    int32_t BaseHit;          // 102
    int32_t BaseMissRate;     // 106
    WORD BaseSuperHiteRate;   // 110
    WORD BaseOrgSpeed;        // 112
    BYTE MoveType;            // 114
    BYTE AtkDist;             // 115
    // Eight slots of two bytes take 116 to 131. The array counts from 0 while the names count from
    // 1: GetSkillID(0) gives Skill1 and GetSkillID(7) gives Skill8.
    WORD Skill[8];            // 116: Skill1 .. Skill8
    BYTE AtkType;             // 132
    BYTE Sight;               // 133
    WORD MoveArea;            // 134
    int32_t BaseMaxHP;        // 136
    int32_t BaseMaxHPEx;      // 140
    WORD BaseHPRestore;       // 144
    WORD AttentionRefreshID;  // 146
    WORD EventArea;           // 148
    BYTE IsBoss;              // 150
    // Starts at 151 because the one-byte IsBoss before it gets no padding; together with SP it
    // fills 151 to 158.
    int32_t Exp;              // 151
    int32_t SP;               // 155
    BYTE AIType;              // 159
    BYTE HurtType;            // 160
    BYTE CanAttack;           // 161
    // These four bytes bring the record from 162 to its full 166. They have no getter but must
    // stay, since the record is copied whole.
    BYTE Reserved[4];         // 162

    // The getters return int whatever the field's width. A BYTE or WORD widens without a sign, so
    // a stored byte of 0xFF reads as 255 and not as -1.
    int GetNPCID() const { return NPCID; }
    int GetType() const { return Type; }
    int GetFunctionType() const { return FunctionType; }
    // The length is the distance to the first zero byte, or 24 if there is none, so a full array
    // without a terminator is not read past its end. "Wolf" followed by zeros gives a 4-byte
    // string, and an all-zero field gives an empty one. Each call builds a new string, which stays
    // valid after the record is gone.
    std::string GetName() const { return std::string(Name, strnlen(Name, sizeof Name)); }
    int GetLV() const { return LV; }
    int GetCountry() const { return Country; }
    int GetBaseMinAtk() const { return BaseMinAtk; }
    int GetBaseMaxAtk() const { return BaseMaxAtk; }
    int GetBaseDef() const { return BaseDef; }
    int GetBaseMAtkMin() const { return BaseMAtkMin; }
    int GetBaseMAtkMax() const { return BaseMAtkMax; }
    int GetBaseMDef() const { return BaseMDef; }
    int GetBaseHit() const { return BaseHit; }
    int GetBasePoisionAtk() const { return BasePoisionAtk; }
    int GetBaseFireAtk() const { return BaseFireAtk; }
    int GetBaseIceAtk() const { return BaseIceAtk; }
    int GetBaseThunderAtk() const { return BaseThunderAtk; }
    int GetBaseWindAtk() const { return BaseWindAtk; }
    int GetBasePoisionDef() const { return BasePoisionDef; }
    int GetBaseFireDef() const { return BaseFireDef; }
    int GetBaseIceDef() const { return BaseIceDef; }
    int GetBaseThunderDef() const { return BaseThunderDef; }
    int GetBaseWindDef() const { return BaseWindDef; }
    int GetBaseAtkInterval() const { return BaseAtkInterval; }
    int GetBaseMissRate() const { return BaseMissRate; }
    int GetBaseSuperHiteRate() const { return BaseSuperHiteRate; }
    int GetBaseMaxHP() const { return BaseMaxHP; }
    int GetBaseMaxHPEx() const { return BaseMaxHPEx; }
    int GetBaseHPRestore() const { return BaseHPRestore; }
    int GetBaseOrgSpeed() const { return BaseOrgSpeed; }
    int GetMoveType() const { return MoveType; }
    int GetAtkDist() const { return AtkDist; }
    // index 0 .. 7; 0 outside.
    int GetSkillID(int index) const { return index >= 0 && index < 8 ? Skill[index] : 0; }
    // This is the attack type of the NPC; a skill has a getter of the same name for its own
    // column.
    int GetAtkType() const { return AtkType; }
    int GetSight() const { return Sight; }
    int GetMoveArea() const { return MoveArea; }
    int GetAttentionRefreshID() const { return AttentionRefreshID; }
    int GetEventArea() const { return EventArea; }
    int GetIsBoss() const { return IsBoss; }
    int GetExp() const { return Exp; }
    int GetSP() const { return SP; }
    int GetAIType() const { return AIType; }
    int GetHurtType() const { return HurtType; }
    int GetCanAttack() const { return CanAttack; }
};
#pragma pack(pop)
// Fails the build when the packing is lost or a field changes width. Without pack(1), FunctionType
// alone would move from offset 5 to 8.
static_assert(sizeof(tagZorvNPC) == 166, "tagZorvNPC is 166 bytes");
// The size alone would not notice two fields changing places: swapping Type and FunctionType keeps
// 166 bytes but puts FunctionType at 4 instead of 5. Only the listed offsets are checked, so a
// swap of neighbours with the same width, such as BaseFireDef and BaseIceDef, still compiles and
// has to be avoided by hand.
static_assert(offsetof(tagZorvNPC, FunctionType) == 5 && offsetof(tagZorvNPC, LV) == 33 &&
                  offsetof(tagZorvNPC, BaseAtkInterval) == 100 && offsetof(tagZorvNPC, Skill) == 116 &&
                  offsetof(tagZorvNPC, AtkType) == 132 && offsetof(tagZorvNPC, BaseMaxHP) == 136 &&
                  offsetof(tagZorvNPC, Exp) == 151 && offsetof(tagZorvNPC, AIType) == 159,
              "tagZorvNPC field offsets");

// One effect of a skill.
struct IPY_ZorvEffect
{
    // Skills and item types both hold their effects as lists of this struct, so a change here
    // reaches both.
    int32_t EffectID = 0;

    int GetEffectID() const { return EffectID; }
};

// The integer properties of a skill level beyond its ID, type, level, buff
// time and client effect, in the order of the record's interface:
// X(getter, column). The skill table reads each column (data/FORMATS.md) and
// a learnt skill forwards each getter.
#define MS_SKILL_PROPERTIES(X)                                                                                      \
    X(GetSkillMaxLV, SkillMaxLV)                                                                                    \
    X(GetUseType, UseType)                                                                                          \
    X(GetFuncType, FuncType)                                                                                        \
    X(GetCastTime, CastTime)                                                                                        \
    X(GetSkillType, SkillType)                                                                                      \
    X(GetContinueUse, ContinueUse)                                                                                  \
    X(GetAtkType, AtkType)                                                                                          \
    X(GetAtkRadius, AtkRadius)                                                                                      \
    X(GetTag, Tag)                                                                                                  \
    X(GetAtkDist, AtkDist)                                                                                          \
    X(GetCoolDownTime, CoolDownTime)                                                                                \
    X(GetMP, MP)                                                                                                    \
    X(GetHP, HP)                                                                                                    \
    X(GetXP, XP)                                                                                                    \
    X(GetUseItemID, UseItemID)                                                                                      \
    X(GetUseItemCount, UseItemCount)                                                                                \
    X(GetSkillAngry, SkillAngry)                                                                                    \
    X(GetSkillEnhance1, SkillEnhance1)                                                                              \
    X(GetSkillEnhance2, SkillEnhance2)                                                                              \
    X(GetStateSkillReq, StateSkillReq)                                                                              \
    X(GetLearnSkillReq, LearnSkillReq)                                                                              \
    X(GetLVReq, LVReq)                                                                                              \
    X(GetLearnSkillPointReq, LearnSkillPointReq)                                                                    \
    X(GetHappenRate, HappenRate)                                                                                    \
    X(GetDieContinue, DieContinue)                                                                                  \
    X(GetCanRepeatTime, CanRepeatTime)                                                                              \
    X(GetCommonCD, CommonCD)                                                                                        \
    X(GetStateSkillLV, StateSkillLV)                                                                                \
    X(GetLearnSkillLV, LearnSkillLV)                                                                                \
    X(GetFightPower, FightPower)                                                                                    \
    X(GetLVUpCostMoneyType, LVUpCostMoneyType)                                                                      \
    X(GetLVUpCostMoney, LVUpCostMoney)                                                                              \
    X(GetLVUpCostExp, LVUpCostExp)                                                                                  \
    X(GetHurtType, HurtType)                                                                                        \
    X(GetStiffTime, StiffTime)                                                                                      \
    X(GetClientActionLimit, ClientActionLimit)                                                                      \
    X(GetServerActionLimit, ServerActionLimit)                                                                      \
    X(GetClientSkillSeriesLimit, ClientSkillSeriesLimit)                                                            \
    X(GetServerSkillSeriesLimit, ServerSkillSeriesLimit)                                                            \
    X(GetSkillOfSeries, SkillOfSeries)                                                                              \
    X(GetExpendMPRate, ExpendMPRate)                                                                                \
    X(GetExAttr1, ExAttr1)                                                                                          \
    X(GetExAttr2, ExAttr2)                                                                                          \
    X(GetExAttr3, ExAttr3)                                                                                          \
    X(GetExAttr4, ExAttr4)                                                                                          \
    X(GetExAttr5, ExAttr5)

// One level of a skill.
struct IPY_ZorvSkill
{
    // Held in 16 bits, unlike the 32-bit skill IDs in an item type's AddSkills. A larger number
    // assigned here would lose its high bits: 70000 would become 4464.
    WORD SkillID = 0;
    WORD SkillTypeID = 0;
    int32_t SkillLV = 0;
    int32_t LastTime = 0;         // how long its buff lasts, ms
    int32_t ClientEffectType = 0; // 0: the client shows nothing for its buff
    // The effects are stored by value, so copying a skill copies them. A pointer from GetEffect
    // points into this vector and is invalid once the vector grows or the skill is destroyed.
    std::vector<IPY_ZorvEffect> Effects;
    // The size of this string counts bytes, not characters: a GBK character can take two, so
    // cutting at an arbitrary position may split one.
    std::string SkillName; // GBK

    int GetSkillID() const { return SkillID; }
    int GetSkillTypeID() const { return SkillTypeID; }
    int GetSkillLV() const { return SkillLV; }
    int GetLastTime() const { return LastTime; }
    int GetClientEffectType() const { return ClientEffectType; }
    // Returned by reference, without a copy, so the result lives only as long as the record.
    const std::string& GetSkillName() const { return SkillName; }
    // The cast to int lets an index be compared as a signed number; compared directly with size(),
    // -1 would turn into a huge unsigned value.
    int GetEffectCount() const { return static_cast<int>(Effects.size()); }
    // null outside 0 .. count - 1.
    const IPY_ZorvEffect* GetEffect(int index) const
    {
        // The sign is tested before the conversion to size_t. With three effects, index 2 gives
        // the last one, while 3 and -1 give null.
        return index >= 0 && index < GetEffectCount() ? &Effects[static_cast<size_t>(index)] : nullptr;
    }

// Turns one row of the list into a zero-initialised field and its getter: X(GetMP, MP) becomes
// int32_t MP = 0; and int GetMP() const { return MP; }. The macro is needed for this struct alone
// and is undefined right after use.
#define MS_SKILL_FIELD(getter, column)                                                                              \
    int32_t column = 0;                                                                                             \
    int getter() const { return column; }
    // No semicolon follows because each expansion is already complete. The fields are declared in
    // list order, so moving a row changes the struct's layout, and a column must not repeat a name
    // declared above, such as SkillLV.
    MS_SKILL_PROPERTIES(MS_SKILL_FIELD)
#undef MS_SKILL_FIELD
};

// A cell where the NPCs of a refresh point appear.
struct IPY_ZvRefreshPos
{
    // Has the same layout as IPY_ZvPatrolPos, yet the two are separate types, so the compiler
    // rejects a patrol cell where a refresh cell is expected.
    int32_t PosX = 0;
    int32_t PosY = 0;

    int GetPosX() const { return PosX; }
    int GetPosY() const { return PosY; }
};

// A cell of a refresh point's patrol.
struct IPY_ZvPatrolPos
{
    // One step of the patrol; its place in the PatrolPos vector is its only number.
    int32_t PosX = 0;
    int32_t PosY = 0;

    int GetPosX() const { return PosX; }
    int GetPosY() const { return PosY; }
};

// A refresh point of a data map: which NPC type appears, how many, and where.
struct tagZorvRefreshPoint
{
    int32_t RefreshID = 0;
    int32_t MapID = 0; // the data map
    int32_t NPCID = 0; // 0: the scripts choose the NPC type
    int32_t RefreshType = 0;
    // At most 65535. The value 0 doubles as "not set yet", so it cannot stand for a wanted total
    // of zero.
    WORD RefreshTotal = 0; // written by the NPC manager when 0 (the shared record changes in place)
    WORD RefreshCount = 0;
    int32_t RefreshTime = 0;
    int32_t StartTime = 0;
    int32_t EndTime = 0;
    int32_t MinStopTime = 0;
    int32_t MaxStopTime = 0;
    int32_t RefreshMark = 0; // not 0: the scripts refresh this point
    BYTE RefreshTimeType = 0;
    BYTE Appear = 0;
    // Held by value: GetRefreshPos returns an address inside this vector, so adding a cell can
    // invalidate pointers handed out before.
    std::vector<IPY_ZvRefreshPos> RefreshPos;
    // May be empty, in which case GetPatrolPosCount is 0 and GetPatrolPos answers null for every
    // index.
    std::vector<IPY_ZvPatrolPos> PatrolPos;

    int GetRefreshID() const { return RefreshID; }
    int GetMapID() const { return MapID; }
    int GetNPCID() const { return NPCID; }
    int GetRefreshType() const { return RefreshType; }
    int GetRefreshTotal() const { return RefreshTotal; }
    // The one setter among these records. It needs a non-const pointer, and every holder of the
    // same record sees the new total at once. An int argument is narrowed to 16 bits: 65537 would
    // be stored as 1.
    void SetRefreshTotal(WORD total) { RefreshTotal = total; }
    int GetRefreshCount() const { return RefreshCount; }
    int GetRefreshTime() const { return RefreshTime; }
    int GetStartTime() const { return StartTime; }
    int GetEndTime() const { return EndTime; }
    int GetMinStopTime() const { return MinStopTime; }
    int GetMaxStopTime() const { return MaxStopTime; }
    int GetRefreshMark() const { return RefreshMark; }
    int GetRefreshTimeType() const { return RefreshTimeType; }
    int GetAppear() const { return Appear; }
    // The upper limit for GetRefreshPos: valid indexes run from 0 to this count less one.
    int GetRefreshPosCount() const { return static_cast<int>(RefreshPos.size()); }
    const IPY_ZvRefreshPos* GetRefreshPos(int index) const
    {
        // Null for a negative index or one at or past the count, so an empty list gives null even
        // for index 0. Test the result before reading its cell.
        return index >= 0 && index < GetRefreshPosCount() ? &RefreshPos[static_cast<size_t>(index)] : nullptr;
    }
    int GetPatrolPosCount() const { return static_cast<int>(PatrolPos.size()); }
    const IPY_ZvPatrolPos* GetPatrolPos(int index) const
    {
        // Same range rule as GetRefreshPos. A patrol that runs in a circle has to wrap its index
        // itself, since an index equal to the count gives null instead of the first cell.
        return index >= 0 && index < GetPatrolPosCount() ? &PatrolPos[static_cast<size_t>(index)] : nullptr;
    }
};

// An effect area of a data map: the square of cells within Radius of (PosX, PosY).
struct IPY_ZorvEffectRefreshData
{
    // Identifies the area itself, while MapID tells which data map it lies on; the position means
    // nothing without that map.
    int32_t ID = 0;
    int32_t MapID = 0; // the data map
    int32_t PosX = 0;
    int32_t PosY = 0;
    // Counted from the centre to each side. With Radius 2 around (10, 10) the square covers 8 to
    // 12 on both axes, 5 * 5 = 25 cells; with Radius 0 it is the centre cell alone.
    int32_t Radius = 0;

    int GetID() const { return ID; }
    int GetMapID() const { return MapID; }
    int GetPosX() const { return PosX; }
    int GetPosY() const { return PosY; }
    int GetRadius() const { return Radius; }
};

// The descriptive values of one map.
struct IMapInfo
{
    // Every field starts at 0, so a record filled only in part reads 0 for the rest, and a getter
    // cannot tell that from a 0 in the data.
    int32_t MapID = 0;
    int32_t Country = 0;
    int32_t ExistTime = 0;
    // Because 0 is also the default, a map for which no type is set counts as a normal one.
    int32_t MapFBType = 0; // 0: a normal map, else a dungeon type
    int32_t AutoSize = 0;
    // Followed by two groups of value, hour and minute, numbered 1 and 2. The getters pass them on
    // as stored, without combining a group or checking its range.
    int32_t Period = 0;
    int32_t PeriodValue1 = 0;
    int32_t PeriodHour1 = 0;
    int32_t PeriodMinute1 = 0;
    int32_t PeriodValue2 = 0;
    int32_t PeriodHour2 = 0;
    int32_t PeriodMinute2 = 0;
    int32_t LocalReborn = 0;
    int32_t SkillReborn = 0;
    // Read together with RebornMapX and RebornMapY: the coordinates belong to this map and not to
    // the map the record describes.
    int32_t RebornMapID = 0;
    int32_t RebornMapX = 0;
    int32_t RebornMapY = 0;
    int32_t MapLV = 0;
    // Stored as a full integer, and the getter returns that integer unchanged and not a bool, so a
    // caller gets whatever number the data holds.
    int32_t MapCanRide = 0;
    int32_t MapCanOutPet = 0;
    int32_t MapTreasureID = 0;
    int32_t InitAttackModel = 0;
    int32_t AttackModels = 0;

    int GetMapID() const { return MapID; }
    int GetCountry() const { return Country; }
    int GetExistTime() const { return ExistTime; }
    int GetMapFBType() const { return MapFBType; }
    int GetAutoSize() const { return AutoSize; }
    int GetPeriod() const { return Period; }
    int GetPeriodValue1() const { return PeriodValue1; }
    int GetPeriodHour1() const { return PeriodHour1; }
    int GetPeriodMinute1() const { return PeriodMinute1; }
    int GetPeriodValue2() const { return PeriodValue2; }
    int GetPeriodHour2() const { return PeriodHour2; }
    int GetPeriodMinute2() const { return PeriodMinute2; }
    int GetLocalReborn() const { return LocalReborn; }
    int GetSkillReborn() const { return SkillReborn; }
    int GetRebornMapID() const { return RebornMapID; }
    int GetRebornMapX() const { return RebornMapX; }
    int GetRebornMapY() const { return RebornMapY; }
    int GetMapLV() const { return MapLV; }
    int GetMapCanRide() const { return MapCanRide; }
    int GetMapCanOutPet() const { return MapCanOutPet; }
    int GetMapTreasureID() const { return MapTreasureID; }
    int GetInitAttackModel() const { return InitAttackModel; }
    int GetAttackModels() const { return AttackModels; }
};

// The integer properties of an item type that an item and the pack slot
// holding it both offer, in the order of the record's interface:
// X(getter, column). The item table reads each column (data/FORMATS.md).
#define MS_ITEM_TYPE_SLOT_PROPERTIES(X)                                                                             \
    X(GetLV, LV)                                                                                                    \
    X(GetIdentify, Identify)                                                                                        \
    X(GetType, Type)                                                                                                \
    X(GetEquipPlace, EquipPlace)                                                                                    \
    X(GetUseLV, UseLV)                                                                                              \
    X(GetCanSell, CanSell)                                                                                          \
    X(GetCanRepair, CanRepair)                                                                                      \
    X(GetCanTrade, CanTrade)                                                                                        \
    X(GetCanDrop, CanDrop)                                                                                          \
    X(GetCanBind, CanBind)                                                                                          \
    X(GetDieDrop, DieDrop)                                                                                          \
    X(GetCanPlaceInShortcut, CanPlaceInShortcut)                                                                    \
    X(GetCDType, CDType)                                                                                            \
    X(GetCDTime, CDTime)                                                                                            \
    X(GetPriceGene, PriceGene)                                                                                      \
    X(GetGoldPrice, GoldPrice)                                                                                      \
    X(GetSilverPrice, SilverPrice)                                                                                  \
    X(GetUseTag, UseTag)                                                                                            \
    X(GetUseDist, UseDist)                                                                                          \
    X(GetCanInsertHole, CanInsertHole)                                                                              \
    X(GetJobLimit, JobLimit)                                                                                        \
    X(GetEventCanUse, EventCanUse)                                                                                  \
    X(GetSexReq, SexReq)                                                                                            \
    X(GetItemColor, ItemColor)                                                                                      \
    X(GetItemQuality, ItemQuality)                                                                                  \
    X(GetMaxHoleCount, MaxHoleCount)                                                                                \
    X(GetCanBreak, CanBreak)                                                                                        \
    X(GetEndureReduceType, EndureReduceType)                                                                        \
    X(GetUseRestrict, UseRestrict)                                                                                  \
    X(GetNoEndureDisappear, NoEndureDisappear)                                                                      \
    X(GetGoldPaperPrice, GoldPaperPrice)                                                                            \
    X(GetSilverPaperPrice, SilverPaperPrice)                                                                        \
    X(GetBindType, BindType)                                                                                        \
    X(GetCanIdentifyAppear, CanIdentifyAppear)                                                                      \
    X(GetIsSoulOfWar, IsSoulOfWar)                                                                                  \
    X(GetCanRenZhu, CanRenZhu)                                                                                      \
    X(GetReincarnationLv, ReincarnationLv)                                                                          \
    X(GetMaxAddSkillCnt, MaxAddSkillCnt)                                                                            \
    X(GetExpireTime, ExpireTime)                                                                                    \
    X(GetSuiteID, SuiteID)                                                                                          \
    X(GetWeight, Weight)                                                                                            \
    X(GetLimitSTR, LimitSTR)                                                                                        \
    X(GetLimitPHY, LimitPHY)                                                                                        \
    X(GetLimitPNE, LimitPNE)                                                                                        \
    X(IsBothHands, BothHands)

// Every integer property of an item type: those above, and two that only the
// item offers.
#define MS_ITEM_TYPE_PROPERTIES(X)                                                                                  \
    MS_ITEM_TYPE_SLOT_PROPERTIES(X)                                                                                 \
    X(GetCanNPCDrop, CanNPCDrop)                                                                                    \
    X(GetMaxFitLV, MaxFitLV)

// An item type.
struct IPY_Item
{
    // 0 is reserved for "no item type": IsEmpty tests this field alone and ignores whatever the
    // other fields hold.
    int32_t ItemTypeID = 0;
    std::string Name; // GBK
    std::vector<IPY_ZorvEffect> Effects;
    // Starts at 1 where the other numbers start at 0, so a record without a stack size still
    // describes stacks of one item.
    int32_t PackCount = 1;           // how many make one stack
    // Plain skill IDs and not pointers to skill records; a caller has to look each one up.
    std::vector<int32_t> AddSkills;  // the skills the item adds, by skill ID

    // True for a freshly constructed record, since ItemTypeID starts at 0.
    bool IsEmpty() const { return ItemTypeID == 0; }
    int GetItemTypeID() const { return ItemTypeID; }
    // A reference into the record. A reload replaces the item table, so copy the string if it has
    // to outlast one.
    const std::string& GetName() const { return Name; }
    int GetEffectCount() const { return static_cast<int>(Effects.size()); }
    // null outside 0 .. count - 1.
    const IPY_ZorvEffect* GetEffectByIndex(int index) const
    {
        // The address lies inside Effects. It is lost together with the record when a reload
        // replaces the item table, so fetch it again instead of keeping it.
        return index >= 0 && index < GetEffectCount() ? &Effects[static_cast<size_t>(index)] : nullptr;
    }
    int GetPackCount() const { return PackCount; }
    // JobLimit is the mask of the jobs that may use the item.
    int JobCanUse(int job) const { return JobCanUseItem(job, JobLimit); }
    int GetAddSkillCount() const { return static_cast<int>(AddSkills.size()); }
    // 0 outside 0 .. count - 1.
    int GetAddSkill(int index) const
    {
        // A result of 0 can mean a bad index or a stored 0. Loop up to GetAddSkillCount rather
        // than stopping at the first 0.
        return index >= 0 && index < GetAddSkillCount() ? AddSkills[static_cast<size_t>(index)] : 0;
    }

// Same pattern as the skill fields, but the getter's name is free of the column's: X(IsBothHands,
// BothHands) makes a field BothHands and an int IsBothHands(), not a bool.
#define MS_ITEM_TYPE_FIELD(getter, column)                                                                          \
    int32_t column = 0;                                                                                             \
    int getter() const { return column; }
    // Expands the slot list first, then CanNPCDrop and MaxFitLV. JobCanUse above may use JobLimit
    // before this line declares it, because member function bodies are compiled once the whole
    // struct is known.
    MS_ITEM_TYPE_PROPERTIES(MS_ITEM_TYPE_FIELD)
#undef MS_ITEM_TYPE_FIELD
};

// An item of the database store, in the store its four keys name (the
// client's area, menu, type and page indexes). Its seven values, as the store
// list gives them: the item ID (32 bits), then one of 8 bits, one of 16 bits
// and four of 32 bits.
struct tagZorvDBStoreItem
{
    // ItemID counts as value 1, and Value2 to Value7 are the other six. StoreKeys and StoreValue
    // describe the store and are not counted.
    static constexpr int kValueCount = 7;

    // Value 1 of the seven, which is why the numbered fields below begin at 2.
    int32_t ItemID = 0;
    // The braces set all four keys to 0; without them a default-constructed item would hold
    // indeterminate numbers.
    int32_t StoreKeys[4] = {};
    // Repeats the number its tagZorvDBStore keeps as Value, so an item can be read without its
    // store. The two have to agree.
    BYTE StoreValue = 0; // the store's one-byte value, the same on all its items
    BYTE Value2 = 0;
    // The 16-bit value of the seven. Together they take 4 + 1 + 2 + 4 * 4 = 23 bytes, but the
    // struct also holds the keys and StoreValue between them, so the list has to be written field
    // by field.
    WORD Value3 = 0;
    int32_t Value4 = 0;
    int32_t Value5 = 0;
    int32_t Value6 = 0;
    int32_t Value7 = 0;

    int GetItemID() const { return ItemID; }
};

// A store of the database store table: its one-byte value and its items, in
// file order.
struct tagZorvDBStore
{
    BYTE Value = 0;
    // The store does not own its items: destroying it frees none, and copying it copies only the
    // pointers. The items must stay at fixed addresses for as long as the store is used. Their
    // order is the file's, so sorting this vector would change what an index means.
    std::vector<const tagZorvDBStoreItem*> Items;

    // Returns the byte itself and not an int, unlike GetItemCount beside it.
    BYTE GetStoreValue() const { return Value; }
    int GetItemCount() const { return static_cast<int>(Items.size()); }
    // Null outside 0 .. count - 1.
    const tagZorvDBStoreItem* GetItemAt(int index) const
    {
        // Hands out the pointer stored in the vector and not an address inside it, so the result
        // survives growth of Items and depends only on the item's own lifetime.
        return index >= 0 && index < GetItemCount() ? Items[static_cast<size_t>(index)] : nullptr;
    }
};

// An item that an NPC's shop sells, with the 22 values the client's shop list
// shows of it, numbered 1 to 22: value 14 is a text, the others integers
// within the width the shop list gives them.
struct tagZorvShopItem
{
    // Also the length of Values, which keeps a slot for the text value so that the numbering has
    // no gap.
    static constexpr int kValueCount = 22;
    // A value number counted from 1, not an array index: the matching slot is Values[13].
    static constexpr int kTextValue = 14;

    int32_t NPCID = 0;
    int32_t ItemID = 0;
    // Value 1 sits in Values[0] and value 22 in Values[21]. GetShopValue has no special case for
    // value 14, so whoever fills the array must leave Values[13] at 0 for it to answer as
    // promised.
    int32_t Values[kValueCount] = {}; // Values[n - 1] is value n; value 14 is 0 here
    // The string type does not enforce the limit of 255, so the code that fills it has to. The
    // limit is in bytes, and at two bytes a character it allows 127 characters.
    std::string Text;                 // value 14, GBK, at most 255 bytes

    int GetNPCID() const { return NPCID; }
    int GetItemID() const { return ItemID; }
    // Value n (1 .. 22); 0 for value 14 and outside that range.
    int GetShopValue(int n) const { return n >= 1 && n <= kValueCount ? Values[n - 1] : 0; }
    // The only way to read value 14 through a getter, since GetShopValue gives 0 for it. An item
    // without text returns an empty string, never null.
    const std::string& GetShopText() const { return Text; }
};

// A repeat event.
struct tagZorvRepeatEvent
{
    // The event's number; the name below is text for people and is not guaranteed here to be
    // unique.
    int32_t EventID = 0;
    std::string Name;       // GBK
    int32_t ClearType = 0;  // how the scripts reset the event's counters
    // Kept as the raw text and returned unparsed, so a malformed time is not noticed in this
    // record.
    std::string RepeatTime; // the scripts' repeat time, as text

    int GetEventID() const { return EventID; }
    // Valid as long as the record is. Repeat events are not among the tables a reload replaces.
    const std::string& GetEventName() const { return Name; }
    int GetClearType() const { return ClearType; }
    const std::string& GetRepeatTime() const { return RepeatTime; }
};

// A flying-object type.
struct tagZorvFlyObjType
{
    int32_t TypeID = 0;
    int32_t Size = 0;  // collision radius in cells
    // A larger number means a slower object: at 100 it crosses 5 cells in 500 ms, at 200 in 1000
    // ms. Test for 0 before dividing by it.
    WORD Speed = 0;    // ms per cell; 0: it cannot move
    // A flag held in a byte; read it through GetBombOnArrive, which gives a real bool.
    BYTE BombOnArrive = 0;
    BYTE DisappearOnHit = 0;

    int GetTypeID() const { return TypeID; }
    int GetSize() const { return Size; }
    WORD GetSpeed() const { return Speed; }
    // Any value but 0 counts as true, so a stored 2 gives the same answer as 1.
    bool GetBombOnArrive() const { return BombOnArrive != 0; }
    bool GetDisappearOnHit() const { return DisappearOnHit != 0; }
};

// A point of the map-cell searches, x then y.
struct TPoint
{
    // With no constructor declared, a point can be written as TPoint{3, 5}, which sets X to 3 and
    // Y to 5; swapping the two fields would silently turn every such point around. There is no
    // comparison operator, so compare X and Y one by one.
    int32_t X = 0;
    int32_t Y = 0;
};
