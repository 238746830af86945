#include "ShareLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "foundation/PrivateObject.h"

ShareLock::ShareLock(std::string name) : m_ObjectName("/" + name + ".lock") {}

ShareLock::~ShareLock()
{
    if (m_Fd >= 0)
        close(m_Fd); // also drops a lock still held
}

bool ShareLock::Open()
{
    if (m_Fd >= 0)
        return true;
    m_Fd = shm_open(m_ObjectName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (m_Fd < 0)
    {
        GetLog()->SystemError("ShareLock: cannot open the lock object %s: %s", m_ObjectName.c_str(),
                              std::strerror(errno));
        return false;
    }
    // Another account's lock object could be held by that account for ever,
    // and every reload would wait on it.
    std::string why;
    if (!IsPrivateObject(m_Fd, why))
    {
        GetLog()->SystemError("ShareLock: the lock object %s is refused: it is %s", m_ObjectName.c_str(), why.c_str());
        close(m_Fd);
        m_Fd = -1;
        return false;
    }
    return true;
}

bool ShareLock::IsNamedObject() const
{
    int named = shm_open(m_ObjectName.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (named < 0)
        return false;
    struct stat mine;
    struct stat now;
    const bool same = fstat(m_Fd, &mine) == 0 && fstat(named, &now) == 0 && mine.st_dev == now.st_dev &&
                      mine.st_ino == now.st_ino;
    close(named);
    return same;
}

void ShareLock::TakeObject()
{
    while (Open())
    {
        int rc;
        while ((rc = flock(m_Fd, LOCK_EX)) != 0 && errno == EINTR)
        {
        }
        m_Taken = rc == 0 && IsNamedObject();
        if (rc != 0 || m_Taken)
            return;
        // The last user of the block removed this object while we waited.
        close(m_Fd);
        m_Fd = -1;
    }
}

void ShareLock::Lock()
{
    m_Mutex.lock();
    if (m_Depth++ == 0)
    {
        m_Owner = std::this_thread::get_id();
        TakeObject();
    }
}

void ShareLock::Unlock()
{
    // Only the owner reads the depth: another thread may not touch it.
    if (m_Owner.load() != std::this_thread::get_id())
    {
        GetLog()->SystemError("ShareLock: %s released by a thread that does not hold it", m_ObjectName.c_str());
        return;
    }
    if (--m_Depth == 0)
    {
        if (m_Fd >= 0)
            flock(m_Fd, LOCK_UN);
        m_Taken = false;
        m_Owner = std::thread::id();
    }
    m_Mutex.unlock();
}

void ShareLock::RemoveObject()
{
    if (m_Owner.load() != std::this_thread::get_id())
    {
        GetLog()->SystemError("ShareLock: %s removed by a thread that does not hold it", m_ObjectName.c_str());
        return;
    }
    // A lock object that was refused is not ours to remove.
    if (m_Taken)
        shm_unlink(m_ObjectName.c_str());
}

void ShareLock::Wait()
{
    Lock();
    Unlock();
}
