#pragma once
// The lock over the shared tables, held across the processes of the machine by
// flock on a lock object beside the shared block. Within a process it nests and
// belongs to the thread that took it. A lock object that belongs to another
// user, or grants anything to group or others, is refused with a SystemError
// line at each try: the lock then holds within this process only.
//
// The lock object goes with its block: the last user removes both, holding the
// lock. A process that waited on the object removed then holds a lock nobody
// else can see, so a lock is held only on the object its name gives once taken:
// one taken on an object no longer under the name is let go and taken again.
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
    // Removes the lock object from its name; the next lock makes a new one.
    // Only the thread that holds the lock may: ignored, with a line, otherwise;
    // and only one it holds across the processes (not one that was refused).
    void RemoveObject();
    const std::string& GetObjectName() const { return m_ObjectName; }

private:
    bool Open();
    // Takes the flock on the object under the name, opening it again as long as
    // the one taken has been removed meanwhile.
    void TakeObject();
    // Whether m_Fd is the object under the name now.
    bool IsNamedObject() const;

    std::string m_ObjectName;
    std::recursive_mutex m_Mutex;
    std::atomic<std::thread::id> m_Owner{};
    int m_Depth = 0;
    int m_Fd = -1;
    // Whether this thread's hold includes the flock on the object under the name.
    bool m_Taken = false;
};
