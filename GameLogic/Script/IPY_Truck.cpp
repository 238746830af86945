/*
 * Gives scripts a typed view of one Truck: the row tables expand into methods that each fetch the
 * truck through BoundTruck before calling it.
 */
#include "IPY_Truck.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "IPY_ScriptText.h"

#include "GameLogic/GameWorld/NPC/Truck.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_Truck::~IPY_Truck() { m_TruckInstance = nullptr; }

void IPY_Truck::SetTruckInstance(Truck* instance)
{
    m_TruckInstance = instance;
    IPY_SummonNPC::SetSummonInstance(instance);
}

IPY_Truck* IPY_Truck::ViewOf(Truck* truck)
{
    // The truck holds its view as a summon view, so a view of another class gives null.
    return truck ? dynamic_cast<IPY_Truck*>(truck->GetSummonIPYObject()) : nullptr;
}

Truck& IPY_Truck::BoundTruck(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_TruckInstance);
    return *m_TruckInstance;
}

#define IPY_VIEW IPY_Truck
#undef IPY_FRAME
#define IPY_FRAME BoundTruck
#define IPY_BOUND t
IPY_DEFINE(IPY_TRUCK_OVERRIDES_ROWS)
IPY_DEFINE(IPY_TRUCK_ROWS)
