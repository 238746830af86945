#pragma once
// A plain world object for the tests: it keeps its position, speed and moving
// flag itself and moves in its copy's zone grid as the real objects do.
#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Objects/GameObj.h"
#include "GameLogic/GameWorld/World/GameWorld.h"

class TestObj : public GameObj
{
public:
    explicit TestObj(GameWorld* world = nullptr, int type = 0)
        : Type(type)
    {
        SetGameWorld(world);
    }

    int GetGameObjType() override { return Type; }
    bool IsEmpty() override { return Empty; }
    bool IsMoving() override { return Moving; }
    bool IsAlive() override { return Alive; }
    void OnStartMove() override { Moving = true; }
    void OnStopMove() override { Moving = false; }
    int GetSpeed() override { return Speed; }
    bool SetSpeed(int speed) override
    {
        Speed = speed;
        return GameObj::SetSpeed(speed);
    }
    int GetPosX() override { return X; }
    int GetPosY() override { return Y; }
    void ChangePos(int x, int y) override
    {
        ++ChangePosCalls;
        if (GetGameWorld() && !GetGameWorld()->GetMap()->MoveObj(this, X, Y, x, y))
            return;
        X = x;
        Y = y;
        RenewSightFacts();
    }

    int Type;
    bool Empty = false;
    bool Moving = false;
    bool Alive = true;
    int Speed = 0;
    int X = -1;
    int Y = -1;
    int ChangePosCalls = 0;
};
