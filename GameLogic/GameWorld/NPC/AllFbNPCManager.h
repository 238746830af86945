#pragma once
// The escort trucks of every copy of a map, by truck ID, so that a truck is
// found whatever copy it stands in. The copies' NPC managers add and remove
// them; the trucks belong to those managers.
#include "foundation/AIndexList.h"

class Truck;

class AllFbNPCManager
{
public:
    AllFbNPCManager();
    ~AllFbNPCManager();
    AllFbNPCManager(const AllFbNPCManager&) = delete;
    AllFbNPCManager& operator=(const AllFbNPCManager&) = delete;

    // A truck ID listed already is logged and the first truck kept.
    void AddTruck(Truck* truck);
    // A truck ID not listed is logged.
    void DeleteTruck(Truck* truck);
    Truck* FindTruckByID(int id);
    int GetTruckCount() const { return m_Trucks.GetCount(); }
    Truck* GetTruckAt(int index) const { return m_Trucks.GetAt(index); }
    // Forgets every truck (the trucks are untouched).
    void Clear();

private:
    AIndexList<Truck> m_Trucks{false};
};
