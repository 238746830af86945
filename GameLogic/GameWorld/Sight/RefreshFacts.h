#pragma once
// What a refresh finds once at its start and reads again and again: the
// settings table (each value is still read from it when the refresh needs it,
// so a changed table counts from the very next refresh) and, for its
// collections, the viewer's player that its release has found. Without them
// every value read and every collection looked for the current manager anew,
// under the lock that guards it. A refresh procedure installs them for its
// viewer; one that runs inside another's announcements (a script called by an
// appearing NPC) installs its own and gives the outer ones back at its end.
#include "SightSettings.h"

class CConfigEx;
class GameObj;

struct RefreshFacts
{
    const GameObj* Viewer = nullptr;
    CConfigEx* Table = nullptr;
    // Found by RefreshView for the procedure it runs next.
    bool Handed = false;
    // Set while the collections run: after them scripts may change anything.
    bool OwnKnown = false;
    GameObj* Own = nullptr;
};
// Installed by the refresh procedures (SightRefresh.cpp), read by their
// collections.
extern thread_local constinit RefreshFacts t_Refresh;

// The settings table of the viewer's refresh, or the current one outside it.
inline CConfigEx& RefreshTable(const GameObj* viewer)
{
    return t_Refresh.Viewer == viewer && t_Refresh.Table ? *t_Refresh.Table : SightSettings::Table();
}
