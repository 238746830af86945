/*
 * Expands the point's row table into method bodies run without a trace name.
 */
#include "IPY_TPoint.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_TPoint::~IPY_TPoint() = default;

#define IPY_VIEW IPY_TPoint
#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed
#define IPY_BOUND point
IPY_DEFINE(IPY_TPOINT_ROWS)
