#pragma once
// The sight settings of the current map's settings table. Each is read from
// the table at the moment a refresh needs it, never kept between refreshes,
// so that a changed table takes effect at the next refresh; and only the keys
// a refresh uses are read, so that a table lacking a key that the chosen way
// of refreshing does not use logs nothing about it. The reads go through key
// handles, which cost a few nanoseconds where a lookup by name costs a
// hundred.
class SightSettings
{
public:
    // cbNewViewRefresh: the set-difference procedure instead of the org one.
    static bool NewViewRefresh();
    // chkSpreadView: candidates from the spiral over cells instead of the box
    // over zones.
    static bool SpreadView();
    // chkVisionFix: skip candidates beyond the centre's sight or off the map.
    static bool VisionFix();
    // edtViewListMax: the most player entries a spiral adds to one list; 0 or
    // below: no cap.
    static int ViewListMax();
};
