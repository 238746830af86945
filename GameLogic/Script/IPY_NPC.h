#pragma once
// The scripts' handle on one NPC: a thin view over a GameNPC that holds no
// game state of its own. A GameNPC makes its view on the first request
// (GameNPC::GetIPYObject), binds it and deletes it with itself, or when its
// object is cleared for another NPC; a view that a script makes itself stays
// unbound until SetInstance binds it.
//
// It derives from the map-object view, so every IPY_GameObj method works on
// an NPC view too; ten of them are replaced here (they name "IPY_NPC::" and
// assert m_Instance), the rest run on m_BaseInstance.
//
// Every method is a row of the NPC view's tables (IPY_NPCTable.h): it names
// itself ("IPY_NPC::<name>") as the trace point, asserts m_Instance and
// forwards to the bound NPC's operation of the same name. HP and maximum HP
// cross as their two 32-bit words, low word first, never joined. The bodies
// are defined by family: IPY_NPC.cpp (the replaced operations and the NPC
// type's values), then one IPY_NPC<Family>.cpp per family.
#include "IPY_GameObj.h"
#ifdef SWIG
%include "IPY_NPCTable.h"
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "IPY_NPCTable.h"
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "ScriptBytes.h"
#include "foundation/BaseType.h"

class GameNPC;
class IPY_BuffStateManager;
class IPY_HurtList;
class IPY_NPCAngry;
class IPY_PlayerHurtList;
class IPY_SkillManager;
class IPY_SummonNPC;
class IPY_NPCDrop;
class IPY_Player;
struct IPY_ZvPatrolPos;
struct IPY_ZvRefreshPos;

class IPY_NPC : public IPY_GameObj
{
    IPY_VIEW_FRAME(IPY_NPC, GameNPC)

    // The map-object operations an NPC answers itself (IPY_NPC.cpp)
    IPY_DECLARE_OVERRIDE(IPY_NPC_VIEW_OVERRIDES_ROWS)

    // The NPC type's values; 0 without NPC data (IPY_NPC.cpp)
    IPY_DECLARE_VIRTUAL(IPY_NPC_VIEW_VIRTUALS_ROWS)

    // The NPC type's values; 0 without NPC data (IPY_NPC.cpp)
    IPY_DECLARE(IPY_NPC_VIEW_ROWS)

    // Battle attributes and forbidden skill types (IPY_NPCBattle.cpp)
    IPY_DECLARE(IPY_NPC_BATTLE_ROWS)

    // The NPC's own state and its refresh point (IPY_NPCState.cpp)
    IPY_DECLARE(IPY_NPC_STATE_ROWS)

    // Life cycle, actions and notices (IPY_NPCActions.cpp)
    IPY_DECLARE(IPY_NPC_ACTIONS_ROWS)

    // Summons, carried players, viewers and hate (IPY_NPCActions.cpp)
    IPY_DECLARE(IPY_NPC_RELATIONS_ROWS)
};
