#pragma once
// The scripts' handle on one escort truck (Truck): the money it carries, its
// mode and name, its owner's ID and its reports to the GameServer. It derives
// from the summon view, so every IPY_SummonNPC, IPY_NPC and IPY_GameObj
// method works on a truck too.
//
// The truck makes this view on the first request (it is the truck's summon
// view) and deletes it with itself, or when the truck's pooled object is
// cleared for the next truck (Disappear), so that a script that kept it is
// refused. A view a script makes stays unbound until SetTruckInstance.
//
// Every method but the binding names itself ("IPY_Truck::<name>") and
// asserts m_TruckInstance ("m_TruckInstance"), whatever the inherited
// pointers hold.
#include "IPY_SummonNPC.h"
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif

class Truck;

// The view's methods (IPY_ViewRows.h); `t` is the bound truck.
#define IPY_TRUCK_ROWS(ROW, AS, OWN)                                                                \
    ROW(void, SetMoney, (int money), t.SetMoney(money))                                             \
    ROW(int, GetMoney, (), return t.GetMoney())                                                     \
    ROW(void, SetMoneyType, (int type), t.SetMoneyType(type))                                       \
    ROW(int, GetMoneyType, (), return t.GetMoneyType())                                             \
    ROW(void, SetMode, (int mode), t.SetMode(mode))                                                 \
    ROW(int, GetMode, (), return t.GetMode())                                                       \
    /* The owner's player ID alone; the owner object stays. */                                      \
    ROW(void, SetOwnerID, (int id), t.SetOwnerID(id))                                               \
    ROW(int, GetOwnerID, (), return t.GetOwnerID())                                                 \
    /* None is the empty name. */                                                                   \
    ROW(void, SetName, (char* name), t.SetName(ipy::Text(name)))                                   \
    /* Keeps the low 8 bits. */                                                                     \
    ROW(void, SetIsDisappear, (int flag), t.SetIsDisappear(flag))                                   \
    ROW(int, GetIsDisappear, (), return t.GetIsDisappear())                                         \
    ROW(void, SetLastUnderAttackNotifyTick, (int tick), t.SetLastUnderAttackNotifyTick(tick))       \
    ROW(int, GetLastUnderAttackNotifyTick, (), return t.GetLastUnderAttackNotifyTick())             \
    /* Leaves the copy: every value of the truck is reset and its object is */                      \
    /* free for the next truck. */                                                                  \
    ROW(void, Disappear, (), t.Disappear())                                                         \
    /* The reports to the GameServer; state and message keep 8 bits. */                            \
    ROW(void, GameServer_Sync_TruckAppear, (), t.GameServer_Sync_TruckAppear())                     \
    ROW(void, GameServer_Sync_TruckState, (int state), t.GameServer_Sync_TruckState(state))         \
    ROW(void, GameServer_Sync_TruckMapID, (), t.GameServer_Sync_TruckMapID())                       \
    ROW(void, GameServer_TruckMsg, (int msg), t.GameServer_TruckMsg(msg))

// The summon view's operation a truck replaces: it dies in place, still
// listed, and tells its viewers.
#define IPY_TRUCK_OVERRIDES_ROWS(ROW, AS, OWN) \
    ROW(void, SetDead, (int value1, int value2, int value3), t.SetDead(value1, value2, value3))

class IPY_Truck : public IPY_SummonNPC
{
public:
    IPY_Truck() = default;
    ~IPY_Truck() override;

    // Binds the view and its summon, NPC and map-object parts to the truck;
    // null unbinds all four. No trace point, no assertion.
    void SetTruckInstance(Truck* instance);
    Truck* GetInstance() { return m_TruckInstance; }

    IPY_DECLARE_OVERRIDE(IPY_TRUCK_OVERRIDES_ROWS)
    IPY_DECLARE(IPY_TRUCK_ROWS)

    // The truck's view (null for none), as the methods hand trucks out.
    static IPY_Truck* ViewOf(Truck* truck);

protected:
    // Names the call, asserts m_TruckInstance and gives the truck.
    Truck& BoundTruck(const char* trace);

private:
    Truck* m_TruckInstance = nullptr;
};
