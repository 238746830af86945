/*
 * Runs registered routines on named threads, repeating each until its run is stopped. CreateThread
 * only registers a worker; StartAll gives each one without a thread a new thread and run, StopAll
 * flags the runs and joins, and FreeAll then forgets the workers. One lock and one condition
 * variable guard the stop flags and the workers' changing state, but the routine is called without
 * the lock, so it can call the manager itself.
 */
#include "ThreadManager.h"

#include <chrono>
#include <exception>

#include "foundation/LogFront.h"
#include "posix/ServerThread.h"

namespace tollgrove
{
namespace
{
// After a routine throws, its thread waits this long before calling it again,
// so that a routine that always fails cannot flood the log.
constexpr int kWaitAfterException = 1000;
} // namespace

ThreadManager& ThreadManager::Instance()
{
    static ThreadManager* instance = new ThreadManager();
    return *instance;
}

bool ThreadManager::CreateThread(const char* name, ThreadRoutineFunc routine, void* obj, int value)
{
    if (!routine)
    {
        GetLog()->Error("IThreadManager::CreateThread(%s) without a routine is refused", name ? name : "");
        return false;
    }
    auto w = std::make_shared<Worker>();
    w->Name = name ? name : "";
    w->Routine = routine;
    w->Obj = obj;
    w->Value = value;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Workers.push_back(std::move(w));
    return true;
}

void ThreadManager::StartAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto& w : m_Workers)
    {
        if (w->Thread.joinable())
            continue;
        // Each run gets a new flag: clearing the old one would undo the stop that a detached
        // thread may still have to see.
        w->Run = std::make_shared<RunState>();
        w->Thread = ServerThread::Start(w->Name, [this, w, run = w->Run] { Run(w, run); });
    }
}

void ThreadManager::StopAll()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (auto& w : m_Workers)
        {
            if (w->Run)
                w->Run->Stop = true;
            if (!w->Thread.joinable())
                continue;
            // A routine that stops its own manager cannot wait for itself.
            if (w->Thread.get_id() == std::this_thread::get_id())
            {
                GetLog()->Error("IThreadManager::StopAll called from thread %s: it ends after this call",
                                w->Name.c_str());
                w->Thread.detach();
                continue;
            }
            // Moved out so that the join happens without the lock, which the thread needs in order
            // to see its stop and return. The emptied handle also lets StartAll start the worker
            // again.
            threads.push_back(std::move(w->Thread));
        }
        m_Cv.notify_all();
    }
    for (std::thread& t : threads)
        t.join();
}

void ThreadManager::FreeAll()
{
    StopAll();
    std::lock_guard<std::mutex> lock(m_Lock);
    // A detached thread shares ownership of its Worker, so clearing the list does not destroy the
    // object its routine call still uses.
    m_Workers.clear();
}

int ThreadManager::CallRoutine(Worker& worker)
{
    try
    {
        return worker.Routine(worker.Obj, worker.Value);
    }
    catch (const std::exception& e)
    {
        GetLog()->Fatal("Thread %s: routine exception: %s", worker.Name.c_str(), e.what());
    }
    catch (...)
    {
        GetLog()->Fatal("Thread %s: routine exception of unknown type", worker.Name.c_str());
    }
    return kWaitAfterException;
}

void ThreadManager::Run(std::shared_ptr<Worker> worker, std::shared_ptr<RunState> run)
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            // Only a thread of an earlier run can still be in the routine here. The wait also ends
            // when this run is itself stopped.
            if (worker->InRoutine && !run->Stop)
            {
                ++worker->Waiting;
                m_Cv.wait(lock, [&] { return run->Stop || !worker->InRoutine; });
                --worker->Waiting;
            }
            if (run->Stop)
                return;
            worker->InRoutine = true;
        }
        int wait = CallRoutine(*worker);
        std::unique_lock<std::mutex> lock(m_Lock);
        worker->InRoutine = false;
        if (worker->Waiting > 0)
            m_Cv.notify_all();
        // Zero or less calls the routine again at once. The predicate keeps a notification meant
        // for another worker from cutting the wait short.
        if (wait > 0)
            m_Cv.wait_for(lock, std::chrono::milliseconds(wait), [&run] { return run->Stop; });
        if (run->Stop)
            return;
    }
}
} // namespace tollgrove
