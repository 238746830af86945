#pragma once
// The thread that finishes the real-time backups: what must be taken of the
// players is taken on the game-logic pass, and the slow rest (the record's
// bytes, its CRC, the compression and the write with its flushes to disk)
// runs here, so that the pass is not held while the disk works.
//
// Work is keyed by the file it writes. A newer piece of work for a file that
// is still waiting takes the older one's place (the newer backup holds every
// player as the older did, later): a slow disk never makes work pile up, and
// what reaches a file is always the latest complete backup. Work for other
// files waits its turn in order. What the replaced work held (a whole
// backup's packets) is let go on the thread too, not by the pass that posts.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class BackupWorker
{
public:
    BackupWorker() = default;
    // Finishes what is waiting, then ends the thread.
    ~BackupWorker();
    BackupWorker(const BackupWorker&) = delete;
    BackupWorker& operator=(const BackupWorker&) = delete;

    // Hands the work for `file` over; the thread starts with the first work.
    void Post(const std::string& file, std::function<void()> work);
    // Returns once nothing waits and nothing runs.
    void Wait();
    // Wait, then end the thread; a later Post starts it again.
    void Stop();

    // Work replaced by newer work for the same file before it ran.
    int GetReplacedCount();

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::pair<std::string, std::function<void()>>> m_Waiting;
    std::vector<std::function<void()>> m_Replaced; // to be let go on the thread
    bool m_Running = false; // a piece of work is running now
    bool m_Stopping = false;
    int m_ReplacedCount = 0;
    std::thread m_Thread;
};
