#pragma once
// Makes and takes back the per-packet dispatcher objects. A dispatcher given
// back twice, or one that is not ours, is counted and logged and never freed:
// a wrong free must not corrupt memory.
#include <mutex>
#include <unordered_set>

#include "foundation/IPackageDispatcher.h"

namespace tollgrove
{
class DispatcherRegistry
{
public:
    static DispatcherRegistry& Instance();

    IPackageDispatcher* New();
    void Free(IPackageDispatcher* dispatcher);
    int LiveCount();
    int BadFreeCount();

private:
    std::mutex m_Lock;
    std::unordered_set<IPackageDispatcher*> m_Live;
    int m_BadFree = 0;
};
} // namespace tollgrove
