#include "IPY_TPoint.h"

IPY_TPoint::~IPY_TPoint() = default;
