#pragma once
// The scripts' view of one entry of an NPC's hate list (NPCAngrityValue).
// The entry makes its view on the first request and deletes it with itself
// (a hate list resized by Init replaces its entries). Its setters change the
// entry alone: nobody is told, and the list is not marked in use.
//
// Every method but SetInstance names itself ("IPY_NPCAngrityValue::<name>")
// and asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class NPCAngrityValue;

// The view's methods (IPY_ViewRows.h); `v` is the bound object.
#define IPY_NPCANGRITYVALUE_ROWS(ROW, AS, OWN)                                                              \
    ROW(int, GetObjID, (), return v.GetObjID())                                                             \
    ROW(int, GetObjType, (), return v.GetObjType())                                                         \
    ROW(int, GetAngryValue, (), return v.GetAngryValue())                                                   \
    ROW(int, GetAngryValueEx, (), return v.GetAngryValueEx())                                               \
    ROW(int, GetIsDisable, (), return v.GetIsDisable())                                                     \
    ROW(void, SetObjID, (int objID), v.SetObjID(objID))                                                     \
    ROW(void, SetObjType, (int objType), v.SetObjType(objType))                                             \
    /* An angry value of 0 frees the entry. */                                                              \
    ROW(void, SetAngryValue, (int angryValue, int angryValueEx), v.SetAngryValue(angryValue, angryValueEx)) \
    ROW(void, SetIsDisable, (int value), v.SetIsDisable(value))

class IPY_NPCAngrityValue : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_NPCAngrityValue, NPCAngrityValue)

    IPY_DECLARE(IPY_NPCANGRITYVALUE_ROWS)
};
