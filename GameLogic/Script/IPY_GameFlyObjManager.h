#pragma once
// The scripts' view of the flying objects of one copy (GameFlyObjManager):
// launches, deletes and look-ups. The manager makes its view on the first
// request and deletes it with itself.
//
// Every method but the binding names itself ("IPY_GameFlyObjManager::<name>")
// and asserts m_Instance. A flying object comes back as its own
// IPY_GameFlyObj; an ID or place that holds none gives None.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class GameFlyObjManager;
class IPY_GameFlyObj;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_GAMEFLYOBJMANAGER_ROWS(ROW, AS, OWN)                                                                  \
    /* A new flying object of that type at (x, y); None (logged) for a type */                                    \
    /* the game data lacks. userData defaults to 0. */                                                            \
    ROW(IPY_GameFlyObj*, AddGameFlyObj, (DWORD typeID, int x, int y, DWORD userData),                             \
        return IPY_GameFlyObj::ViewOf(m.AddGameFlyObj(int(typeID), x, y, int(userData))))                         \
    ROW(IPY_GameFlyObj*, AddGameFlyObj, (DWORD typeID, int x, int y),                                             \
        return IPY_GameFlyObj::ViewOf(m.AddGameFlyObj(int(typeID), x, y, 0)))                                     \
    /* Back to the pool; nothing for an ID not in use. */                                                         \
    ROW(void, DeleteGameFlyObj, (DWORD id), m.DeleteGameFlyObj(int(id)))                                          \
    /* Every pooled object goes, and the views of them with it. */                                                \
    ROW(void, Clear, (), m.Clear())                                                                               \
    /* A place of the pool, in use or free. */                                                                    \
    ROW(IPY_GameFlyObj*, GetPoolObjByIndex, (int index),                                                          \
        return IPY_GameFlyObj::ViewOf(m.GetPoolObjByIndex(index)))                                                \
    ROW(int, GetPoolCount, (), return m.GetPoolCount())                                                           \
    ROW(IPY_GameFlyObj*, GetFlyObjByID, (int id), return IPY_GameFlyObj::ViewOf(m.GetFlyObjByID(id)))             \
    /* The objects in use, in ascending ID order. */                                                              \
    ROW(IPY_GameFlyObj*, GetFlyObjByIndex, (int index), return IPY_GameFlyObj::ViewOf(m.GetFlyObjByIndex(index))) \
    ROW(int, GetFlyObjCount, (), return m.GetFlyObjCount())

class IPY_GameFlyObjManager : public ScriptView
{
    IPY_VIEW_FRAME(IPY_GameFlyObjManager, GameFlyObjManager)

    IPY_DECLARE(IPY_GAMEFLYOBJMANAGER_ROWS)
};
