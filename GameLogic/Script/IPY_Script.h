#pragma once
// The scripts' hold on the script host itself: reloads, call tracing and
// the settings table. It holds nothing of its own; the world facade
// (IPY_GameWorld) embeds one and a script may make its own.
class IPY_Script
{
public:
    IPY_Script() = default;
};
