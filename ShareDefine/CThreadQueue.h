#pragma once
// A first-in first-out queue of work elements that several threads may fill
// while one thread drains it. Push, pop, front and clear hold the queue's own
// lock; the count is kept apart so that it can be read without the lock.
//
// T provides the fields that PacketPop copies (Script, Function, Object,
// Value, Text) and a static T::Free that gives an element back to its pool.
#include <atomic>
#include <mutex>

#include "AQueue.h"
#include "foundation/LogFront.h"

template <class T>
class CThreadQueue
{
public:
    CThreadQueue() = default;
    CThreadQueue(const CThreadQueue&) = delete;
    CThreadQueue& operator=(const CThreadQueue&) = delete;

    virtual ~CThreadQueue() { Clear(); }

    // Copies the front element's contents into `out` and frees the element.
    // False when the queue was empty or held a null element.
    virtual bool PacketPop(T* out)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Queue.Count() == 0)
            return false;
        T* element = PopLocked();
        if (!element)
        {
            GetLog()->Error("CThreadQueue<T>::PacketPop(T * Packet)  m_Queue->Pop()== NULL");
            return false;
        }
        out->Script = element->Script;
        out->Function = element->Function;
        out->Object = element->Object;
        out->Value = element->Value;
        out->Text = element->Text;
        FreeElement(element);
        return true;
    }

    virtual bool Push(T* element)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.Push(element);
        m_Count.store(m_Queue.Count(), std::memory_order_release);
        return true;
    }

    virtual T* Pop()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return PopLocked();
    }

    virtual T* Front()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Queue.Front();
    }

    virtual void FreeElement(T* element) { T::Free(element); }

    virtual int Count() const { return m_Count.load(std::memory_order_acquire); }

    // Frees every queued element.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        while (m_Queue.Count() > 0)
        {
            T* element = PopLocked();
            if (!element)
            {
                GetLog()->Error("CThreadQueue<T>::Clear()  m_Queue->Pop()== NULL");
                continue;
            }
            FreeElement(element);
        }
    }

private:
    T* PopLocked()
    {
        T* element = m_Queue.Pop();
        m_Count.store(m_Queue.Count(), std::memory_order_release);
        return element;
    }

    // Never entered twice by one thread: no operation calls another under it
    // (freeing an element takes the pool's own lock), so a plain mutex, which
    // costs less at every push and pop than a recursive one, serves.
    std::mutex m_Lock;
    AQueue<T> m_Queue;
    std::atomic<int> m_Count{0};
};
