#pragma once
// A point of the map as the scripts see it: two coordinates and nothing
// else. The map view hands out its own point for the positions it computes
// (IPY_GameMap::GetExtendPos, LineNearToPos), and a script may make points of
// its own. None of its methods names itself or asserts anything.
//
// It is a script view so that a proxy kept of a map view's point is emptied
// when the map view goes, as for any other view.
#include "foundation/ScriptView.h"

class IPY_TPoint : public ScriptView
{
public:
    IPY_TPoint() = default;
    ~IPY_TPoint() override;

    int GetPosX() { return PosX; }
    int GetPosY() { return PosY; }
    void SetPosX(int x) { PosX = x; }
    void SetPosY(int y) { PosY = y; }

#ifndef SWIG
    int PosX = 0;
    int PosY = 0;
#endif
};
