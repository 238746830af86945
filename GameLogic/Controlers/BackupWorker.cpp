/*
 * Runs posted work one piece at a time on a thread that Post starts when none is joinable. m_Lock
 * guards the queues and flags; m_Changed signals both new work to Run and idleness to Wait and
 * Stop, hence notify_all.
 */
#include "BackupWorker.h"

BackupWorker::~BackupWorker()
{
    Stop();
}

void BackupWorker::Post(const std::string& file, std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    bool replaced = false;
    for (auto& waiting : m_Waiting)
        if (waiting.first == file)
        {
            // The newer work keeps the older one's place: with A and B waiting, a second A still
            // runs before B.
            m_Replaced.push_back(std::move(waiting.second));
            waiting.second = std::move(work);
            ++m_ReplacedCount;
            replaced = true;
            break;
        }
    if (!replaced)
        m_Waiting.emplace_back(file, std::move(work));
    if (!m_Thread.joinable())
    {
        // Stop leaves the flag set; a new thread would otherwise end once its queue ran dry.
        m_Stopping = false;
        m_Thread = std::thread(&BackupWorker::Run, this);
    }
    m_Changed.notify_all();
}

void BackupWorker::Wait()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Changed.wait(lock, [this] { return m_Waiting.empty() && m_Replaced.empty() && !m_Running; });
}

void BackupWorker::Stop()
{
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [this] { return m_Waiting.empty() && m_Replaced.empty() && !m_Running; });
        m_Stopping = true;
        m_Changed.notify_all();
    }
    if (m_Thread.joinable())
        m_Thread.join();
}

int BackupWorker::GetReplacedCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ReplacedCount;
}

void BackupWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Waiting.empty() || !m_Replaced.empty(); });
        if (!m_Replaced.empty())
        {
            std::vector<std::function<void()>> replaced;
            replaced.swap(m_Replaced);
            m_Running = true;
            lock.unlock();
            // Destroyed without the lock, so Post is not held up; m_Running keeps Wait from
            // returning meanwhile.
            replaced.clear();
            lock.lock();
            m_Running = false;
            m_Changed.notify_all();
            continue;
        }
        // Reached only when stopping, so waiting work runs before the thread ends.
        if (m_Waiting.empty())
            return;
        std::function<void()> work = std::move(m_Waiting.front().second);
        m_Waiting.pop_front();
        m_Running = true;
        lock.unlock();
        work();
        // What the work held (the players' bytes) goes before the others wait on.
        work = nullptr;
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}
