#pragma once
// A point of the map as the scripts see it: two coordinates and nothing
// else. The map view hands out its own point for the positions it computes
// (IPY_GameMap::GetExtendPos, LineNearToPos), and a script may make points of
// its own. None of its methods names itself or asserts anything.
//
// It is a script view so that a proxy kept of a map view's point is emptied
// when the map view goes, as for any other view.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

// The view's methods (IPY_ViewRows.h): the point's own coordinates.
#define IPY_TPOINT_ROWS(ROW, AS, OWN)          \
    ROW(int, GetPosX, (), return PosX)         \
    ROW(int, GetPosY, (), return PosY)         \
    ROW(void, SetPosX, (int x), PosX = x)      \
    ROW(void, SetPosY, (int y), PosY = y)

class IPY_TPoint : public ScriptView
{
public:
    IPY_TPoint() = default;
    ~IPY_TPoint() override;

    IPY_DECLARE(IPY_TPOINT_ROWS)

#ifndef SWIG
    int PosX = 0;
    int PosY = 0;
#endif
};
