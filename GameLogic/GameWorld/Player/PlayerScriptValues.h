#pragma once
// The values a player keeps for the game scripts alone: counters, ticks,
// rates and marks that the server stores and hands back without reading
// them. A cleared player takes a new PlayerScriptValues whole, so that no
// value of the last player of a pooled object reaches the next.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/BaseType.h"

// The scripts' pacing of one chat channel.
struct PlayerChatChannel
{
    DWORD TalkTick = 0;
    int32_t TalkCount = 0;

    bool operator==(const PlayerChatChannel&) const = default;
};

struct PlayerScriptValues
{
    int32_t ComposeItemState = 0;
    int32_t AreaType = 0;
    int32_t LastOnlineReplyTick = 0;
    int32_t OnlineReplyCount = 0;
    int32_t TotalOnlineReplyTick = 0;
    BYTE EventHaveFixItem = 0;
    int32_t LoginTick = 0;
    int32_t LastKillTick = 0;
    int32_t KillCount = 0;
    int32_t MultiKillCount = 0;
    int32_t TotalSoulPropretyLV = 0;
    int32_t ForbiddenResetItem = 0;
    int32_t PowerLV = 0;
    int32_t FBRebornMapID = 0;
    int32_t FBRebornPosX = 0;
    int32_t FBRebornPosY = 0;
    BYTE IsConfronting = 0;
    BYTE GMForbidenFight = 0;
    BYTE GMForbidenTalk = 0;

    int32_t FamilyMoney = 0;
    int32_t FamilyLV = 0;
    int32_t FamilyMemberLV = 0;
    int32_t FamilyLastWeekActiveValue = 0;
    int32_t ViewFamilyState = 0;
    int32_t WatchBillboardState = 0;
    int32_t BillboardLV = 0;
    int32_t RestoreTime = 0;
    int32_t PersistBuffTick = 0;
    int32_t PrepareIndex = 0;
    int32_t PrepareTime = 0;
    int32_t PrepareState = 0;
    int32_t PrepareID = 0;
    // Total attributes (refresh codes 38 to 41) and the current player type
    // (refresh code 90).
    int32_t STR = 0;
    int32_t PNE = 0;
    int32_t PHY = 0;
    int32_t CON = 0;
    int32_t PlayerType = 0;
    int32_t TeamLV = 0;
    // Percentages.
    int32_t FightPetExpRate = 100;
    int32_t FightExpRate = 100;
    int32_t GameEventExpRate = 100;
    int32_t FaBaoExpRate = 100;
    int32_t ProficiencyRate = 100;
    int32_t PerExp = 0;
    int32_t CurrentMissionID = 0;
    int32_t EventState = 0;
    BYTE HaveSetEventLock = 0;
    int32_t LastChatTick = 0;
    std::string LastChatContent;
    // One entry per channel, as many as the scripts ask for.
    std::vector<PlayerChatChannel> ChatChannels;
    int32_t PlayerNameColor = 0;
    int32_t ProcessEquipDurgTick = 0;
    int32_t OpenWarehouseCount = 0;
    int32_t WarehouseState = 0;
    int32_t LastChangeEquipTick = 0;
    int32_t DanceEventTick = 0;
    int32_t FishEventTick = 0;
    int32_t GameEventTick = 0;
    int32_t PlayerGameEvent = 0;
    int32_t ShowFaceTick = 0;
    BYTE HaveGameBuff = 0;
    int32_t TeamHPMPSyncTick = 0;
    int32_t PosInfoTick = 0;
    int32_t ResetItemTick = 0;
    int32_t ResetWorldPosAskTick = 0;
    int32_t PlayerChangeLine = 0;
    BYTE FightAssistantSystemStart = 0;
    // The phone VIP period as text.
    std::string PhoneVIPStartTime;
    std::string PhoneVIPEndTime;

    bool operator==(const PlayerScriptValues&) const = default;
};
