#pragma once
// The scripts' view of one attacker's entry in an actor's hurt list
// (PlayerHurtValue): its ID and type and the damage it has dealt. The entry
// makes its view on the first request and deletes it with itself (the list's
// Clear frees its entries); a view a script makes stays unbound until
// SetInstance.
//
// Every method but SetInstance names itself ("IPY_PlayerHurtValue::<name>")
// and asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class PlayerHurtValue;

// The view's methods (IPY_ViewRows.h); `v` is the bound object.
#define IPY_PLAYERHURTVALUE_ROWS(ROW, AS, OWN)                                         \
    ROW(int, GetValueID, (), return int(v.GetValueID()))                               \
    /* 0 to 255. */                                                                    \
    ROW(int, GetValueType, (), return v.GetValueType())                                \
    /* The low word of the damage. */                                                  \
    ROW(int, GetHurtValue, (), return v.GetHurtValue())                                \
    ROW(void, SetValueID, (int id), v.SetValueID(DWORD(id)))                           \
    /* Keeps the low 8 bits. */                                                        \
    ROW(void, SetValueType, (int type), v.SetValueType(type))                          \
    ROW(void, SetHurtValue, (int hurt, int hurtEx), v.SetHurtValue(hurt, hurtEx))      \
    /* ID, type and the low word of the damage become 0. */                            \
    ROW(void, Clear, (), v.Clear())

class IPY_PlayerHurtValue : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerHurtValue, PlayerHurtValue)

    IPY_DECLARE(IPY_PLAYERHURTVALUE_ROWS)
};
