#pragma once
// What a map manager needs of its game-logic object. The logic pass lives in
// the layer above the world (it drives the world and its controllers), so the
// world reaches it only through this interface; the shell installs a factory
// that builds the real logic object for every new manager.
#include <cstdint>

class GameWorldManager;
class MapServerSetting;

class IGameLogic
{
public:
    virtual ~IGameLogic() = default;
    // One logic pass of the map; returns how long the calling thread waits (ms).
    virtual int32_t RunLogicPass(int32_t value) = 0;
    // The manager's copies exist now: one controller set per copy.
    virtual void CreateGameWorldControlers(int32_t count) = 0;
    // The settings that belong to the logic object, its save controller and
    // its per-copy controllers (MapServerSetting says which); a key that is
    // unset leaves its target as it is. Called on the thread that runs the
    // logic pass.
    virtual void ApplySetting(const MapServerSetting& setting) = 0;
    // The line number that the GameServer gave this map server when it
    // acknowledged the registration; -1 before.
    virtual int32_t GetLineID() const = 0;
    // The scripts report the map ready: the registration controller tells the
    // GameServer so, once.
    virtual void SetMapServerPrepared() = 0;
};

// Builds the logic object of a new manager; the manager owns what it returns.
using GameLogicFactory = IGameLogic* (*)(GameWorldManager* manager);
