#pragma once
// The object of the proxy-mode measurement: one method of the kind the script
// interface classes have (an integer in, an integer out).
class BenchProbe
{
public:
    int Echo(int value) { return value; }
};
