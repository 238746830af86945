/*
 * Ties script views to NPCs and forwards the map-object calls and the NPC type's values to the
 * bound NPC. The installed maker creates a view and binds it through SetInstance, and ViewOf turns
 * an NPC into the view that scripts receive. Bound is the gate to the NPC: it records the calling
 * method's name, then insists on a bound object. The forwarding rows keep no values of their own,
 * so a script reads the NPC's current state on each call.
 */
#include "IPY_NPCRows.h"

#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// The view does not own its NPC: destruction drops the pointer and leaves the NPC itself alone.
IPY_NPC::~IPY_NPC()
{
    m_Instance = nullptr;
}

// Sets both pointers together because the methods split between them: those defined for the NPC
// view use m_Instance, while the ones inherited unchanged from IPY_GameObj run on m_BaseInstance.
// Setting only one would let the two groups answer for different objects. Passing null unbinds the
// view, and Bound then fails its assert.
void IPY_NPC::SetInstance(GameNPC* npc)
{
    m_Instance = npc;
    m_BaseInstance = npc;
}

GameNPC& IPY_NPC::Bound(const char* trace)
{
    // Set before the assert, so that a failure on an unbound view is reported under the name of
    // the method the script called.
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

// Null in gives null out, so the result of a look-up that found nothing can be passed straight in.
// The static_cast checks nothing at run time: it relies on the NPC's script object being an
// IPY_NPC, which is the type the maker below creates.
IPY_NPC* IPY_NPC::ViewOf(GameNPC* npc)
{
    return npc ? static_cast<IPY_NPC*>(npc->GetIPYObject()) : nullptr;
}

void IPY_NPC::InstallMaker()
{
    // The lambda captures nothing and works only from the NPC it is given, so one installed maker
    // serves every NPC.
    ScriptViewHolder<GameNPC>::InstallMaker([](GameNPC& npc) -> ScriptView* {
        auto* view = new IPY_NPC();
        // Bound before it is handed over, so the first script call on the view already finds its
        // NPC.
        view->SetInstance(&npc);
        return view;
    });
}

// The map-object operations an NPC answers itself.
IPY_NPC_METHOD(int, GetPosX, (), return n.GetPosX())
IPY_NPC_METHOD(int, GetPosY, (), return n.GetPosY())
IPY_NPC_METHOD(int, GetSpeed, (), return n.GetSpeed())
IPY_NPC_METHOD(int, GetSight, (), return n.GetSight())
IPY_NPC_METHOD(int, GetID, (), return n.GetID())
IPY_NPC_METHOD(int, GetHP, (), return n.GetHP())
IPY_NPC_METHOD(int, GetHPEx, (), return n.GetHPEx())
IPY_NPC_METHOD(void, SetCurMoveType, (int type), n.SetCurMoveType(type))
IPY_NPC_METHOD(int, GetCurMoveType, (), return n.GetCurMoveType())
IPY_NPC_METHOD(bool, IsAlive, (), return n.IsAlive())

// The NPC type's values, through the NPC's overridable getters.
IPY_NPC_METHOD(int, GetLV, (), return n.GetLV())
IPY_NPC_METHOD(int, GetCountry, (), return n.GetCountry())
IPY_NPC_METHOD(int, GetBaseMinAtk, (), return n.GetBaseMinAtk())
IPY_NPC_METHOD(int, GetBaseMaxAtk, (), return n.GetBaseMaxAtk())
IPY_NPC_METHOD(int, GetBaseDef, (), return n.GetBaseDef())
IPY_NPC_METHOD(int, GetBaseMAtkMin, (), return n.GetBaseMAtkMin())
IPY_NPC_METHOD(int, GetBaseMAtkMax, (), return n.GetBaseMAtkMax())
IPY_NPC_METHOD(int, GetBaseMDef, (), return n.GetBaseMDef())
IPY_NPC_METHOD(int, GetBaseHit, (), return n.GetBaseHit())
IPY_NPC_METHOD(int, GetBasePoisionAtk, (), return n.GetBasePoisionAtk())
IPY_NPC_METHOD(int, GetBaseFireAtk, (), return n.GetBaseFireAtk())
IPY_NPC_METHOD(int, GetBaseIceAtk, (), return n.GetBaseIceAtk())
IPY_NPC_METHOD(int, GetBaseThunderAtk, (), return n.GetBaseThunderAtk())
IPY_NPC_METHOD(int, GetBaseWindAtk, (), return n.GetBaseWindAtk())
IPY_NPC_METHOD(int, GetBasePoisionDef, (), return n.GetBasePoisionDef())
IPY_NPC_METHOD(int, GetBaseFireDef, (), return n.GetBaseFireDef())
IPY_NPC_METHOD(int, GetBaseIceDef, (), return n.GetBaseIceDef())
IPY_NPC_METHOD(int, GetBaseThunderDef, (), return n.GetBaseThunderDef())
IPY_NPC_METHOD(int, GetBaseWindDef, (), return n.GetBaseWindDef())
IPY_NPC_METHOD(int, GetBaseAtkInterval, (), return n.GetBaseAtkInterval())
IPY_NPC_METHOD(int, GetBaseMissRate, (), return n.GetBaseMissRate())
IPY_NPC_METHOD(int, GetBaseSuperHiteRate, (), return n.GetBaseSuperHiteRate())
IPY_NPC_METHOD(int, GetBaseMaxHP, (), return n.GetBaseMaxHP())
IPY_NPC_METHOD(int, GetBaseHPRestore, (), return n.GetBaseHPRestore())
IPY_NPC_METHOD(int, GetBaseOrgSpeed, (), return n.GetBaseOrgSpeed())
IPY_NPC_METHOD(int, GetMoveType, (), return n.GetMoveType())
IPY_NPC_METHOD(int, GetAtkDist, (), return n.GetAtkDist())
IPY_NPC_METHOD(int, GetAtkType, (), return n.GetAtkType())
IPY_NPC_METHOD(int, GetMoveArea, (), return n.GetMoveArea())
IPY_NPC_METHOD(int, GetAttentionRefreshID, (), return n.GetAttentionRefreshID())
IPY_NPC_METHOD(int, GetEventArea, (), return n.GetEventArea())
IPY_NPC_METHOD(int, GetIsBoss, (), return n.GetIsBoss())
IPY_NPC_METHOD(int, GetExp, (), return n.GetExp())
IPY_NPC_METHOD(int, GetAIType, (), return n.GetAIType())
IPY_NPC_METHOD(int, GetSP, (), return n.GetSP())
IPY_NPC_METHOD(int, GetType, (), return n.GetType())
IPY_NPC_METHOD(int, GetFunctionType, (), return n.GetFunctionType())
IPY_NPC_METHOD(int, GetHPRestore, (), return n.GetHPRestore())
IPY_NPC_METHOD(int, GetHurtType, (), return n.GetHurtType())
IPY_NPC_METHOD(void, SetDead, (int value1, int value2, int value3), n.SetDead(value1, value2, value3))
IPY_NPC_METHOD(int, GetGameNPCObjType, (), return n.GetGameNPCObjType())
IPY_NPC_METHOD(char*, GetName, (), return ipy::ReturnText(n.GetName()))
IPY_NPC_METHOD(int, GetNPCID, (), return n.GetNPCID())
