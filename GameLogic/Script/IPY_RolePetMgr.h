#pragma once
// The scripts' handle on one player's pet list (RolePetMgr): at most five
// pets, each with a pet index 0 to 4, and the fight pet, the one summoned
// out. Pets come back as their own views (IPY_RolePet), None where there is
// none. The list makes its view on the first request and deletes it with
// itself (it lives as long as its player object); a view a script makes
// stays unbound until SetInstance.
//
// Every method but SetInstance names itself ("IPY_RolePetMgr::<name>") and
// asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_RolePet;
class RolePetMgr;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_ROLEPETMGR_ROWS(ROW, AS, OWN)                                                           \
    ROW(int, PetList_Cnt, (), return m.PetList_Cnt())                                               \
    /* In pet-index order after additions; None outside 0 .. count - 1. */                          \
    ROW(IPY_RolePet*, PetList_At, (int index), return IPY_RolePet::ViewOf(m.PetList_At(index)))     \
    ROW(IPY_RolePet*, PetList_Find, (int petID), return IPY_RolePet::ViewOf(m.PetList_Find(petID))) \
    /* A new pet of the NPC type at the first free pet index, in the owner's */                     \
    /* copy; None (logged) when the list is full or the copy refuses it. */                         \
    ROW(IPY_RolePet*, PetList_Add, (int npcID), return IPY_RolePet::ViewOf(m.PetList_Add(npcID)))   \
    /* The pet is given up (its view goes) and the owner's client told; an */                       \
    /* ID not in the list does nothing. */                                                          \
    ROW(void, PetList_Delete, (int petID), m.PetList_Delete(petID))                                 \
    ROW(void, PetList_SetFree, (int petID), m.PetList_SetFree(petID))                               \
    ROW(IPY_RolePet*, GetFightPet, (), return IPY_RolePet::ViewOf(m.GetFightPet()))                 \
    /* A pet's entry of the billboard, to the GameServer; the name keeps */                         \
    /* 32 bytes, None is the empty name. */                                                         \
    ROW(void, GameServer_UpdatePetBillboard,                                                        \
        (bool value1, int value2, int value3, char* name, int value4, int value5, int value6),      \
        m.GameServer_UpdatePetBillboard(value1 ? 1 : 0, value2, value3, ipy::Text(name), value4,    \
                                        value5, value6))

class IPY_RolePetMgr : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_RolePetMgr, RolePetMgr)

    IPY_DECLARE(IPY_ROLEPETMGR_ROWS)
};
