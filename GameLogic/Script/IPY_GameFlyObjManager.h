#pragma once
// The scripts' view of the flying objects of one copy (GameFlyObjManager):
// launches, deletes and look-ups. The manager makes its view on the first
// request and deletes it with itself.
//
// Every method but the binding names itself ("IPY_GameFlyObjManager::<name>")
// and asserts m_Instance. A flying object comes back as its own
// IPY_GameFlyObj; an ID or place that holds none gives None.
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class GameFlyObjManager;
class IPY_GameFlyObj;

class IPY_GameFlyObjManager : public ScriptView
{
public:
    IPY_GameFlyObjManager() = default;
    ~IPY_GameFlyObjManager() override;

    void SetInstance(GameFlyObjManager* manager) { m_Instance = manager; }
    GameFlyObjManager* GetInstance() { return m_Instance; }

    // A new flying object of that type at (x, y); None (logged) for a type
    // the game data lacks. userData defaults to 0.
    IPY_GameFlyObj* AddGameFlyObj(DWORD typeID, int x, int y, DWORD userData);
    IPY_GameFlyObj* AddGameFlyObj(DWORD typeID, int x, int y);
    // Back to the pool; nothing for an ID not in use.
    void DeleteGameFlyObj(DWORD id);
    // Every pooled object goes, and the views of them with it.
    void Clear();
    // A place of the pool, in use or free.
    IPY_GameFlyObj* GetPoolObjByIndex(int index);
    int GetPoolCount();
    IPY_GameFlyObj* GetFlyObjByID(int id);
    // The objects in use, in ascending ID order.
    IPY_GameFlyObj* GetFlyObjByIndex(int index);
    int GetFlyObjCount();

#ifndef SWIG
    // Makes every manager's view an IPY_GameFlyObjManager bound to it. Called
    // once when the script modules are registered.
    static void InstallMaker();

private:
    GameFlyObjManager& Bound(const char* trace);

    GameFlyObjManager* m_Instance = nullptr;
#endif
};
