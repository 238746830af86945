#pragma once
// The process-wide script host: the interpreter host plus a trace of the
// scripts' execution. While tracing is on, every call, line, return and
// exception event of the scripts becomes one line, collected in a short list
// and handed to the trace sink (the log).
//
// The switch may be thrown from the console (main thread) or by a script (logic
// thread); the trace function itself runs on whichever thread runs scripts.
// A switch thrown on a thread that does not hold the interpreter lock takes
// effect on the script thread at its next script call.
#include <string>
#include <vector>

#include "CPythonScript.h"

class CPythonScriptEx : public CPythonScript
{
public:
    // The host, created on the first call.
    static CPythonScriptEx* GetInstance();
    // Makes sure the host exists (the interpreter starts on the calling thread).
    static void Touch();

    ~CPythonScriptEx() override;

    void EnableTrack(int mode);
    void BeginTrace();
    void EndTrace();
    bool IsTracing() const { return m_IsTracing.load(); }
    // The lines of the current (or last) trace.
    std::vector<std::string> GetTraceList();
    // The same, read whole as one text: every line followed by a line break.
    std::string GetTraceText();
    void AddNoTraceFile(const std::string& file);

protected:
    CPythonScriptEx();

private:
    static int TraceFunc(PyObject* obj, PyFrameObject* frame, int what, PyObject* arg);
    // The trace text of one interpreter event; "" for an ignored file.
    std::string TraceText(PyFrameObject* frame, int what, PyObject* arg);
    void AddTraceLine(const std::string& line);
};
