#pragma once
// Named worker threads of the game-process library. Each thread calls its
// routine again and again and waits the milliseconds the routine returns.

// The routine of a thread: its object and the value given at creation; the
// result is the wait in ms before the next call (0 or less: at once).
using ThreadRoutineFunc = int (*)(void* obj, int value);

class IThreadManager
{
public:
    // Registers a thread; it runs from the next StartAll. False without a routine.
    virtual bool CreateThread(const char* name, ThreadRoutineFunc routine, void* obj, int value) = 0;
    // Starts every registered thread that is not running.
    virtual void StartAll() = 0;
    // Asks every thread to end and waits until each has (after its current call).
    virtual void StopAll() = 0;
    // Stops and forgets every thread.
    virtual void FreeAll() = 0;

protected:
    virtual ~IThreadManager() = default;
};
