/*
 * Registers with the process logger on construction and leaves it on destruction. Each line
 * arrives through a static callback that recovers the object from its pointer and appends to a
 * vector under one mutex. Readers take copies or sizes under the same mutex, so a test may look
 * while other threads log.
 */
#pragma once
// Test seam: records every line the process logger writes while it lives.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/LogFront.h"

class LogCapture
{
public:
    LogCapture() { GetLog()->AddListener(&LogCapture::OnLine, this); }
    ~LogCapture() { GetLog()->RemoveListener(&LogCapture::OnLine, this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<int, std::string>> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines;
    }
    // The texts written at one severity, in order.
    std::vector<std::string> Texts(int severity)
    {
        std::vector<std::string> out;
        // Lines() takes the mutex itself, and std::mutex is not recursive, so it must not be held
        // here.
        for (auto& l : Lines())
            if (l.first == severity)
                out.push_back(l.second);
        return out;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines.size();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.clear();
    }

private:
    static void OnLine(void* obj, int32_t severity, const char* text)
    {
        auto* self = static_cast<LogCapture*>(obj);
        std::lock_guard<std::mutex> lock(self->m_Mutex);
        self->m_Lines.emplace_back(severity, text ? text : "");
    }

    std::mutex m_Mutex;
    std::vector<std::pair<int, std::string>> m_Lines;
};
