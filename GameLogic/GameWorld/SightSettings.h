#pragma once
// The sight settings of the map's settings table. They are read at every
// refresh, never cached, so that a changed table takes effect at the next
// refresh.
class CConfigEx;

struct SightSettings
{
    // cbNewViewRefresh: the set-difference procedure instead of the org one.
    bool NewViewRefresh = false;
    // chkSpreadView: candidates from the spiral over cells instead of the box
    // over zones.
    bool SpreadView = false;
    // chkVisionFix: skip candidates beyond the centre's sight or off the map.
    bool VisionFix = false;
    // edtViewListMax: the most player entries a spiral adds to one list; 0 or
    // below: no cap.
    int ViewListMax = 0;

    // The settings of a table; the defaults where the table lacks a key.
    static SightSettings Read(CConfigEx& config);
    // The settings of the current map's table.
    static SightSettings ReadCurrent();
    // Only the choice of procedure, read by RefreshView.
    static bool ReadNewViewRefresh();
};
