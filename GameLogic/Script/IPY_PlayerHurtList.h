#pragma once
// The scripts' view of an actor's hurt list (PlayerHurtList): the damage
// each attacker has dealt it, summed per ID and type, and its last hit. The
// list makes its view on the first request; it goes with the list, and when
// the actor's object is cleared to stand for another actor. A view a script
// makes stays unbound until SetInstance.
//
// Every method but SetInstance names itself ("IPY_PlayerHurtList::<name>")
// and asserts m_Instance. Entries come back as their own views
// (IPY_PlayerHurtValue), None where there is none.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_PlayerHurtValue;
class PlayerHurtList;

// The view's methods (IPY_ViewRows.h); `l` is the bound object.
#define IPY_PLAYERHURTLIST_ROWS(ROW, AS, OWN)                                                               \
    /* Adds to the entry of (id, low 8 bits of type), a new one at the end for */                          \
    /* an attacker not listed, each HP word to its own; the hit becomes the */                              \
    /* last one. */                                                                                         \
    ROW(void, AddHurtValue, (int id, int type, int hurt, int hurtEx),                                       \
        l.AddHurtValue(DWORD(id), type, hurt, hurtEx))                                                      \
    /* The type is compared as given: one above 255 finds nothing. */                                       \
    ROW(IPY_PlayerHurtValue*, FindHurtValue, (int id, int type),                                            \
        return IPY_PlayerHurtValue::ViewOf(l.FindHurtValue(DWORD(id), type)))                               \
    /* The earliest of the largest damages; None when none is above 0. */                                   \
    ROW(IPY_PlayerHurtValue*, GetMaxHurtValue, (), return IPY_PlayerHurtValue::ViewOf(l.GetMaxHurtValue())) \
    /* Largest damage first. */                                                                             \
    ROW(void, Sort, (), l.Sort())                                                                           \
    /* Frees every entry (their views go) and forgets the last hit. */                                      \
    ROW(void, Clear, (), l.Clear())                                                                         \
    ROW(int, GetHurtCount, (), return l.GetHurtCount())                                                     \
    /* None outside 0 .. count - 1. */                                                                      \
    ROW(IPY_PlayerHurtValue*, GetHurtAt, (int index), return IPY_PlayerHurtValue::ViewOf(l.GetHurtAt(index))) \
    /* The last hit's own values, never None. */                                                            \
    ROW(IPY_PlayerHurtValue*, GetLastTimeHurtValue, (),                                                     \
        return IPY_PlayerHurtValue::ViewOf(l.GetLastTimeHurtValue()))

class IPY_PlayerHurtList : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerHurtList, PlayerHurtList)

    IPY_DECLARE(IPY_PLAYERHURTLIST_ROWS)
};
