#pragma once
// The lock over the shared tables, held across the processes of the machine by
// flock on a lock object beside the shared block. Within a process it nests and
// belongs to the thread that took it. A lock object that belongs to another
// user, or grants anything to group or others, is refused with a SystemError
// line at each try: the lock then holds within this process only.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class ShareLock
{
public:
    // name: the shared block's name; the lock object is "/<name>.lock".
    explicit ShareLock(std::string name);
    ~ShareLock();
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;

    void Lock();
    // Ignored, with a line, when this thread does not hold the lock.
    void Unlock();
    // Returns once no other process holds the lock (at once when this thread does).
    void Wait();
    const std::string& GetObjectName() const { return m_ObjectName; }

private:
    bool Open();

    std::string m_ObjectName;
    std::recursive_mutex m_Mutex;
    std::atomic<std::thread::id> m_Owner{};
    int m_Depth = 0;
    int m_Fd = -1;
};
