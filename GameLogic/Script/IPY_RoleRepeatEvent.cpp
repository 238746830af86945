/*
 * Generates the event view's method bodies from the header's rows, forwarding to the bound event.
 */
#include "IPY_RoleRepeatEvent.h"

#include "GameLogic/GameWorld/RepeatEvents/RoleRepeatEvent.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_RoleRepeatEvent, RoleRepeatEvent)

#define IPY_VIEW IPY_RoleRepeatEvent
#define IPY_BOUND r
IPY_DEFINE(IPY_ROLEREPEATEVENT_ROWS)
