// The backup thread: work runs in order, newer work for a file takes the
// place of older work that still waits, and Wait returns only once nothing
// is left.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameLogic/Controlers/BackupWorker.h"

namespace
{
struct Journal
{
    std::mutex Lock;
    std::vector<std::string> Done;
    void Add(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(Lock);
        Done.push_back(what);
    }
};
} // namespace

TEST(BackupWorker, NewerWorkForAFileTakesTheWaitingOnesPlace)
{
    BackupWorker worker;
    Journal journal;
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    worker.Post("a", [&] {
        started = true;
        while (!release)
            std::this_thread::yield();
        journal.Add("a1");
    });
    while (!started)
        std::this_thread::yield();
    // a1 runs: what comes now waits behind it.
    worker.Post("b", [&] { journal.Add("b1"); });
    worker.Post("a", [&] { journal.Add("a2"); });
    worker.Post("b", [&] { journal.Add("b2"); });
    worker.Post("a", [&] { journal.Add("a3"); });
    release = true;
    worker.Wait();
    EXPECT_EQ(journal.Done, (std::vector<std::string>{"a1", "b2", "a3"}))
        << "running work finishes; each file gets its newest work, in the order the files came";
    EXPECT_EQ(worker.GetReplacedCount(), 2);
}

TEST(BackupWorker, StopFinishesEverythingAndAPostStartsAgain)
{
    Journal journal;
    {
        BackupWorker worker;
        for (int i = 0; i < 50; ++i)
            worker.Post("f" + std::to_string(i), [&journal, i] { journal.Add(std::to_string(i)); });
        worker.Stop();
        EXPECT_EQ(journal.Done.size(), 50u);
        worker.Post("again", [&] { journal.Add("again"); });
        worker.Wait();
        EXPECT_EQ(journal.Done.back(), "again");
        worker.Post("last", [&] { journal.Add("last"); });
    } // the destructor finishes the last work
    EXPECT_EQ(journal.Done.back(), "last");
}

// What replaced work holds (a whole backup's packets) is let go on the
// thread, not by the pass that posts the newer work.
TEST(BackupWorker, ReplacedWorkIsLetGoOnTheThread)
{
    struct Held
    {
        explicit Held(std::atomic<std::thread::id>& letGoOn) : LetGoOn(letGoOn) {}
        ~Held() { LetGoOn = std::this_thread::get_id(); }
        std::atomic<std::thread::id>& LetGoOn;
    };
    BackupWorker worker;
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<std::thread::id> workerThread{};
    worker.Post("a", [&] {
        workerThread = std::this_thread::get_id();
        started = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!started)
        std::this_thread::yield();
    std::atomic<std::thread::id> letGoOn{};
    bool ran = false;
    {
        auto held = std::make_shared<Held>(letGoOn);
        worker.Post("a", [held] {});
    }
    worker.Post("a", [&] { ran = true; });
    EXPECT_EQ(letGoOn.load(), std::thread::id()) << "not let go by the post that replaced it";
    release = true;
    worker.Wait();
    EXPECT_TRUE(ran);
    EXPECT_EQ(letGoOn.load(), workerThread.load());
    EXPECT_EQ(worker.GetReplacedCount(), 1);
}
