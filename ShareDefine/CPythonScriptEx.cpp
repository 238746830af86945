#include "CPythonScriptEx.h"

#include <algorithm>

#include "foundation/LogFront.h"
#include "foundation/TextHelpers.h"

namespace
{
// The interpreter's trace event numbers, in order.
const char* EventName(int what)
{
    static const char* const names[] = {"PyTrace_CALL",   "PyTrace_EXCEPTION",   "PyTrace_LINE",    "PyTrace_RETURN",
                                        "PyTrace_C_CALL", "PyTrace_C_EXCEPTION", "PyTrace_C_RETURN"};
    if (what < 0 || what >= static_cast<int>(sizeof names / sizeof names[0]))
        return "Unknown";
    return names[what];
}

// A trace list grows to this many lines and is emptied by the next one.
const size_t kMaxTraceLines = 200;
} // namespace

CPythonScriptEx* CPythonScriptEx::GetInstance()
{
    // Lives until the process ends: scripts and timers may run until then.
    static CPythonScriptEx* instance = new CPythonScriptEx;
    return instance;
}

void CPythonScriptEx::Touch()
{
    GetInstance();
}

CPythonScriptEx::CPythonScriptEx()
{
    m_TraceFunc = &CPythonScriptEx::TraceFunc;
    EnableTrack(0);
}

CPythonScriptEx::~CPythonScriptEx() = default;

void CPythonScriptEx::EnableTrack(int mode)
{
    if (mode != 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_TraceLock);
        m_TraceSink = [](const std::string& line) { GetLog()->Info("%s", line.c_str()); };
    }
    GetLog()->Info("CPythonScriptEx::EnableTrack(%d) OK", mode);
}

void CPythonScriptEx::BeginTrace()
{
    {
        std::lock_guard<std::mutex> lock(m_TraceLock);
        m_IsTracing = true;
        m_TraceList.clear();
    }
    // A script that starts the trace sees its own next lines traced; from any
    // other thread the script thread picks the switch up at its next call.
    if (Py_IsInitialized() && PyGILState_Check())
        PyEval_SetTrace(&CPythonScriptEx::TraceFunc, nullptr);
}

void CPythonScriptEx::EndTrace()
{
    if (Py_IsInitialized() && PyGILState_Check())
        PyEval_SetTrace(nullptr, nullptr);
    m_IsTracing = false;
}

std::vector<std::string> CPythonScriptEx::GetTraceList()
{
    std::lock_guard<std::mutex> lock(m_TraceLock);
    return m_TraceList;
}

std::string CPythonScriptEx::GetTraceText()
{
    std::string text;
    for (const std::string& line : GetTraceList())
        text += line + "\r\n";
    return text;
}

void CPythonScriptEx::AddNoTraceFile(const std::string& file)
{
    std::lock_guard<std::mutex> lock(m_TraceLock);
    m_NoTraceFiles.push_back(LowerCase(ExtractFileName(file)));
}

int CPythonScriptEx::TraceFunc(PyObject*, PyFrameObject* frame, int what, PyObject* arg)
{
    CPythonScriptEx* host = GetInstance();
    if (!host->m_IsTracing.load(std::memory_order_relaxed))
        return 0;
    // Whatever error state the interpreter is in, the trace leaves it as it was.
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    std::string line = host->TraceText(frame, what, arg);
    PyErr_Restore(type, value, traceback);
    if (!line.empty())
        host->AddTraceLine(line);
    return 0;
}

std::string CPythonScriptEx::TraceText(PyFrameObject* frame, int what, PyObject* arg)
{
    PyCodeObject* code = PyFrame_GetCode(frame);
    std::string file = ExtractFileName(ObjectText(code->co_filename));
    std::string codeName = ObjectText(code->co_name);
    Py_DECREF(code);
    {
        std::string lower = LowerCase(file);
        std::lock_guard<std::mutex> lock(m_TraceLock);
        if (std::find(m_NoTraceFiles.begin(), m_NoTraceFiles.end(), lower) != m_NoTraceFiles.end())
            return std::string();
    }

    std::string text =
        FormatStr("[%s, #%d](%s) %s ", file.c_str(), PyFrame_GetLineNumber(frame), codeName.c_str(), EventName(what));
    std::string detail;
    if (what == PyTrace_C_CALL)
    {
        detail = FormatStr("Name : %s", ObjectText(arg).c_str());
    }
    else if (what == PyTrace_RETURN && arg)
    {
        std::string value;
        if (PyBytes_Check(arg) || PyUnicode_Check(arg))
        {
            value = ObjectText(arg);
        }
        else if (PyLong_Check(arg))
        {
            // A bool is an integer too: its decimal value, not its name.
            PyObject* number = PyNumber_Long(arg);
            value = ObjectText(number);
            Py_XDECREF(number);
        }
        if (!value.empty())
            detail = FormatStr("Value = %s", value.c_str());
    }
    PyErr_Clear();
    if (!detail.empty())
        text = FormatStr("%s->%s", text.c_str(), detail.c_str());
    return text;
}

void CPythonScriptEx::AddTraceLine(const std::string& line)
{
    TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(m_TraceLock);
        if (m_TraceList.size() > kMaxTraceLines)
            m_TraceList.clear();
        m_TraceList.push_back(line);
        sink = m_TraceSink;
    }
    if (sink)
        sink(line);
}
