#pragma once
// The game-process library's per-packet object. Every packet object takes one
// when it is made and gives it back when it goes; the program itself never
// calls anything on it, so the interface is opaque here.

class IPackageDispatcher
{
protected:
    virtual ~IPackageDispatcher() = default;
};
