/*
 * Lists trucks by object ID without owning them. Adding and deleting both take the key from the
 * truck itself, so its ID must not change while it is listed, and it must be taken out before it
 * is destroyed.
 */
#include "AllFbNPCManager.h"

#include "Truck.h"
#include "foundation/LogFront.h"

AllFbNPCManager::AllFbNPCManager() = default;

AllFbNPCManager::~AllFbNPCManager() = default;

void AllFbNPCManager::Clear()
{
    m_Trucks.Clear();
}

void AllFbNPCManager::AddTruck(Truck* truck)
{
    if (!m_Trucks.AddEx(DWORD(truck->GetID()), truck))
        GetLog()->Error("AllFbNPCManager::AddTruck duplicate truck id = %d in m_Trucks", truck->GetID());
}

void AllFbNPCManager::DeleteTruck(Truck* truck)
{
    if (!m_Trucks.DeleteKey(DWORD(truck->GetID())))
        GetLog()->Error("AllFbNPCManager::DeleteTruck delete truck id = %d failed!", truck->GetID());
}

Truck* AllFbNPCManager::FindTruckByID(int id)
{
    return m_Trucks.Find(DWORD(id));
}
