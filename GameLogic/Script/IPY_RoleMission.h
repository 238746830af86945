#pragma once
// The scripts' view of one mission of a player (RoleMission): its state
// numbers and its properties, the mission's named integers. The mission makes
// its view on the first request and deletes it with itself; a view that a
// script makes itself stays unbound until SetInstance binds it.
//
// A property name is kept whole by the save only up to
// RoleMission::MaxKeyLength bytes: a longer name from a script is refused
// with the script error ("assert fail: (...)", nothing changes) rather than
// stored under a name that another property would share after the next
// login.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include <string>

#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class RoleMission;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_ROLEMISSION_ROWS(ROW, AS, OWN)                                                              \
    ROW(int, GetMissionID, (), return static_cast<int>(m.GetMissionID()))                               \
    ROW(void, SetMissionID, (int value), m.SetMissionID(static_cast<DWORD>(value)))                     \
    ROW(int, GetState, (), return m.GetState())                                                         \
    ROW(void, SetState, (int value), m.SetState(value))                                                 \
    ROW(int, GetDescriptionIndex, (), return m.GetDescriptionIndex())                                   \
    ROW(void, SetDescriptionIndex, (int value), m.SetDescriptionIndex(value))                           \
    ROW(int, GetMissionState, (), return m.GetMissionState())                                           \
    ROW(void, SetMissionState, (int value), m.SetMissionState(value))                                   \
    /* Made with 0 when missing; sent unless notify is false. */                                         \
    ROW(void, SetProperty, (char* name, int value, bool notify),                                        \
        m.SetProperty(SavedName(name), value, notify))                                                  \
    ROW(void, SetProperty, (char* name, int value), m.SetProperty(SavedName(name), value, true))        \
    /* Made when missing; the sum wraps in 32 bits and is always sent. */                                \
    ROW(void, AddProperty, (char* name, int delta), m.AddProperty(SavedName(name), delta))              \
    /* Made when missing; never sent. */                                                                 \
    ROW(void, SubProperty, (char* name, int delta), m.SubProperty(SavedName(name), delta))              \
    ROW(void, DelProperty, (char* name), m.DelProperty(ipy::Text(name)))                                \
    /* 0 for a missing name; nothing is made. */                                                         \
    ROW(int, GetProperty, (char* name), return m.GetProperty(ipy::Text(name)))                          \
    ROW(int, GetPropertyCount, (), return m.GetPropertyCount())                                         \
    /* In name order (byte by byte); "" and 0 outside 0 .. count - 1. */                                 \
    ROW(char*, GetPropertyNameByIndex, (int index), return ipy::ReturnText(NameAt(m, index)))           \
    ROW(int, GetPropertyValueByIndex, (int index), return ValueAt(m, index))                            \
    /* Sends one empty property (name length 0, value 0) after clearing. */                              \
    ROW(void, ClearProperty, (), m.ClearProperty())                                                     \
    ROW(void, Notify_AllProperty, (), m.Notify_AllProperty())

class IPY_RoleMission : public ScriptView
{
    IPY_VIEW_FRAME(IPY_RoleMission, RoleMission)

    IPY_DECLARE(IPY_ROLEMISSION_ROWS)

#ifndef SWIG
private:
    // The script's name when the save keeps it whole; the script error
    // otherwise.
    static std::string SavedName(const char* name);
    static std::string NameAt(const RoleMission& mission, int index);
    static int ValueAt(const RoleMission& mission, int index);
#endif
};
