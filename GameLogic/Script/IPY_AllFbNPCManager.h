#pragma once
// The scripts' facade over the NPCs of every copy of the hosted map. It holds
// nothing of its own; the world facade (IPY_GameWorld) embeds one.
class IPY_AllFbNPCManager
{
public:
    IPY_AllFbNPCManager() = default;
};
