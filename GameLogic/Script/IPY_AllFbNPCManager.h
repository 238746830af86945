#pragma once
// The scripts' facade over the escort trucks of every copy of the hosted
// map. It holds nothing of its own; the world facade (IPY_GameWorld) embeds
// one. Its methods name no call and assert nothing: each takes the current
// world manager (whose failure is the only one) and forwards to its list.
class IPY_AllFbNPCManager
{
public:
    IPY_AllFbNPCManager() = default;

    int GetTruckCount();
    // Forgets every truck of the list; the trucks stay in their copies.
    void Clear();
};
