#pragma once
// Holds a critical-section object for exactly one block: acquired by the
// constructor, released by the destructor on every way out. The section is
// recursive: the thread that holds it may acquire it again.
#include <mutex>

class CAutoLock
{
public:
    explicit CAutoLock(std::recursive_mutex& section) : m_Section(&section) { m_Section->lock(); }
    explicit CAutoLock(std::recursive_mutex* section) : CAutoLock(*section) {}
    virtual ~CAutoLock() { m_Section->unlock(); }

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    std::recursive_mutex* m_Section;
};
