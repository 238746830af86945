#pragma once
// The scripts' hold on the script host itself: reloads, call tracing and
// the settings table. It holds nothing of its own; the world facade
// (IPY_GameWorld) embeds one and a script may make its own. Its methods act
// on process-wide services and never look at the object they are called on,
// so they record no trace point and test nothing.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include <string>

// The view's methods (IPY_ViewRows.h); they bind nothing.
#define IPY_SCRIPT_ROWS(ROW, AS, OWN)                                              \
    /* Asks for a reload of every game script: the client script registry */      \
    /* reloads them on its next pass, after the calling script has returned. */    \
    ROW(void, RefreshScript, (), ReloadAllScripts())                               \
    /* Empties the trace list and traces the scripts' calls from here on. */       \
    ROW(void, StartTrace, (), CPythonScriptEx::GetInstance()->BeginTrace())        \
    /* Stops the tracing and returns the trace list as one text; the list */       \
    /* keeps its lines until the next StartTrace. */                               \
    ROW(std::string, EndTrace, (),                                                 \
        CPythonScriptEx::GetInstance()->EndTrace(); return TraceTextForScript())   \
    /* The same text, the tracing going on. */                                     \
    ROW(std::string, OutputTrace, (), return TraceTextForScript())                 \
    /* Applies the current map's settings table again, as the console's */         \
    /* "ApplySetting" does. */                                                     \
    ROW(void, ApplySetting, (), curGameWorldManager()->ApplySetting())

class IPY_Script
{
public:
    IPY_Script() = default;

    IPY_DECLARE(IPY_SCRIPT_ROWS)
};
