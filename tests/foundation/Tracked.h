#pragma once
// An element that records its own deletion, so that tests can tell which
// elements a container deleted and how often.
#include <map>

struct DeathLog
{
    std::map<int, int> Deaths; // element value -> times deleted

    int Of(int value) const
    {
        auto it = Deaths.find(value);
        return it == Deaths.end() ? 0 : it->second;
    }

    int Total() const
    {
        int n = 0;
        for (auto& d : Deaths)
            n += d.second;
        return n;
    }
};

struct Tracked
{
    Tracked(int value, DeathLog* log) : Value(value), Log(log) {}
    ~Tracked()
    {
        if (Log)
            ++Log->Deaths[Value];
    }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    int Value;
    DeathLog* Log;
};
