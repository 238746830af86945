#pragma once
// What a player is doing from moment to moment: its action and the object of
// it, movement, the skill it is using, automatic attack and fighting. The
// scripts read and set these values; the server keeps them. A cleared player
// takes a new PlayerActionState whole, so that no value of the last player
// of a pooled object reaches the next.
#include <cstdint>

#include "GameObjRef.h"
#include "foundation/BaseType.h"

struct PlayerActionState
{
    // The current action (GetPlayerAction) and the one before it; changed
    // only by ChangeAction.
    int32_t Action = 0;
    int32_t LastAction = 0;
    // The object of the current action and its ID.
    GameObjRef ActionObj;
    DWORD ActionObjID = 0;
    int32_t PlayerActionTick = 0;
    int32_t AttackTick = 0;
    int32_t LastBattleTick = 0;

    bool IsMoving = false;
    int32_t Speed = 0;
    int32_t BaseSpeed = 0;
    int32_t MoveType = 2;
    int32_t MoveCount = 0;
    int32_t MoveDistDiff = 0;
    BYTE CanMove = 1;
    int32_t ClientMoveTick = 0;
    BYTE FaceDir = 0;

    // The skill being used and its target (ClearUseSkillRec clears them).
    int32_t UseSkill = 0;
    int32_t UseSkillTagType = 0;
    int32_t UseSkillTagID = 0;
    int32_t UseSkillPosX = 0;
    int32_t UseSkillPosY = 0;
    // Automatic attack (SetAutoAtk, ClearAutoAtk).
    BYTE AutoAtkType = 0;
    WORD AutoSkillID = 0;
    BYTE AutoFight = 0;
    BYTE EquipedAutoItem = 0;
    int32_t EquipAtkDist = 3;
    int32_t AttackTargetPosX = 0;
    int32_t AttackTargetPosY = 0;
    BYTE CanAttack = 0;
    int32_t PickupDist = 0;
    BYTE BattleState = 0;
    int32_t LastTimeBattleState = 0;
    int32_t PlayerTradeState = 0;
    int32_t PlayerVehicle = 0;
    int32_t PlayerRidehorseState = 0;

    bool operator==(const PlayerActionState&) const = default;
};
