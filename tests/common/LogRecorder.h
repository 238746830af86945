/*
 * The constructor registers the object with the logger, whose callback appends each line under a
 * mutex; Lines() takes the same mutex and returns a copy.
 */
#pragma once
// Listens to the process logger for the life of a test and keeps every line.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/LogFront.h"

class LogRecorder
{
public:
    LogRecorder() { GetLog()->AddListener(&LogRecorder::OnLine, this); }
    ~LogRecorder() { GetLog()->RemoveListener(&LogRecorder::OnLine, this); }
    // A copy would never have been registered, since the logger knows a listener by its address.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::pair<int, std::string>> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Lines;
    }

private:
    static void OnLine(void* obj, int32_t severity, const char* text)
    {
        auto* self = static_cast<LogRecorder*>(obj);
        std::lock_guard<std::mutex> lock(self->m_Lock);
        self->m_Lines.emplace_back(severity, text);
    }

    std::mutex m_Lock;
    std::vector<std::pair<int, std::string>> m_Lines;
};
