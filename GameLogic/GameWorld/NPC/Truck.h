#pragma once
// An escort truck: a player's cargo wagon on the map, carrying the money of
// the escort. It is a summon of its copy's NPC manager with the object ID
// owner ID x 10, also listed map-wide (AllFbNPCManager), keeps its owner's ID
// when the owner is away, and reports its life to the GameServer, which
// follows trucks across maps. The rules of escorting are the scripts'.
//
// A dead truck stays where it died and stays listed, so that the scripts can
// still find it; it leaves the copy with Disappear, which gives its object
// back to the NPC manager for the next truck.
#include <string>

#include "SummonNPC.h"
#include "tagMGTruckChangeMap.h"
#include "tagTruckAppearView.h"

class Truck : public SummonNPC
{
public:
    explicit Truck(GameWorld* world);
    ~Truck() override;

    // The truck's own name.
    std::string GetName() override { return m_Name; }
    // A truck counts as alive even when dead: it stays in its viewers' sight.
    bool IsAlive() override { return true; }
    // Leaves the copy: reset, out of both truck lists, the viewers told it is
    // gone, invisible and off the map, its object free for the next truck.
    void Disappear() override;
    // Dies in place: it can no longer be attacked, its HP is 0 and the
    // viewers are told; it keeps its place, its hate list and its lists.
    void SetDead(int a, int b, int c) override;
    int GetGameNPCObjType() override;
    // Also keeps the owner's ID, which outlives the owner.
    void SetOwner(GameObj* owner) override;
    int GetOwnerID() override { return m_OwnerID; }
    void SetOwnerID(int id) { m_OwnerID = id; }

    // No owner, money, mode, name or type.
    void ResetTruck();

    int GetMoney() const { return m_Money; }
    void SetMoney(int value) { m_Money = value; }
    int GetMoneyType() const { return m_MoneyType; }
    void SetMoneyType(int value) { m_MoneyType = value; }
    int GetMode() const { return m_Mode; }
    void SetMode(int value) { m_Mode = value; }
    void SetName(const std::string& name) { m_Name = name; }
    int GetIsDisappear() const { return m_IsDisappear; }
    void SetIsDisappear(int value) { m_IsDisappear = BYTE(value); }
    int GetLastUnderAttackNotifyTick() const { return m_LastUnderAttackNotifyTick; }
    void SetLastUnderAttackNotifyTick(int tick) { m_LastUnderAttackNotifyTick = tick; }

    // ---- Reports to the GameServer; the scripts decide when ----
    void GameServer_Sync_TruckAppear();
    void GameServer_Sync_TruckState(int state);
    void GameServer_Sync_TruckMapID();
    void GameServer_TruckMsg(int msg);

    // The record that shows the truck to a player that starts to see it.
    tagTruckAppearView GetTruckAppearRecord();

    // The record that carries the truck to its owner's next map.
    tagMGTruckChangeMap BuildChangeMapRecord();

private:
    int m_OwnerID = 0;
    int m_LastUnderAttackNotifyTick = 0;
    int m_Money = 0;
    int m_MoneyType = 0;
    int m_Mode = 0;
    std::string m_Name;
    BYTE m_IsDisappear = 0;
};
