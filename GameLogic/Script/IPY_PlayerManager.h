#pragma once
// The scripts' facade over the map's player pool. It holds nothing of its
// own: every call works on the current world manager's players. The world
// facade (IPY_GameWorld) embeds one; a script may also make its own.
class IPY_PlayerManager
{
public:
    IPY_PlayerManager() = default;
};
