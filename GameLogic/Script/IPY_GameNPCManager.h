#pragma once
// The scripts' facade over the NPCs of the current world copy. It holds
// nothing of its own; the world facade (IPY_GameWorld) embeds one.
class IPY_GameNPCManager
{
public:
    IPY_GameNPCManager() = default;
};
