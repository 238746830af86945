#pragma once
// The world as the objects and their sight see it: answers IGameObjWorld from
// the current map manager, its player manager and the copies' NPC managers.
// It stands in for the world from the start of the process.
#include "IGameObjWorld.h"

class GameObjWorld : public IGameObjWorld
{
public:
    static GameObjWorld& GetInstance();
    // Makes it the objects' world; the sight announcer with it, unless
    // another one was installed. Idempotent.
    static void Install();

    GameObj* GetPlayerAt(int index) override;
    bool PlayerMoveFail(int index) override;
    CGameMap* GetMap(GameWorld& world) override;
    bool HasNPCs(GameWorld& world) override;
    GameObj* GetNPCAt(GameWorld& world, int index) override;
    bool FindSummonOwner(GameWorld& world, int id, GameObj*& owner) override;
    Player* GetReachedViewer(GameObj& obj, int index) override;
    int NotifyViewers(GameObj& obj, const char* data, int length) override;
    CConfigEx& GetSettingsTable() override;
    ISightAnnouncer* GetSightAnnouncer() override;
};
