#pragma once
// Holds a critical section for exactly one block: entered by the constructor,
// left by the destructor on every way out, exceptions included. The section is
// recursive: the thread that holds it may enter it again.
#include <mutex>

class TLockObj
{
public:
    explicit TLockObj(std::recursive_mutex& section) : m_Section(&section) { m_Section->lock(); }
    explicit TLockObj(std::recursive_mutex* section) : TLockObj(*section) {}
    ~TLockObj() { m_Section->unlock(); }

    TLockObj(const TLockObj&) = delete;
    TLockObj& operator=(const TLockObj&) = delete;

private:
    std::recursive_mutex* m_Section;
};
