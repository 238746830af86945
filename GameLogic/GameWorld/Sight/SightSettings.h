#pragma once
// The sight settings of the current map's settings table. Each is read from
// the table at the moment a refresh needs it, never kept between refreshes,
// so that a changed table takes effect at the next refresh; and only the keys
// a refresh uses are read, so that a table lacking a key that the chosen way
// of refreshing does not use logs nothing about it. The reads go through key
// handles, which cost a few nanoseconds where a lookup by name costs a
// hundred.
class CConfigEx;

class SightSettings
{
public:
    // The table the values below are read from: the current manager's.
    static CConfigEx& Table();
    // The values read from a table found already: a refresh finds the table
    // once and reads each value from it when it needs it.
    static bool NewViewRefresh(CConfigEx& table);
    static bool SpreadView(CConfigEx& table);
    static bool VisionFix(CConfigEx& table);
    static int ViewListMax(CConfigEx& table);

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
