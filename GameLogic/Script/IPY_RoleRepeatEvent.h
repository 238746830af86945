#pragma once
// The scripts' view of one repeatable event of a player (RoleRepeatEvent):
// the event's data from the game data, read only, and the player's counter.
// The event makes its view on the first request and deletes it with itself;
// a view that a script makes itself stays unbound until SetInstance binds it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class RoleRepeatEvent;

// The view's methods (IPY_ViewRows.h); `r` is the bound object.
#define IPY_ROLEREPEATEVENT_ROWS(ROW, AS, OWN)                                               \
    /* 0 and empty texts for an event the game data lacks; only the name logs. */            \
    ROW(int, GetEventID, (), return r.GetEventID())                                          \
    ROW(char*, GetEventName, (), return ipy::ReturnText(r.GetEventName()))                   \
    ROW(int, GetClearType, (), return r.GetClearType())                                      \
    ROW(char*, GetRepeatTime, (), return ipy::ReturnText(r.GetRepeatTime()))                 \
    AS(int, GetCurrentTime, "GetTickCount", (), return r.GetCurrentTime())                   \
    /* A counter the save could not carry is refused with a log line. */                     \
    ROW(void, SetCurrentTime, (int tickCount), r.SetCurrentTime(tickCount))

class IPY_RoleRepeatEvent : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_RoleRepeatEvent, RoleRepeatEvent)

    IPY_DECLARE(IPY_ROLEREPEATEVENT_ROWS)
};
