#pragma once
// Small fixtures of the script host tests: the script trees, unique module
// names, the log file's text and the host's error lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/LogCapture.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "foundation/LogFront.h"
#include "tests/common/TempDir.h"

namespace testsupport
{
inline std::string ScriptsDir()
{
    return std::string(MS_SOURCE_DIR) + "/tests/ShareDefine/scripts";
}

// A module name not used before in this process (sys.modules outlives a test).
inline std::string UniqueName(const std::string& base)
{
    static int serial = 0;
    return base + "_" + std::to_string(++serial);
}

// Whether the recorder heard a line of that severity and text.
inline bool HasLine(LogCapture& log, int32_t severity, const std::string& text)
{
    for (const auto& line : log.Lines())
        if (line.first == severity && line.second == text)
            return true;
    return false;
}

// What the log file holds after a given offset (the logger's file output).
inline std::string LogFileText()
{
    std::ifstream in(GetLog()->GetLogFilePath(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The error lines a host hands to its error hook.
class ErrorLines
{
public:
    explicit ErrorLines(CPythonScript& host)
    {
        host.SetErrorHook([this](const std::string& line) { m_Lines.push_back(line); });
    }
    const std::vector<std::string>& Lines() const { return m_Lines; }
    // The message part of each line ("[source][#n time] : message").
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const std::string& l : m_Lines)
        {
            size_t at = l.find("] : ");
            out.push_back(at == std::string::npos ? l : l.substr(at + 4));
        }
        return out;
    }
    void Clear() { m_Lines.clear(); }

private:
    std::vector<std::string> m_Lines;
};

// sys.path as a list of texts (the lock must be held).
inline std::vector<std::string> SysPath()
{
    std::vector<std::string> out;
    PyObject* path = PySys_GetObject("path");
    for (Py_ssize_t i = 0; path && i < PyList_Size(path); ++i)
    {
        const char* text = PyUnicode_AsUTF8(PyList_GetItem(path, i));
        out.push_back(text ? text : "");
    }
    return out;
}
} // namespace testsupport
