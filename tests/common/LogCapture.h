#pragma once
// Records every line the process logger writes while it lives, so that a test
// can check what was written, or wait for a line written by another thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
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

    // Every line so far as (severity, text), in order.
    std::vector<std::pair<int, std::string>> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Lines;
    }

    // The texts of the lines that contain `part`, in order.
    std::vector<std::string> Lines(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<std::string> out;
        for (const auto& l : m_Lines)
            if (l.second.find(part) != std::string::npos)
                out.push_back(l.second);
        return out;
    }

    // The texts written at one severity, in order.
    std::vector<std::string> Texts(int severity)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<std::string> out;
        for (const auto& l : m_Lines)
            if (l.first == severity)
                out.push_back(l.second);
        return out;
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Lines.size();
    }

    // Lines that contain `part` (at any severity when `severity` is 0).
    int Count(const std::string& part, int severity = 0)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        int n = 0;
        for (const auto& l : m_Lines)
            if ((severity == 0 || l.first == severity) && l.second.find(part) != std::string::npos)
                ++n;
        return n;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Lines.clear();
    }

    // The first line that contains `part`, waiting up to `timeout`; empty if none.
    std::string WaitFor(const std::string& part, std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        std::string found;
        m_Cv.wait_for(lock, timeout, [&] {
            for (const auto& l : m_Lines)
                if (l.second.find(part) != std::string::npos)
                {
                    found = l.second;
                    return true;
                }
            return false;
        });
        return found;
    }

private:
    static void OnLine(void* obj, int32_t severity, const char* text)
    {
        auto* self = static_cast<LogCapture*>(obj);
        std::lock_guard<std::mutex> lock(self->m_Lock);
        self->m_Lines.emplace_back(severity, text ? text : "");
        self->m_Cv.notify_all();
    }

    std::mutex m_Lock;
    std::condition_variable m_Cv;
    std::vector<std::pair<int, std::string>> m_Lines;
};
