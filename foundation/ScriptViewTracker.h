#pragma once
// Which script proxies point at which view. The script boundary tracks the
// address field of every pointer object that it makes for a view; when the view
// is deleted those fields are set to null, so the boundary sees an emptied
// proxy and refuses the call rather than following a freed address (an address
// that a later view may even have taken over).
//
// Game-logic thread only, like everything at the script boundary.
#include <cstddef>

class ScriptView;

class ScriptViewTracker
{
public:
    // A pointer object whose address field is `slot` now points at `view`.
    static void Track(const ScriptView* view, void** slot);
    // The pointer object whose address field is `slot` is being released.
    static void Forget(void** slot);
    // `view` is being deleted: empty every pointer object that points at it.
    static void OnViewGone(const ScriptView* view);
    // The interpreter has ended and freed its objects: forget every slot
    // without writing to it.
    static void Reset();

    // Number of pointer objects tracked (all views, or one view).
    static size_t TrackedCount();
    static size_t TrackedCount(const ScriptView* view);
};
