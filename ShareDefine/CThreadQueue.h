#pragma once
// A first-in first-out queue of work elements that several threads may fill
// while one thread drains it. Push, pop, front and clear hold the queue's own
// lock; the count is kept apart so that it can be read without the lock.
//
// Elements come two ways. Push takes an element its caller got from T's pool,
// and PacketPop gives it back there with FreeElement. PushWith fills one of
// the queue's own elements in place: the queue keeps those for its whole life
// and uses them again, so that queuing and draining work takes one lock each
// way, and the texts keep their room from one use to the next (no allocation
// once the queue has held its usual number of elements).
//
// T provides the fields that PacketPop hands over (Script, Function, Object,
// Value, Text, Record, RecordLoad), a flag Held that marks the queue's own
// elements, and a static T::Free that gives a pooled element back to its pool.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

    // Hands the front element's contents to `out` and releases the element.
    // False when the queue was empty or held a null element. The texts of one
    // of the queue's own elements are exchanged with those of `out`, not
    // copied: `out` is a drain's working element, whose old texts are only
    // room for the next fill.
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
        out->Object = element->Object;
        out->Value = element->Value;
        out->Record = element->Record;
        out->RecordLoad = element->RecordLoad;
        if (element->Held)
        {
            // The receiving element mostly holds the same names already (the
            // same function asked again) and no text, like this one: equal
            // texts need no swap, and comparing costs less than swapping.
            auto take = [](std::string& to, std::string& from) {
                if (to != from)
                    to.swap(from);
            };
            take(out->Script, element->Script);
            take(out->Function, element->Function);
            take(out->Text, element->Text);
            m_Spares.push_back(element);
            return true;
        }
        out->Script = element->Script;
        out->Function = element->Function;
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

    // Queues one of the queue's own elements after fill(element) has set
    // every field its consumer reads (a reused element holds what its last
    // use left). fill runs under the queue's lock: it must not touch the queue.
    template <class Fill>
    void PushWith(Fill&& fill)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        T* element;
        if (m_Spares.empty())
        {
            m_Own.push_back(std::make_unique<T>());
            element = m_Own.back().get();
            element->Held = true;
        }
        else
        {
            element = m_Spares.back();
            m_Spares.pop_back();
        }
        fill(*element);
        m_Queue.Push(element);
        m_Count.store(m_Queue.Count(), std::memory_order_release);
    }

    // The front element is removed and handed to the caller, who gives it
    // back with FreeElement.
    virtual T* Pop()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return PopLocked();
    }

    // The front element, still queued; one of the queue's own stays valid
    // until it is popped.
    virtual T* Front()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Queue.Front();
    }

    // Releases an element that Pop handed out: a pooled one to its pool, one
    // of the queue's own back to the queue.
    virtual void FreeElement(T* element)
    {
        if (element && element->Held)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Spares.push_back(element);
            return;
        }
        T::Free(element);
    }

    virtual int Count() const { return m_Count.load(std::memory_order_acquire); }

    // Releases every queued element.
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
            if (element->Held)
                m_Spares.push_back(element);
            else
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
    // (freeing a pooled element takes the pool's own lock), so a plain mutex,
    // which costs less at every push and pop than a recursive one, serves.
    std::mutex m_Lock;
    AQueue<T> m_Queue;
    std::atomic<int> m_Count{0};
    // The queue's own elements, every one made (freed with the queue), and
    // those not queued now.
    std::vector<std::unique_ptr<T>> m_Own;
    std::vector<T*> m_Spares;
};
