#pragma once
// What a player is doing and how it moves, as the scripts drive it: its
// action (idle, attacking, in an event, seated, trading, preparing, ...),
// whose every change the scripts hear of through "PlayerChangeAction"; the
// object of the action; the dialogue state of events; the jump, rebirth, sit
// and stand, trade-start and special-event packets; the movement settings the
// scripts keep; and the throttle by which the player controller passes over
// idle players.
//
// The plain values live in the player's PlayerActionState, PlayerLifeState
// and PlayerScriptValues, which a Clear replaces whole; this class keeps only
// the XML nodes that the scripts' dialogues store between steps.
#include <cstdint>
#include <optional>

#include "ShareDefine/IPY_XMLNode.h"
#include "foundation/BaseType.h"

class GameObj;
class Player;

class PlayerActionControl
{
public:
    explicit PlayerActionControl(Player& player) : m_Player(player) {}
    PlayerActionControl(const PlayerActionControl&) = delete;
    PlayerActionControl& operator=(const PlayerActionControl&) = delete;

    // Forgets the stored dialogue nodes (the player's Clear resets the rest).
    void Clear();

    // ---- Action ----
    // Stores the action (the pa constants) and stamps it with the game tick,
    // also when it does not change, and queues "PlayerChangeAction" with the
    // player's index and the tick. Leaving the preparation ends it (its end
    // packet, PrepareState 0); leaving a game event shows the event's end.
    // The idle action ends the move type and lets the player move again.
    void ChangeAction(int32_t action);
    void SetPlayerAction(int32_t action) { ChangeAction(action); }
    int32_t GetPlayerAction() const;
    // The action before the last change.
    int32_t GetLastAction() const;
    int32_t GetPlayerActionTick() const;
    void SetPlayerActionTick(int32_t tick);
    // Stores the object (and its ID; 0 for none) the player acts with.
    void SetActionObj(GameObj* obj);
    // The stored object while it lives; a player only while it is in this
    // player's map copy, found again by its ID.
    GameObj* GetActionObj();
    // The player of the stored ID in this player's map copy, or null.
    Player* GetActionPlayer();

    // ---- Sitting, events and trade ----
    // Tells the viewers and the player, then changes the action: to seated
    // (4) or to idle (0; also when the player was not seated).
    void Sit();
    void Stand();
    // Stops the player; with changeAction it enters the event action (3)
    // and may not move.
    void BeginEvent(bool changeAction = false);
    // Leaves the event: EventState 0; unless the player is preparing, the
    // action goes back to idle and the action object is forgotten (its ID
    // is kept); the dialogue nodes and the current mission ID are cleared.
    void ExitEvent();
    void BeginSpecialEvent(BYTE eventType);
    // Stores the mission ID and (sharing it) the node the dialogue waits on.
    void WaitEvent(int32_t missionID, const IPY_XMLNode& node);
    int32_t GetCurrentMissionID() const;
    IPY_XMLNode& GetWaitEvent() { return *m_WaitEvent; }
    IPY_XMLNode& GetCurrentQuestNode() { return *m_CurrentQuestNode; }
    IPY_XMLNode& GetCurrentXMLNode() { return *m_CurrentXMLNode; }
    void SetCurrentQuestNode(const IPY_XMLNode& node) { m_CurrentQuestNode.emplace(node); }
    void SetCurrentXMLNode(const IPY_XMLNode& node) { m_CurrentXMLNode.emplace(node); }
    int32_t GetPlayerTradeState() const;
    void SetPlayerTradeState(int32_t state);
    // Trade begins (tsTradeBegin), the action becomes trading, the client
    // opens its trade window with the value, and the player may not move.
    void StartTrade(int32_t value);

    // ---- Movement ----
    // The scripts' stop: the normal move type, then the move ends.
    void StopMove();
    // Jumps toward (x, y): the jump move type, the jump shown to the viewers
    // and the player, then the move toward it.
    void Jump(int x, int y, int value);
    // Back to idle, then the rebirth shown where the player stands.
    void Reborn(BYTE rebornType);
    // The player attacks: the attack and battle ticks become the pass's
    // tick, then the action becomes attacking (paAttack).
    void EnterAttack();
    // A plain attack (EnterAttack), and the viewers and the player see it
    // with the scripts' eight values (the record an NPC's attack sends).
    void BaseAttack(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    int32_t GetMoveType() const;
    void SetMoveType(int32_t type);
    int32_t GetBaseSpeed() const;
    void SetBaseSpeed(int32_t speed);
    BYTE GetCanMove() const;
    void SetCanMove(BYTE canMove);
    int32_t GetMoveCount() const;
    void SetMoveCount(int32_t count);
    int32_t GetMoveDistDiff() const;
    void SetMoveDistDiff(int32_t diff);

    // ---- The player controller's throttle ----
    bool GetIsNeedProcess() const;
    // Any nonzero value is stored as 1.
    void SetIsNeedProcess(int32_t value);
    // Whether the controller processes the player in the pass of `tick`: never
    // an empty slot; always a player that needs processing; else once the
    // player manager's idle interval has passed since the last time (computed
    // unsigned, so that the wrap of the clock does not stop it). A true answer
    // stamps the tick.
    bool IsProcessDue(DWORD tick);

private:
    Player& m_Player;
    // Remade empty rather than cleared: the node's own Clear is a script
    // method, which names itself as the script call of the moment.
    std::optional<IPY_XMLNode> m_WaitEvent{std::in_place};
    std::optional<IPY_XMLNode> m_CurrentQuestNode{std::in_place};
    std::optional<IPY_XMLNode> m_CurrentXMLNode{std::in_place};
};
