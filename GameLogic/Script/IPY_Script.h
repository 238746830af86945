#pragma once
// The scripts' hold on the script host itself: reloads, call tracing and
// the settings table. It holds nothing of its own; the world facade
// (IPY_GameWorld) embeds one and a script may make its own. Its methods act
// on process-wide services and never look at the object they are called on,
// so they record no trace point and test nothing.
#include <string>

class IPY_Script
{
public:
    IPY_Script() = default;

    // Asks for a reload of every game script: the client script registry
    // reloads them on its next pass, after the calling script has returned.
    void RefreshScript();
    // Empties the trace list and traces the scripts' calls from here on.
    void StartTrace();
    // Stops the tracing and returns the trace list as one text; the list
    // keeps its lines until the next StartTrace.
    std::string EndTrace();
    // The same text, the tracing going on.
    std::string OutputTrace();
    // Applies the current map's settings table again, as the console's
    // "ApplySetting" does.
    void ApplySetting();
};
