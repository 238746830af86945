#pragma once
// The scripts' facade over the escort trucks of every copy of the hosted
// map. It holds nothing of its own; the world facade (IPY_GameWorld) embeds
// one. Its methods name no call and assert nothing: each takes the current
// world manager (whose failure is the only one) and forwards to its list.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif

class IPY_Truck;

// The view's methods (IPY_ViewRows.h); `m` is the map's truck list.
#define IPY_ALLFBNPCMANAGER_ROWS(ROW, AS, OWN)                                              \
    /* A truck of any copy of the map by its ID, or at a place of the map's */              \
    /* list; None for no such truck or a place outside the list. */                         \
    ROW(IPY_Truck*, FindTruckByID, (int id), return IPY_Truck::ViewOf(m.FindTruckByID(id))) \
    ROW(int, GetTruckCount, (), return m.GetTruckCount())                                   \
    ROW(IPY_Truck*, GetTruckAt, (int index), return IPY_Truck::ViewOf(m.GetTruckAt(index))) \
    /* Forgets every truck of the list; the trucks stay in their copies. */ \
    ROW(void, Clear, (), m.Clear())

class IPY_AllFbNPCManager
{
public:
    IPY_AllFbNPCManager() = default;

    IPY_DECLARE(IPY_ALLFBNPCMANAGER_ROWS)
};
