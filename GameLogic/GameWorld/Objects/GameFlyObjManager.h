#pragma once
// The flying objects of one world copy. It keeps them in a pool, gives each
// new flight an ID (from 1, never reused in the copy's life), advances the
// live ones once per timed update of the copy and returns the finished ones to
// the pool at the following update.
//
// The pass calls scripts, and a script may launch, delete or stop flying
// objects, or clear the manager, while the pass runs: the pass walks the IDs
// that were active when it began and looks each one up again before it
// touches it.
#include <memory>

#include "foundation/AAutoQueue.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class GameFlyObj;
class GameWorld;

class GameFlyObjManager
{
public:
    explicit GameFlyObjManager(GameWorld* world);
    virtual ~GameFlyObjManager();
    GameFlyObjManager(const GameFlyObjManager&) = delete;
    GameFlyObjManager& operator=(const GameFlyObjManager&) = delete;

    virtual GameWorld* GetGameWorld() { return m_GameWorld; }
    // A new live flying object of that type standing at (x, y), or null (an
    // unknown type is logged).
    virtual GameFlyObj* AddGameFlyObj(int typeID, int x, int y, int userData);
    // Clears the active object of that ID and returns it to the pool; nothing
    // for an ID that is not active.
    virtual void DeleteGameFlyObj(int id);
    // Empties the active list and deletes every pooled object; the next launch
    // grows the pool again. Only for when no flight is referenced.
    virtual void Clear();
    // Every object the pool owns, free or not, in the order they were made.
    virtual GameFlyObj* GetPoolObjByIndex(int index);
    virtual int GetPoolCount();
    virtual GameFlyObj* GetFlyObjByID(int id);
    // The active objects in ascending ID order; null outside the list.
    virtual GameFlyObj* GetFlyObjByIndex(int index);
    virtual int GetFlyObjCount();

    // The script view, made on the first request and deleted with the manager.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    // The per-update step, with the tick of the copy's update: advances every
    // live object, highest ID first, and deletes the ones that have stopped.
    void Process(DWORD tick);

private:
    static std::unique_ptr<AAutoQueue<GameFlyObj>> MakePool();

    std::unique_ptr<AAutoQueue<GameFlyObj>> m_Pool;
    AIndexList<GameFlyObj> m_ActiveList{false};
    int m_IDCounter = 0;
    GameWorld* m_GameWorld;
    ScriptViewHolder<GameFlyObjManager> m_View;
};
