#pragma once
// Named worker threads. Each calls its routine with its object and value, waits
// the milliseconds the routine returns (woken at once by a stop), and repeats.
// A routine never runs on two threads at once, not even when a thread that
// stopped its manager from inside the routine is still in it as the threads
// start again.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/IThreadManager.h"

namespace tollgrove
{
class ThreadManager final : public IThreadManager
{
public:
    static ThreadManager& Instance();

    bool CreateThread(const char* name, ThreadRoutineFunc routine, void* obj, int value) override;
    void StartAll() override;
    void StopAll() override;
    void FreeAll() override;

private:
    // One run of a thread, from StartAll to StopAll. A thread that was told to
    // stop but could not be waited for keeps its own run alive until it ends.
    struct RunState
    {
        bool Stop = false;
    };

    struct Worker
    {
        std::string Name;
        ThreadRoutineFunc Routine = nullptr;
        void* Obj = nullptr;
        int Value = 0;
        std::thread Thread;
        std::shared_ptr<RunState> Run;
        // A thread is in the routine. A thread that was let go by a stop from
        // inside its routine may still be in it when the next run starts; the
        // new thread waits for it, so the routine never runs twice at once.
        bool InRoutine = false;
        int Waiting = 0;
    };

    void Run(std::shared_ptr<Worker> worker, std::shared_ptr<RunState> run);
    // One call of the routine; an exception is logged and answered with a wait.
    static int CallRoutine(Worker& worker);

    std::mutex m_Lock;
    std::condition_variable m_Cv;
    std::vector<std::shared_ptr<Worker>> m_Workers;
};
} // namespace tollgrove
