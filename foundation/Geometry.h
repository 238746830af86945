#pragma once
// Distances between map cells.

// Whole-number distance: the square root of dx*dx + dy*dy truncated toward
// zero; 0 for equal points.
int GetDistance(int x1, int y1, int x2, int y2);

// The same distance as a floating-point number; 0 for equal points.
double CalcDistance(int x1, int y1, int x2, int y2);
