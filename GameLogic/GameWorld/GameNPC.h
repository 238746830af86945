#pragma once
// A non-player character of a world copy, as far as the world's objects, grid
// and sight use it: its NPC type record, its state (HP, action, position,
// speed, move type), its place in the zone grid and its broadcast to the
// players that see it. Its battle attributes, summons and hurt list are its
// Actor part. Its fights, hate list, drops and rebirth join it with the NPC's
// own features.
#include "Actor.h"
#include "foundation/BaseType.h"

struct tagZorvNPC;

class GameNPC : public Actor
{
public:
    explicit GameNPC(GameWorld* world);
    ~GameNPC() override;

    int GetGameObjType() override;
    // An NPC slot of the manager without an NPC: object ID 0.
    bool IsEmpty() override { return GetID() == 0; }
    bool IsMoving() override;
    bool IsAlive() override { return m_HP != 0 || m_HPEx != 0; }
    void OnStartMove() override;
    void OnStopMove() override;
    // The NPC type's sight; 0 (blind) without NPC data.
    int GetSight() override;
    int GetSpeed() override { return m_Speed; }
    bool SetSpeed(int speed) override;
    std::string GetName() override;
    int GetHP() override { return m_HP; }
    int GetHPEx() override { return m_HPEx; }
    int GetPosX() override { return m_PosX; }
    int GetPosY() override { return m_PosY; }
    // Moves the NPC in its copy's zone grid and stores the position; a
    // position that is not a cell of the map leaves the NPC where it is.
    void ChangePos(int x, int y) override;
    void SetCurMoveType(int type) override { m_CurMoveType = BYTE(type); }
    int GetCurMoveType() override { return m_CurMoveType; }
    // Empties the NPC for reuse by the NPC manager.
    void Clear() override;
    // Sends the bytes to the viewers that are not blind, have loaded the map
    // and share the NPC's sight level (or either level is 1); answers the
    // number of viewer registrations.
    int NotifyAll(const char* data, int length, bool flag, int count) override;

    // Binds the NPC to its type record of the current map's game data; false
    // (logged) when the table lacks the ID. A trap is seen by its owner only.
    bool SetNPCTypeID(int npcTypeID);
    const tagZorvNPC* GetNPCData() const { return m_Data; }
    int GetNPCID();
    // The NPC type (the nt constants); 0 without data.
    virtual int GetType();
    // The NPC type's boss grade; 0 without data.
    virtual int GetIsBoss();
    // The kind of NPC object: ordinary; summons, trucks and pets answer theirs.
    virtual int GetGameNPCObjType();

    void ChangeAction(int action);
    int GetCurAction() const { return m_CurAction; }
    int GetLastAction() const { return m_LastAction; }
    DWORD GetActionTick() const { return m_ActionTick; }
    void SetHP(int hp, int hpEx, bool notify);

private:
    const tagZorvNPC* m_Data = nullptr;
    int m_HP = 0;
    int m_HPEx = 0;
    int m_CurAction = 0;
    int m_LastAction = 0;
    DWORD m_ActionTick = 0;
    WORD m_PosX = 0xFFFF;
    WORD m_PosY = 0xFFFF;
    WORD m_Speed = 0;
    BYTE m_CurMoveType = 0;
};
