#pragma once
// The flying objects of one world copy. This holds the copy it belongs to; the
// flights themselves come with the flying objects.
class GameWorld;

class GameFlyObjManager
{
public:
    explicit GameFlyObjManager(GameWorld* world) : m_GameWorld(world) {}
    GameFlyObjManager(const GameFlyObjManager&) = delete;
    GameFlyObjManager& operator=(const GameFlyObjManager&) = delete;

    GameWorld* GetGameWorld() const { return m_GameWorld; }

private:
    GameWorld* m_GameWorld;
};
