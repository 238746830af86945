#include "Geometry.h"

#include <climits>
#include <cmath>

namespace
{
// Taken in doubles: far-apart cells must not wrap a 32-bit sum into a negative
// number (whose root is no number). Within any map the sum is exact.
double Distance(int x1, int y1, int x2, int y2)
{
    const double dx = static_cast<double>(x1) - x2;
    const double dy = static_cast<double>(y1) - y2;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

int GetDistance(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return 0;
    const double d = Distance(x1, y1, x2, y2);
    return d >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(d);
}

double CalcDistance(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return 0.0;
    return Distance(x1, y1, x2, y2);
}
