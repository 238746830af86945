#pragma once
// A first-in first-out queue of element pointers: count, push at the back,
// front, pop at the front. It does no locking of its own.
#include <deque>

template <class T>
class AQueue
{
public:
    int Count() const { return static_cast<int>(m_Items.size()); }
    void Push(T* element) { m_Items.push_back(element); }
    // The front element, or null when the queue is empty.
    T* Front() const { return m_Items.empty() ? nullptr : m_Items.front(); }
    // Removes and returns the front element, or null when the queue is empty.
    T* Pop()
    {
        if (m_Items.empty())
            return nullptr;
        T* element = m_Items.front();
        m_Items.pop_front();
        return element;
    }

private:
    std::deque<T*> m_Items;
};
