/*
 * Hands out dispatcher objects and tracks them by address in m_Live, so that Free deletes only
 * what New made and has not yet taken back. Other pointers raise m_BadFree and are logged. One
 * lock guards the set and the counter.
 */
#include "DispatcherRegistry.h"

#include <cstdint>

#include "foundation/LogFront.h"

namespace tollgrove
{
namespace
{
// It has no members of its own; the registry uses nothing but its address.
class PackageDispatcher final : public IPackageDispatcher
{
};
} // namespace

DispatcherRegistry& DispatcherRegistry::Instance()
{
    // Lives as long as the process: packets may be freed on any thread at exit.
    static DispatcherRegistry* instance = new DispatcherRegistry();
    return *instance;
}

IPackageDispatcher* DispatcherRegistry::New()
{
    auto* d = new PackageDispatcher();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Live.insert(d);
    return d;
}

void DispatcherRegistry::Free(IPackageDispatcher* dispatcher)
{
    if (!dispatcher)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The lookup compares the pointer's value without reading through it, so a pointer to
        // freed memory can be looked up too.
        auto it = m_Live.find(dispatcher);
        if (it != m_Live.end())
        {
            m_Live.erase(it);
            delete static_cast<PackageDispatcher*>(dispatcher);
            return;
        }
        ++m_BadFree;
    }
    // Logged after the lock's scope has ended, so that writing the message does not hold up other
    // threads in New or Free.
    GetLog()->SystemError("FreePackageDispatcher: 0x%llx is not a live dispatcher (freed twice?)",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(dispatcher)));
}

int DispatcherRegistry::LiveCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_Live.size());
}

int DispatcherRegistry::BadFreeCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BadFree;
}
} // namespace tollgrove
